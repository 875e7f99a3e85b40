# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Asking again from the 開始 menu, and the journal the real program keeps
of it: read beside the program, as another reader of the file would."""

import os
import signal
import unittest

import session as S
from solarim import (AUTO, MENU_SAME_LOTS, MENU_WITHOUT_ANSWER, ROCK_LEFT, ROCK_RIGHT, Falls,
                     Tray, Wizard, answer_text, close_box, tally, wait_box)

FALL_TIMEOUT = 240
# Origins and endings as the journal keeps them.
WIZARD, SAME_LOTS, WITHOUT_ANSWER = 0, 1, 2
ANSWERED, PROGRAM_ENDED = 1, 2


def play_to_answer(session, program, tray, lots, prefix):
    """Auto to the answer, every box checked and closed; the lot chosen."""
    session.press(tray.button(AUTO))
    falls = Falls(program, lots, 2, shot_prefix=prefix)
    answer = falls.play(FALL_TIMEOUT)
    chosen = falls.decided()
    assert answer.text == answer_text(chosen), answer.text
    close_box(program, answer)
    session.wait_until("play to stop", lambda: not any(
        S.enabled(tray.button(name)) for name in (ROCK_LEFT, ROCK_RIGHT, AUTO)))
    session.wait_until("the chosen lot to read 神の答え", lambda: tray.marked() == [chosen])
    return chosen


def wait_new_lottery(session, tray, lots):
    """A new lottery of these lots on the tray, ready to play from "＜"."""
    session.wait_until("the new lottery", lambda: tray.lots() == lots and tray.marked() == []
                       and all(S.enabled(tray.button(n)) for n in (ROCK_LEFT, ROCK_RIGHT, AUTO)))
    session.wait_until("the focus on ＜", lambda: S.focused(tray.button(ROCK_LEFT)))


class SameLots(unittest.TestCase):
    def test_same_lots_again(self):
        lots = ["蕎麦", "饂飩", "🍙"]
        question = "お昼は＝何に？"
        with S.Session("same_lots") as session:
            program = session.launch()
            wizard = Wizard(program)
            tray = Tray(program)
            # Nothing to ask again before the first lottery.
            self.assertFalse(S.enabled(tray.menu(MENU_SAME_LOTS)))
            self.assertFalse(S.enabled(tray.menu(MENU_WITHOUT_ANSWER)))
            wizard.walk(lots, question=question)
            self.assertTrue(S.enabled(tray.menu(MENU_SAME_LOTS)))
            self.assertFalse(S.enabled(tray.menu(MENU_WITHOUT_ANSWER)))
            first = play_to_answer(session, program, tray, lots, "first-")

            tray.activate()
            session.keys("alt+s", "a")
            wait_new_lottery(session, tray, lots)
            session.shot("asked-again")
            # Space on "＜" rocks, as after Finish; the counts start from 0.
            session.keys("space")
            session.wait_until("a rock to the left", lambda: not S.enabled(
                tray.button(ROCK_LEFT)) and S.enabled(tray.button(ROCK_RIGHT)))
            session.press(tray.button(AUTO))
            falls = Falls(program, lots, 2, shot_prefix="again-")
            found = wait_box(program, "the first fall of the lottery asked again", FALL_TIMEOUT)
            self.assertEqual(sorted(count for _, count in tally(found)), [0, 0, 1])
            answer = falls.take(found) or falls.play(FALL_TIMEOUT)
            second = falls.decided()
            close_box(program, answer)
            session.wait_until("play to stop",
                               lambda: not S.enabled(tray.button(ROCK_LEFT)))

            kept = program.journal().lotteries()
            self.assertEqual(len(kept), 2, kept)
            self.assertEqual([k["origin"] for k in kept], [WIZARD, SAME_LOTS])
            self.assertIsNone(kept[0]["asked_again_from"])
            self.assertEqual(kept[1]["asked_again_from"], kept[0]["id"])
            for k, chosen in zip(kept, (first, second)):
                self.assertEqual(k["question"], question)
                self.assertEqual(k["lots"], lots)
                self.assertEqual(k["decide_count"], 2)
                self.assertEqual(k["ending"], ANSWERED)
                self.assertEqual(k["lots"][k["answer"]], chosen)
                self.assertEqual(sum(1 for lot, _ in k["falls"] if lot == k["answer"]), 2)
            self.assertNotEqual(kept[0]["seed"], kept[1]["seed"])

            # Asked once more, rocked once, and the program left by 終了: the
            # lottery is kept as unfinished, its press with it.
            tray.activate()
            session.keys("alt+s", "a")
            wait_new_lottery(session, tray, lots)
            session.keys("space")
            session.wait_until("a rock to the left",
                               lambda: not S.enabled(tray.button(ROCK_LEFT)))
            session.keys("alt+s", "e")
            self.assertEqual(program.exit_code(), 0)
            kept = program.journal().lotteries()
            self.assertEqual(len(kept), 3)
            self.assertEqual(kept[2]["ending"], PROGRAM_ENDED)
            self.assertEqual(kept[2]["presses"], "L")
            self.assertEqual(kept[2]["asked_again_from"], kept[1]["id"])


class WithoutAnswer(unittest.TestCase):
    def test_chain_to_the_end(self):
        lots = ["梅", "桜", "松", "竹"]
        question = "どれから咲く"
        with S.Session("without_answer") as session:
            program = session.launch()
            wizard = Wizard(program)
            tray = Tray(program)
            wizard.walk(lots, question=question)
            playing = list(lots)
            ranked = []
            while True:
                n = len(ranked) + 1
                ranked.append(play_to_answer(session, program, tray, playing, f"{n}-"))
                left = [lot for lot in playing if lot != ranked[-1]]
                self.assertTrue(S.enabled(tray.menu(MENU_SAME_LOTS)))
                if len(left) < 2:
                    # One lot would remain: the lots are ranked.
                    self.assertFalse(S.enabled(tray.menu(MENU_WITHOUT_ANSWER)))
                    break
                self.assertTrue(S.enabled(tray.menu(MENU_WITHOUT_ANSWER)))
                tray.activate()
                session.keys("alt+s", "r")
                wait_new_lottery(session, tray, left)
                session.shot(f"{n}-without-answer")
                playing = left
            self.assertEqual(len(ranked), 3)
            self.assertEqual(sorted(ranked + left), sorted(lots))
            session.log(f"ranked: {ranked}, last {left}")

            kept = program.journal().lotteries()
            self.assertEqual([k["origin"] for k in kept], [WIZARD, WITHOUT_ANSWER, WITHOUT_ANSWER])
            self.assertEqual([k["chain"] for k in kept], [1, 2, 3])
            self.assertEqual([k["asked_again_from"] for k in kept[1:]],
                             [k["id"] for k in kept[:-1]])
            remaining = list(lots)
            for k, chosen in zip(kept, ranked):
                self.assertEqual(k["lots"], remaining)
                self.assertEqual(k["question"], question)
                self.assertEqual(k["lots"][k["answer"]], chosen)
                remaining = [lot for lot in remaining if lot != chosen]

            tray.activate()
            session.keys("alt+s", "e")
            self.assertEqual(program.exit_code(), 0)


class RecordingOff(unittest.TestCase):
    def test_setting_off(self):
        """With journal/record off in the settings, a lottery plays as
        always and nothing of it is kept."""
        with S.Session("recording_off") as session:
            folder = os.path.join(session.config_home, "solarim")
            os.makedirs(folder)
            with open(os.path.join(folder, "solarim.conf"), "w") as f:
                f.write("[journal]\nrecord=false\n")
            program = session.launch()
            wizard = Wizard(program)
            tray = Tray(program)
            wizard.walk(["右", "左"], question="記録しない")
            tray.activate()
            session.keys("space")
            session.wait_until("a rock to the left",
                               lambda: not S.enabled(tray.button(ROCK_LEFT)))
            session.keys("alt+s", "e")
            self.assertEqual(program.exit_code(), 0)
            journal = program.journal()
            self.assertEqual(journal.lotteries() if journal else [], [])


class Killed(unittest.TestCase):
    def test_killed_mid_lottery(self):
        """Killed with SIGKILL while a tally box shows: every fall shown so
        far is in the journal, with the presses that led to it."""
        lots = ["甲", "乙", "丙"]
        with S.Session("killed_mid_lottery") as session:
            program = session.launch()
            wizard = Wizard(program)
            tray = Tray(program)
            wizard.walk(lots, decide="3", question="中断")
            session.press(tray.button(AUTO))
            falls = Falls(program, lots, 3)
            self.assertIsNone(falls.take(wait_box(program, "the first fall", FALL_TIMEOUT)))
            shown = wait_box(program, "the second fall", FALL_TIMEOUT)
            counts = [count for _, count in tally(shown)]
            session.shot("second-fall-shown")
            os.kill(program.pid, signal.SIGKILL)
            self.assertEqual(program.exit_code(), -signal.SIGKILL)

            kept = program.journal().lotteries()
            self.assertEqual(len(kept), 1, kept)
            lottery = kept[0]
            self.assertEqual(lottery["question"], "中断")
            self.assertEqual(lottery["lots"], lots)
            self.assertIsNone(lottery["ending"])
            # The falls the two boxes showed, in order.
            first = [count for _, count in falls.tallies[0]]
            fell = [first.index(1)]
            rises = [after - was for after, was in zip(counts, first)]
            fell.append(rises.index(1))
            self.assertEqual([lot for lot, _ in lottery["falls"]], fell)
            # Auto pressed, in turn from "＜", up to the step of the last fall.
            presses = lottery["presses"]
            self.assertEqual(len(presses), lottery["falls"][-1][1])
            self.assertEqual(presses, "lr" * (len(presses) // 2) + "l" * (len(presses) % 2))


if __name__ == "__main__":
    S.run(__name__)
