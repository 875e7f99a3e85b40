# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The windows on small and magnified screens: each one starts on the
screen, a window that fits lies wholly on it, and the help window, which can
be made smaller, always fits; so do the message boxes, with lots as long as
a lot may be."""

import unittest

import session as S
from solarim import (AUTO, CAUTION, FILL_EVERY_LOT, FINISH, HELP_TITLE, MAIN_TITLE, MANUAL,
                     MENU_HELP, NEXT, TALLY_TITLE, WIZARD, Falls, Help, Tray, Wizard, answer_text,
                     close_box, wait_box)

# A lot holds at most this many characters.
LOT_LENGTH = 200
# One fall takes about 80 ticks of 100 ms on average; a few hundred are rare.
FALL_TIMEOUT = 240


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


def lot_at_the_bound(i):
    text = f"{i + 1}番目の籤、"
    while len(text) < LOT_LENGTH:
        text += "今日の昼ご飯は駅前の新しいラーメン屋に行って味噌ラーメンを食べる。"
    return text[:LOT_LENGTH]


class BoxesOnScreen(unittest.TestCase):
    """The warning, a tally of ten lots as long as a lot may be and the
    answer with one of them lie wholly on a small screen and on a magnified
    one, and tell their whole text."""

    def check(self, name, screen, scale):
        width, height = (int(n) for n in screen.split("x")[:2])
        lots = [lot_at_the_bound(i) for i in range(10)]
        with S.Session(name, screen=screen) as session:
            program = session.launch(QT_SCALE_FACTOR=scale)
            wizard = Wizard(program)
            wizard.wait_page(1)
            wizard.next(2)
            S.set_text(wizard.number(), "10")
            wizard.next(3)
            wizard.write_lots(lots[:9] + [""])
            placed = {}

            def on_screen(found, what):
                rect = session.wait_until(f"the X window of {what}",
                                          lambda: program.x_window(found.title)).rect
                placed[what] = rect
                session.shot(what)
                self.assertTrue(inside(rect, width, height), (what, rect))

            session.press(wizard.button(NEXT))
            warning = wait_box(program, "the warning")
            self.assertEqual((warning.title, warning.text), (CAUTION, FILL_EVERY_LOT))
            on_screen(warning, "warning")
            close_box(program, warning)
            wizard.write_lots(lots)
            wizard.next(4)
            wizard.next(5)
            session.press(wizard.button(FINISH))
            program.wait_gone("the wizard", starts=WIZARD)

            tray = Tray(program)
            session.press(tray.button(AUTO))
            session.wait_until("the auto button to read 手動", lambda: tray.button(MANUAL))
            falls = Falls(program, lots, 2)
            found = wait_box(program, "a fall", FALL_TIMEOUT)
            self.assertEqual(found.title, TALLY_TITLE)
            on_screen(found, "tally")
            # Every lot whole, with its count (checked as each box is taken).
            answer = falls.take(found) or falls.play(FALL_TIMEOUT)
            self.assertEqual(answer.text, answer_text(falls.decided()))
            on_screen(answer, "answer")
            close_box(program, answer)
            session.log(f"{screen} at {scale}: {placed}")

    def test_640x480(self):
        self.check("boxes_640x480", "640x480x24", "1")

    def test_1024x768_at_2(self):
        self.check("boxes_1024x768_at_2", "1024x768x24", "2")


if __name__ == "__main__":
    S.run(__name__)
