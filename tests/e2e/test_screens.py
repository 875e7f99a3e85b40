# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The windows on small and magnified screens: each one starts on the
screen, a window that fits lies wholly on it, and the help window, which can
be made smaller, always fits."""

import unittest

import session as S
from solarim import FINISH, HELP_TITLE, MAIN_TITLE, MENU_HELP, WIZARD, Help, Tray, Wizard


def inside(rect, width, height):
    x, y, w, h = rect
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


class Screens(unittest.TestCase):
    def check(self, name, screen, scale):
        width, height = (int(n) for n in screen.split("x")[:2])
        with S.Session(name, screen=screen) as session:
            program = session.launch(QT_SCALE_FACTOR=scale)
            wizard = Wizard(program)
            wizard.wait_page(1)
            placed = {"wizard": wizard.x_window().rect}
            session.shot("wizard")
            # Driven through the accessibility bus alone: the places it
            # gives are not magnified with the screen, so no clicks.
            wizard.next(2)
            S.set_text(wizard.number(), "2")
            wizard.next(3)
            wizard.write_lots(["甲", "乙"])
            wizard.next(4)
            wizard.next(5)
            session.press(wizard.button(FINISH))
            program.wait_gone("the wizard", starts=WIZARD)
            tray = Tray(program)
            placed["main"] = session.wait_until(
                "the main window's X window", lambda: program.x_window(MAIN_TITLE)).rect
            session.shot("main")
            session.press(tray.menu(MENU_HELP))
            Help(program).wait_open()
            placed["help"] = session.wait_until(
                "the help's X window", lambda: program.x_window(HELP_TITLE)).rect
            session.shot("help")
            session.log(f"{screen} at {scale}: {placed}")

            for window, (x, y, w, h) in placed.items():
                # The title bar and the close box on the screen.
                self.assertGreaterEqual(x, 0, window)
                self.assertGreaterEqual(y, 0, window)
                if w <= width and h <= height:
                    self.assertTrue(inside((x, y, w, h), width, height), (window, placed[window]))
            self.assertTrue(inside(placed["help"], width, height), placed["help"])

    def test_640x480(self):
        self.check("screen_640x480", "640x480x24", "1")

    def test_640x480_magnified(self):
        self.check("screen_640x480_magnified", "640x480x24", "1.5")

    def test_1024x768_at_2(self):
        self.check("screen_1024x768_at_2", "1024x768x24", "2")


if __name__ == "__main__":
    S.run(__name__)
