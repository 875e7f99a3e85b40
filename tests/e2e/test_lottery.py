# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Whole lotteries on the real program, from the splash to the answer."""

import time
import unittest

import session as S
from solarim import (AUTO, BACK, FINISH, MAIN_TITLE, MANUAL, ROCK_LEFT, ROCK_RIGHT, SPINNER,
                     TALLY_TITLE, WIZARD, Box, Falls, Tray, Wizard, answer_text, box, close_box,
                     tally, wait_box)

# One fall takes about 80 ticks of 100 ms on average; a few hundred are rare.
FALL_TIMEOUT = 240


def see_splash(session, program):
    """Waits for the splash to be painted on screen and keeps that picture."""
    def painted():
        windows = program.x_windows()
        others = [w for w in windows if not w.override_redirect]
        if others:
            raise AssertionError(f"a window came before the splash was seen: {others}")
        splashes = [w for w in windows if w.override_redirect]
        if not splashes:
            return None
        screen = session.grab()
        # The title is written in red.
        red = screen.count(splashes[0].rect, lambda c: c[0] > 180 and c[1] < 80 and c[2] < 80)
        return (splashes[0], screen) if red > 100 else None

    splash, screen = session.wait_until("the splash on screen", painted, shot=False)
    session.keep(screen, "splash")
    return splash


class WholeLottery(unittest.TestCase):
    def test_whole_lottery(self):
        lots = ["東京", "大阪", "名古屋"]
        with S.Session("whole_lottery") as session:
            program = session.launch()
            splash = see_splash(session, program)
            # Borderless, over everything, centred on the 1024 × 768 screen.
            x, y, w, h = splash.rect
            self.assertEqual((x + w // 2, y + h // 2), (512, 384))

            wizard = Wizard(program)
            wizard.wait_open()
            tray = Tray(program)
            main = tray.window()
            self.assertTrue(S.showing(main), "the main window stands behind the wizard")
            self.assertIsNotNone(program.x_window(MAIN_TITLE))
            # The splash has gone for good.
            self.assertEqual([w for w in program.x_windows() if w.override_redirect], [])

            wizard.walk(lots)
            session.shot("ready")
            self.assertEqual(tray.lots(), lots)
            for name in (ROCK_LEFT, ROCK_RIGHT, AUTO):
                self.assertTrue(S.enabled(tray.button(name)), name)

            tray.activate()
            falls = Falls(program, lots, 2)
            answer = self.rock_by_hand(session, program, tray, falls)
            if answer is None:
                session.press(tray.button(AUTO))
                session.wait_until("the auto button to read 手動",
                                   lambda: tray.button(MANUAL) is not None)
                session.shot("auto")
                answer = falls.play(FALL_TIMEOUT)
            self.assertEqual(answer.title, TALLY_TITLE)
            self.assertEqual(answer.window.get_role_name(), "dialog")
            self.assertEqual(answer.text, answer_text(falls.decided()))
            close_box(program, answer)
            session.wait_until("play to stop", lambda: not any(
                S.enabled(tray.button(name)) for name in (ROCK_LEFT, ROCK_RIGHT, AUTO)))
            self.assertIsNotNone(tray.button(AUTO), "the auto button reads 自動 again")
            # The chosen lot stays marked on the tray.
            session.wait_until("the chosen lot to read 神の答え",
                               lambda: tray.marked() == [falls.decided()])
            session.shot("decided")

            self.new_lottery(session, program, wizard, tray)

            # Exit from the menu, by its access keys.
            tray.activate()
            session.keys("alt+s", "e")
            self.assertEqual(program.exit_code(), 0)
            session.log("the program has ended")

    def rock_by_hand(self, session, program, tray, falls):
        """Presses the rock buttons until the first fall, by every means a
        user has in turn: the accessibility action, the mouse, the keyboard."""
        ways = ["action", "mouse", "key"]
        deadline = time.monotonic() + FALL_TIMEOUT
        n = 0
        while not falls.tallies:
            self.assertLess(time.monotonic(), deadline, f"no fall in {n} presses")
            way = ways[n % len(ways)]
            left, right = tray.button(ROCK_LEFT), tray.button(ROCK_RIGHT)
            if n == 0:
                # Both are enabled at the start; the left one goes first.
                self.assertTrue(S.enabled(left) and S.enabled(right))
            pressed, other = (left, right) if S.enabled(left) else (right, left)
            if way == "action":
                session.press(pressed)
            elif way == "mouse":
                session.click(pressed)
            else:
                session.wait_until("the focus on the enabled rock button",
                                   lambda: S.focused(pressed))
                session.keys("space")
            session.wait_until(f"rocking by {way}",
                               lambda: not S.enabled(pressed) and S.enabled(other))
            found = box(program)
            if found is not None:
                answer = falls.take(Box(found))
                if answer:
                    return answer
                # The box took the window's place at the front.
                tray.activate()
            # The turn and the focus pass to the other button.
            session.wait_until("the focus on the other button", lambda: S.focused(other))
            n += 1
        session.log(f"rocked {n} times by hand")
        session.shot("rocked-by-hand")
        return None

    def new_lottery(self, session, program, wizard, tray):
        """The wizard again from the menu: page 1, and a new lottery whose
        counts start from 0."""
        lots = ["はい", "いいえ"]
        tray.activate()
        session.keys("alt+s", "k")
        wizard.wait_open()
        self.assertEqual(wizard.page(), 1)
        self.assertFalse(S.enabled(wizard.button(BACK)))
        wizard.walk(lots, shot_prefix="again")
        # The third lot of the last lottery is off the tray, and the last
        # answer is no longer marked.
        self.assertEqual(tray.lots(), lots)
        self.assertEqual(tray.marked(), [])
        session.press(tray.button(AUTO))
        falls = Falls(program, lots, 2, shot_prefix="again-")
        found = wait_box(program, "the first fall of the new lottery", FALL_TIMEOUT)
        counts = [count for _, count in tally(found)]
        self.assertEqual(sorted(counts), [0, 1], "counts start again from 0")
        falls.take(found)
        # Stop the tray before leaving, so that no box stands in the way.
        session.press(tray.button(MANUAL))
        session.wait_until("the auto button to read 自動", lambda: tray.button(AUTO) is not None)
        found = box(program)
        if found is not None:
            answer = falls.take(Box(found))
            if answer:
                close_box(program, answer)
        session.shot("stopped")


class AutoRock(unittest.TestCase):
    def test_auto_rock_to_an_answer(self):
        lots = ["一", "二", "三", "四", "五", "六", "七", "八", "九", "十"]
        with S.Session("auto_rock") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            wizard.next(2)
            # Ten is reached with the spinner: typed, its "1" would be refused.
            spinner = wizard.control("scroll bar", SPINNER)
            self.assertTrue(spinner.get_value_iface().set_current_value(10))
            session.wait_until("the entry to read 10", lambda: S.text(wizard.number()) == "10")
            session.shot("ten-lots")
            wizard.next(3)
            wizard.write_lots(lots)
            session.shot("ten-lots-written")
            wizard.next(4)
            wizard.set_number("3")
            wizard.next(5)
            session.press(wizard.button(FINISH))
            program.wait_gone("the wizard", starts=WIZARD)

            tray = Tray(program)
            self.assertEqual(tray.lots(), lots)
            session.shot("ready")
            session.press(tray.button(AUTO))
            session.wait_until("the auto button to read 手動", lambda: tray.button(MANUAL))
            falls = Falls(program, lots, 3)
            answer = falls.play(FALL_TIMEOUT)
            self.assertEqual(answer.text, answer_text(falls.decided()))
            close_box(program, answer)
            # The answer stops the tray: nothing more can be rocked.
            session.wait_until("play to stop", lambda: not any(
                S.enabled(tray.button(name)) for name in (ROCK_LEFT, ROCK_RIGHT, AUTO)))
            self.assertIsNotNone(tray.button(AUTO), "the auto button reads 自動 again")
            self.assertIsNone(box(program))
            session.wait_until("the chosen lot to read 神の答え",
                               lambda: tray.marked() == [falls.decided()])
            session.shot("decided")


if __name__ == "__main__":
    S.run(__name__)
