# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The main window as a keyboard and screen-reader user meets it: play
starts on ＜, auto rocking is turned on and off by Space alone, and the
answer stays within reach once its box has closed."""

import time
import unittest

import events
import session as S
from solarim import (ANSWER_SAID, AUTO, AUTO_OFF, AUTO_ON, MAIN_TITLE, MANUAL, ROCK_LEFT, TRAY,
                     Box, Falls, Tray, Wizard, box, close_box)

FALL_TIMEOUT = 240
# Rocks watched while auto runs, each one a tick that could have taken the
# focus away from 自動.
ROCKS = 12


def description(accessible):
    return accessible.get_description()


class AutoBySpace(unittest.TestCase):
    def test_space_turns_auto_on_and_off(self):
        with S.Session("auto_by_space") as session:
            program = session.launch()
            wizard = Wizard(program)
            # Two lots that fall nine times to decide: many ticks, few boxes.
            wizard.walk(["梅", "桜"], decide="9")
            tray = Tray(program)
            tray.activate()
            left = tray.button(ROCK_LEFT)
            session.wait_until("the focus on ＜ when play starts", lambda: S.focused(left))

            session.keys("Tab", "Tab")
            auto = tray.button(AUTO)
            session.wait_until("the focus on 自動", lambda: S.focused(auto))
            # What was switched is told as a notification appears: the
            # caption names the next mode, and its change is not spoken.
            heard = events.Listener(session, program, ["object:state-changed:showing"])

            def told(said):
                heard.wait_for(f"「{said}」 to be announced", lambda h: h.source == (
                    "notification", said) and h.detail1 == 1)
                heard.clear()

            session.keys("space")
            manual = session.wait_until("auto to start", lambda: tray.button(MANUAL))
            told(AUTO_ON)

            # The focus is sampled at every rock the ticks make.
            picture = S.find(tray.window(), role="image", name=TRAY)
            last = S.extents(picture)[0]
            rocks = 0
            deadline = time.monotonic() + FALL_TIMEOUT
            while rocks < ROCKS:
                self.assertLess(time.monotonic(), deadline, f"{rocks} rocks seen")
                found = box(program)
                if found is not None:
                    # A fall: its box takes the keys until it is closed.
                    close_box(program, Box(found))
                    tray.activate()
                    continue
                self.assertTrue(S.focused(manual), "a tick moved the focus off 自動")
                x = S.extents(picture)[0]
                if x != last:
                    rocks += 1
                    last = x
                time.sleep(S.POLL)
            session.shot("auto-focus-kept")

            # The same key on the same button stops it again.
            heard.clear()
            session.keys("space")
            stopped = session.wait_until("auto to stop", lambda: tray.button(AUTO))
            self.assertTrue(S.focused(stopped))
            told(AUTO_OFF)
            heard.close()
            found = box(program)
            if found is not None:
                close_box(program, Box(found))
            session.shot("auto-stopped")


class AnswerStaysSaid(unittest.TestCase):
    def test_main_window_describes_the_answer(self):
        lots = ["北", "南"]
        with S.Session("answer_said") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.walk(lots)
            tray = Tray(program)
            main = tray.window()
            self.assertEqual(description(main), "")
            session.press(tray.button(AUTO))
            falls = Falls(program, lots, 2)
            answer = falls.play(FALL_TIMEOUT)
            # Not before the answer box has closed.
            self.assertEqual(description(main), "")
            close_box(program, answer)
            said = ANSWER_SAID + falls.decided()
            session.wait_until(f"the main window to say {said}",
                               lambda: description(tray.window()) == said)
            session.shot("answer-said")

            # Every button is off; the keyboard focus is on the chosen lot,
            # named for the answer. Tab cannot take it anywhere else, and a
            # screen reader is told of it again each time, by turns through
            # the window, which describes it too.
            tray.activate()
            chosen = session.wait_until(
                "the focus on the answer", lambda: (lambda f: f if f is not None and (
                    f.get_role_name(), f.get_name()) == ("image", said) else None)(tray.focused()))
            heard = events.Listener(session, program, ["object:state-changed:focused"])
            try:
                for n, told in enumerate([("frame", MAIN_TITLE), ("image", said),
                                          ("frame", MAIN_TITLE)]):
                    heard.clear()
                    session.keys("Tab")
                    heard.wait_for(f"Tab {n + 1} to tell of the {told[0]} {told[1]!r}",
                                   lambda h, told=told: h.source == told and h.detail1 == 1)
                    self.assertTrue(S.focused(chosen), f"Tab {n + 1} moved the focus")
            finally:
                heard.close()

            # The next Finish clears it.
            tray.activate()
            session.keys("alt+s", "k")
            wizard.walk(["東", "西"], shot_prefix="again")
            session.wait_until("the description to clear",
                               lambda: description(tray.window()) == "")
            left = tray.button(ROCK_LEFT)
            tray.activate()
            session.wait_until("the focus on ＜ after the menu's wizard", lambda: S.focused(left))


if __name__ == "__main__":
    S.run(__name__)
