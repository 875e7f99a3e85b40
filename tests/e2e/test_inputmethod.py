# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The wizard's number entry with a real Japanese input method: fcitx5 with
Mozc composes and commits, and the entry keeps what Mozc commits; a
composition cancelled by Esc leaves the entry as it was."""

import unittest

import inputmethod as IM
import ordinaryuser
import session as S
from solarim import Wizard
from xbell import Bells


class NumberEntry(unittest.TestCase):
    def test_mozc_replaces_the_selected_number(self):
        with S.Session("inputmethod_number") as session, IM.InputMethod(session) as im:
            bells = Bells(session.env["DISPLAY"])
            try:
                self.replace_the_number(session, im, bells)
            finally:
                bells.close()

    def replace_the_number(self, session, im, bells):
        program = session.launch(**IM.PROGRAM_ENV)
        wizard = Wizard(program)
        wizard.wait_page(1)
        wizard.next(2)
        entry = wizard.number()
        session.click(entry)
        session.wait_until("the entry to take the focus", lambda: S.focused(entry))
        self.assertEqual(S.text(entry), "2")

        def read(what, value, timeout=20):
            try:
                session.wait_until(f"the entry to read {value!r}",
                                   lambda: S.text(entry) == value, timeout)
            finally:
                session.log(f"{what}: the entry reads {S.text(entry)!r}")

        # The keyboard alone: the digit replaces the selection, no beep.
        im.switch(IM.KEYBOARD)
        rung = bells.count()
        session.keys("ctrl+a", "3")
        read("3 typed without the input method", "3")
        self.assertEqual(bells.since(rung), 0, "beeps for 3 typed without the input method")

        # Mozc on; select the number and compose a 3 over it.
        im.switch(IM.MOZC)
        session.keys("ctrl+a")
        rung = bells.count()
        self.assertTrue(im.type("3"), "Mozc composes with 3")
        session.shot("mozc-composing-3")
        session.log(f"3 composed: the entry reads {S.text(entry)!r},"
                    f" {bells.since(rung)} beeps so far")
        # Mozc takes the Return only if its composition is still there.
        session.log(f"Return taken by Mozc: {im.type('Return')}")
        session.shot("mozc-committed-3")
        with self.subTest("a composed 3 replaces the 2"):
            try:
                read("3 committed by Mozc", "３")
            finally:
                beeps = bells.since(rung)
                session.log(f"beeps from the selection to the commit: {beeps}")
            self.assertEqual(beeps, 0, "beeps for the 3 Mozc committed")

        # A composition cancelled by Esc changes nothing: the ３ it took is
        # back, and no beep.
        session.keys("ctrl+a")
        rung = bells.count()
        self.assertTrue(im.type("4"), "Mozc composes with 4")
        session.shot("mozc-composing-4")
        session.log(f"4 composed: the entry reads {S.text(entry)!r}")
        self.assertTrue(im.type("Escape"), "Mozc cancels with Esc")
        session.shot("mozc-cancelled-4")
        with self.subTest("a cancelled 4 leaves the ３"):
            try:
                read("4 cancelled by Esc", "３")
            finally:
                beeps = bells.since(rung)
                session.log(f"beeps from the selection to the cancel: {beeps}")
            self.assertEqual(beeps, 0, "beeps for the cancelled 4")

        # A committed 1 alone is still refused: emptied with two beeps.
        session.keys("ctrl+a")
        rung = bells.count()
        self.assertTrue(im.type("1"), "Mozc composes with 1")
        session.shot("mozc-composing-1")
        im.type("Return")
        session.shot("mozc-committed-1")
        read("1 committed by Mozc", "")
        beeps = session.wait_until("two beeps", lambda: (lambda n: n if n >= 2 else None)(
            bells.since(rung)), timeout=20)
        session.log(f"beeps for the 1: {beeps}")
        self.assertEqual(beeps, 2, "beeps for the 1 Mozc committed")


if __name__ == "__main__":
    ordinaryuser.run_as_ordinary_user()
    S.run(__name__)
