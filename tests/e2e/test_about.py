# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The about window from the keyboard: opened from the menu by its keys,
closed by Enter, Esc or Space on its OK, and read by a screen reader from
its description."""

import os
import unittest

import session as S
from solarim import Tray, Wizard

ABOUT_TITLE = "ソラリムについて"


class Keys(unittest.TestCase):
    def test_enter_escape_space(self):
        with S.Session("about_keys") as session:
            program = session.launch()
            Wizard(program).walk(["甲", "乙"])
            tray = Tray(program)
            for key in ("Return", "KP_Enter", "Escape", "space"):
                # There is no window manager to give the main window the
                # keyboard back: a click does. The pointer is moved off first,
                # as a click waits for it to move.
                session.xdotool("mousemove", "0", "0")
                tray.activate()
                # ヘルプ(H), then down past ヘルプの表示(H) and the rule.
                session.keys("alt+h", "Down", "Return")
                about = program.wait_window("the about window", name=ABOUT_TITLE)
                ok = S.find(about, role="push button", name="OK")
                session.wait_until("OK to have the focus", lambda: S.focused(ok))
                if key == "Return":
                    session.shot("about")
                    # What its labels say is its description, which a screen
                    # reader reads as it opens.
                    labels = [n.get_name() for n in S.find_all(about, role="label")]
                    version = "ver " + os.environ["SOLARIM_VERSION"]
                    self.assertIn(version, labels)
                    said = about.get_description().split("、")
                    self.assertEqual(said[1:3], ["ソラリム", version])
                    self.assertEqual(sorted(said), sorted(labels))
                session.keys(key)
                program.wait_gone(f"the about window after {key}", name=ABOUT_TITLE)
                self.assertTrue(program.alive())
                self.assertIsNotNone(tray.window())


if __name__ == "__main__":
    S.run(__name__)
