# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The windows on small and magnified screens: each one starts on the
screen, a window that fits lies wholly on it, and the help window, which can
be made smaller, always fits; without a window manager, and with one that
draws a frame around each window. So do the message boxes, with lots as long
as a lot may be."""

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


ABOUT_TITLE = "ソラリムについて"


class Frames(unittest.TestCase):
    """With a window manager that frames every window (Openbox), each
    window's frame, title bar and borders included, starts on the screen and
    lies wholly on it where it fits; the help, which can be made smaller,
    always fits. F1 in the wizard opens the help beside it where the screen
    has room, and over the main window where it has not."""

    def check(self, name, screen, scale, beside):
        width, height = (int(n) for n in screen.split("x")[:2])
        with S.Session(name, screen=screen, window_manager=True) as session:
            program = session.launch(QT_SCALE_FACTOR=scale)
            wizard = Wizard(program)
            wizard.wait_page(1)
            placed = {}

            def framed(what, title, fits=None):
                """The window's frame once it lies where the program put it:
                its top left on the screen, and all of it where it fits (the
                help, which can be made smaller, always does)."""
                def settled():
                    window = program.managed_window(title)
                    if window is None or window.extents is None:
                        return None
                    x, y, w, h = window.frame
                    fitting = fits if fits is not None else w <= width and h <= height
                    if x < 0 or y < 0 or (fitting and not inside(window.frame, width, height)):
                        return None
                    return window
                try:
                    window = session.wait_until(f"the frame of the {what} on the screen", settled,
                                                timeout=20)
                finally:
                    session.log(f"{what}: {program.managed_window(title)}")
                placed[what] = window.frame
                return window

            page = wizard.wait_page(1)
            framed("wizard", page.get_name())
            main = framed("main window", MAIN_TITLE)
            session.shot("wizard")

            # F1 in the wizard.
            wizard.next(2)
            session.keys("F1")
            Help(program).wait_open()
            help_window = framed("help from the wizard", HELP_TITLE, fits=True)
            session.shot("help-from-the-wizard")
            wizard_frame = program.managed_window(wizard.window().get_name()).frame
            if beside:
                wx, wy, ww, wh = wizard_frame
                hx, hy, hw, hh = help_window.frame
                self.assertTrue(hx >= wx + ww or hx + hw <= wx,
                                f"the help {help_window.frame} over the wizard {wizard_frame}")
                self.assertEqual(hy, max(0, min(wy, height - hh)), "the help's top by the wizard's")
            else:
                # As from the menu: centred over the main window, kept on the screen.
                mx, my, mw, mh = main.frame
                hx, hy, hw, hh = help_window.frame
                self.assertLessEqual(abs((hx + hw / 2) - max(hw / 2, min(width - hw / 2, mx + mw / 2))),
                                     2, f"the help {help_window.frame} not over {main.frame}")
            session.keys("Escape")
            Help(program).wait_closed()

            S.set_text(wizard.number(), "2")
            wizard.next(3)
            wizard.write_lots(["甲", "乙"])
            wizard.next(4)
            wizard.next(5)
            session.press(wizard.button(FINISH))
            program.wait_gone("the wizard", starts=WIZARD)
            tray = Tray(program)
            session.press(tray.menu(MENU_HELP))
            Help(program).wait_open()
            framed("help from the menu", HELP_TITLE, fits=True)
            session.shot("help-from-the-menu")
            session.press(tray.menu(ABOUT_TITLE))
            program.wait_window("the about window", name=ABOUT_TITLE)
            framed("about window", ABOUT_TITLE)
            session.shot("about")
            session.log(f"{screen} at {scale}: {placed}")
            for what in ("help from the wizard", "help from the menu"):
                self.assertTrue(inside(placed[what], width, height), (what, placed[what]))

    def test_640x480(self):
        self.check("frames_640x480", "640x480x24", "1", beside=False)

    def test_1024x768_at_2(self):
        self.check("frames_1024x768_at_2", "1024x768x24", "2", beside=False)

    def test_1920x1080(self):
        self.check("frames_1920x1080", "1920x1080x24", "1", beside=True)


def lot_at_the_bound(i):
    text = f"{i + 1}番目の籤、"
    while len(text) < LOT_LENGTH:
        text += "今日の昼ご飯は駅前の新しいラーメン屋に行って味噌ラーメンを食べる。"
    return text[:LOT_LENGTH]


class BoxesOnScreen(unittest.TestCase):
    """The warning, a tally of ten lots as long as a lot may be and the
    answer with one of them lie wholly on a small screen and on a magnified
    one, frame and all where a window manager frames them, and tell their
    whole text."""

    def check(self, name, screen, scale, window_manager=False):
        width, height = (int(n) for n in screen.split("x")[:2])
        lots = [lot_at_the_bound(i) for i in range(10)]
        with S.Session(name, screen=screen, window_manager=window_manager) as session:
            program = session.launch(QT_SCALE_FACTOR=scale)
            wizard = Wizard(program)
            wizard.wait_page(1)
            wizard.next(2)
            S.set_text(wizard.number(), "10")
            wizard.next(3)
            wizard.write_lots(lots[:9] + [""])
            placed = {}

            def on_screen(found, what):
                def settled():
                    if not window_manager:
                        window = program.x_window(found.title)
                        return window and window.rect
                    window = program.managed_window(found.title)
                    if window is None or window.extents is None:
                        return None
                    return window.frame if inside(window.frame, width, height) else None
                try:
                    placed[what] = session.wait_until(f"{what} wholly on the screen", settled,
                                                      timeout=20)
                finally:
                    session.shot(what)
                self.assertTrue(inside(placed[what], width, height), (what, placed[what]))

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

    def test_framed_640x480(self):
        self.check("boxes_framed_640x480", "640x480x24", "1", window_manager=True)


if __name__ == "__main__":
    S.run(__name__)
