# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The wizard's refusals and the ways out of it that are not Finish."""

import unittest

import session as S
from solarim import (CAUTION, FILL_EVERY_LOT, MENU_WIZARD, NEXT, Tray, Wizard, close_box, unnamed,
                     wait_box)


class Refusal(unittest.TestCase):
    def test_every_lot_must_be_written(self):
        with S.Session("refusal") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            wizard.next(2)
            wizard.set_number("3")
            wizard.next(3)
            fields = wizard.write_lots(["松", "", "竹"])
            session.press(wizard.button(NEXT))
            found = wait_box(program, "the refusal")
            session.shot("refused")
            self.assertEqual(found.title, CAUTION)
            self.assertEqual(found.text, FILL_EVERY_LOT)
            self.assertTrue(S.focused(found.ok), "OK takes the focus: Enter closes the box")
            self.assertEqual(found.window.get_role_name(), "alert")
            self.assertEqual(unnamed(found.window), [])
            close_box(program, found)
            # Still page 3, every field as it was.
            self.assertEqual(wizard.page(), 3)
            self.assertEqual([S.text(f) for f in fields], ["松", "", "竹"])
            session.shot("page3-kept")
            # A blank is text.
            S.set_text(fields[1], " ")
            wizard.next(4)
            session.shot("page4")


class Escape(unittest.TestCase):
    """Esc does nothing on any page. Each Esc is followed by a key that has
    a visible effect; that it lands on the page expected shows the Esc
    arrived first and changed nothing."""

    def test_escape_does_nothing(self):
        with S.Session("escape") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)

            def escape_then(probe, page):
                title = wizard.window().get_name()
                session.keys("Escape", probe)
                wizard.wait_page(page)
                self.assertTrue(program.alive())
                session.log(f"Esc on 「{title}」, then {probe}: page {page}")

            # Page 1, the focus on Next.
            escape_then("alt+n", 2)
            # Page 2, the focus in the entry.
            session.click(wizard.number())
            session.wait_until("the entry to take the focus", lambda: S.focused(wizard.number()))
            session.shot("page2-after-escape")
            escape_then("alt+n", 3)
            # Page 3, the focus in a lot field.
            fields = wizard.write_lots(["梅", "桜"])
            session.click(fields[0])
            session.wait_until("the lot field to take the focus", lambda: S.focused(fields[0]))
            escape_then("alt+n", 4)
            escape_then("alt+n", 5)
            session.shot("page5-after-escape")
            # Page 5: Back is the probe, so that Esc as Back or Finish would show.
            escape_then("alt+b", 4)
            wizard.back(3)
            self.assertEqual([S.text(f) for f in wizard.lot_fields()], ["梅", "桜"])


class CloseEndsProgram(unittest.TestCase):
    """The window manager's close request on the wizard ends the program."""

    def close_and_expect_end(self, session, program, wizard):
        xwin = wizard.x_window()
        session.shot("before-close")
        session.x.request_close(xwin.xid)
        self.assertEqual(program.exit_code(), 0)
        session.shot("after-close")

    def test_at_start_up(self):
        with S.Session("close_at_start_up") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            wizard.next(2)
            wizard.next(3)
            self.close_and_expect_end(session, program, wizard)

    def test_from_the_menu(self):
        with S.Session("close_from_menu") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.walk(["甲", "乙"])
            tray = Tray(program)
            session.press(tray.menu(MENU_WIZARD))
            wizard.wait_page(1)
            self.close_and_expect_end(session, program, wizard)


if __name__ == "__main__":
    S.run(__name__)
