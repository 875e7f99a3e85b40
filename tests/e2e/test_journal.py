# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The journal (伺い帳) as a user and a screen reader meet it: its window by
the keyboard alone, its table read with its column and row names; a broken
journal found at start-up, told of once, kept aside, and a new one begun.
Each test keeps its journal in the session's own XDG_DATA_HOME."""

import csv
import io
import os
import unittest

import session as S
from solarim import (AUTO, JOURNAL_ASK_AGAIN, JOURNAL_BUTTON, JOURNAL_COLUMNS, JOURNAL_DETAIL,
                     JOURNAL_EXPORT, JOURNAL_PLAY_BACK, JOURNAL_RECORD, JOURNAL_TABLE, JOURNAL_TITLE, MAIN_TITLE,
                     NEXT, ROCK_LEFT, ROCK_RIGHT, WIZARD, Falls, JournalWindow, Tray, Wizard,
                     answer_text, box, close_box, seed_journal, unnamed, wait_box)

JOURNAL_BUTTONS = ["この籤でもう一度(A)", "再現(P)", "書き出し...(E)", "削除(D)", "すべて消去(C)"]
FALL_TIMEOUT = 240
PLAYING_BACK = MAIN_TITLE + "　－ 再現中"
PLAYED_BACK = MAIN_TITLE + "　－ 再現終了"
# As the journal keeps them.
FROM_JOURNAL, ANSWERED = 3, 1

LONG_LOT = "長い籤の言葉" * 20
LOTTERIES = [
    {"question": "明日の遠足は", "lots": ["晴れ", "雨"], "steps": ["LR:0", "lr:0"], "answer": 0},
    {"question": "お昼ごはんは🍙？", "lots": ["🍣 寿司", "🍜 ラーメン", "🍛 カレー", "=1+1"],
     "steps": ["LRL:2", "rlr:1", "l:2"], "answer": 2, "seed": 12345, "offset": -50},
    {"question": "とても長いお伺い" * 8, "lots": [LONG_LOT, "短い籤"], "steps": ["Lr:1"],
     "ending": "closed"},
]


def focused(window):
    """What has the focus. Qt 6.4 leaves the table's current cell marked as
    focused after the focus has left the table: anything else comes first."""
    found = [node for node in S.descendants(window) if S.showing(node) and S.focused(node)]
    others = [node for node in found if node.get_role_name() != "table cell"]
    return (others or found or [None])[0]


def in_table(window):
    """The focus is in the table: on it, or on one of its cells."""
    node = focused(window)
    return node is not None and JOURNAL_TABLE in (node.get_name(), node.get_parent().get_name())


def keep_window(session, program, title, stage):
    """A screenshot of one window alone, as the gallery shows it."""
    shown = session.wait_until(f"the X window {title}", lambda: program.x_window(title))
    x, y, w, h = shown.rect
    path = os.path.join(session.shots, f"{stage}.png")
    session.grab().image.crop((x, y, x + w, y + h)).save(path, "PNG")
    return path


class ByKeyboard(unittest.TestCase):
    def run_window(self, name, screen="1024x768x24", **env):
        with S.Session(name, screen=screen) as session:
            seed_journal(session, LOTTERIES)
            program = session.launch(**env)
            wizard = Wizard(program)
            page1 = wizard.wait_page(1)
            session.wait_until("the focus on Next", lambda: S.focused(wizard.button(NEXT)))
            self.assertTrue(S.find(page1, role="push button", name=JOURNAL_BUTTON))
            keep_window(session, program, page1.get_name(), "wizard-window")

            # From the modal wizard, by its access key.
            session.keys("alt+j")
            journal = JournalWindow(program)
            window = journal.wait_open()
            self.assertIn(window.get_role_name(), {"frame", "window"})
            # An empty cell (a lottery without a question or a note) is read
            # as empty beside its column's name.
            self.assertEqual([n for n in unnamed(window) if n != "table cell ''"], [])
            table = journal.table()
            session.wait_until("the table to take the focus", lambda: in_table(window))

            # A screen reader reads the columns by name and each row by its
            # number; newest first.
            self.assertEqual(journal.headers(), JOURNAL_COLUMNS)
            self.assertEqual(journal.row_names(), ["3", "2", "1"])
            self.assertEqual(journal.column("答え"), ["未決", "🍛 カレー", "晴れ"])
            self.assertEqual(journal.column("籤"), [LONG_LOT + "、短い籤",
                                                   "🍣 寿司、🍜 ラーメン、🍛 カレー、=1+1",
                                                   "晴れ、雨"])
            self.assertEqual(table.get_n_columns(), len(JOURNAL_COLUMNS))
            # The newest is chosen at once, shown whole.
            session.wait_until("the newest lottery's detail",
                               lambda: LONG_LOT in journal.detail())
            self.assertIn("結末：未決（答えの前にメインウインドウを閉じました）", journal.detail())
            session.shot("journal-newest")

            # Down chooses the next one down.
            session.keys("Down")
            session.wait_until("the second lottery's detail",
                               lambda: "2回　🍛 カレー　← 神の答え" in journal.detail())
            detail = journal.detail()
            for line in ("お伺い：お昼ごはんは🍙？", "0回　🍣 寿司", "1回　🍜 ラーメン", "0回　=1+1",
                         "種：0x0000000000003039　盆のずれ：-50"):
                self.assertIn(line, detail)
            session.shot("journal-second")
            kept = keep_window(session, program, JOURNAL_TITLE, "journal-window")
            session.log(f"the window alone: {kept}")

            # Tab goes round the detail, the buttons and 記録する, and back.
            expected = [JOURNAL_DETAIL] + JOURNAL_BUTTONS + [JOURNAL_RECORD]
            for name in expected:
                session.keys("Tab")
                session.wait_until(f"Tab to reach {name}",
                                   lambda: focused(window) is not None
                                   and focused(window).get_name() == name)
            session.keys("Tab")
            session.wait_until("Tab back to the table", lambda: in_table(window))

            # Esc closes it; the wizard is still there, on its first page.
            session.keys("Escape")
            journal.wait_closed()
            self.assertEqual(wizard.page(), 1)

    def test_at_1x(self):
        self.run_window("journal_keyboard")

    def test_at_2x(self):
        self.run_window("journal_keyboard_at_2", screen="2048x1536x24", QT_SCALE_FACTOR="2")


class BrokenAtStart(unittest.TestCase):
    def test_one_box_and_a_new_journal(self):
        with S.Session("journal_broken") as session:
            folder = os.path.join(session.data_home, "solarim")
            os.makedirs(folder, mode=0o700)
            garbage = bytes((i * 37 + 11) % 256 for i in range(8192))
            with open(os.path.join(folder, "journal.sqlite"), "wb") as f:
                f.write(garbage)

            program = session.launch()
            notice = wait_box(program, "the journal's notice")
            session.shot("notice")
            keep_window(session, program, JOURNAL_TITLE, "notice-window")
            self.assertEqual(notice.title, JOURNAL_TITLE)
            self.assertEqual(notice.window.get_role_name(), "dialog")
            self.assertIn("伺い帳のファイルが壊れていたので、新しい伺い帳を始めました。", notice.text)
            broken = [n for n in os.listdir(folder) if n.startswith("journal.sqlite.broken-")]
            self.assertEqual(len(broken), 1, os.listdir(folder))
            # The box says where the old file is, and it is that file, whole.
            kept = os.path.join(folder, broken[0])
            self.assertEqual(notice.lines()[-1], kept)
            with open(kept, "rb") as f:
                self.assertEqual(f.read(), garbage)
            close_box(program, notice)

            # A new journal, empty, that the window reads.
            with open(os.path.join(folder, "journal.sqlite"), "rb") as f:
                self.assertEqual(f.read(16), b"SQLite format 3\0")
            wizard = Wizard(program)
            wizard.wait_page(1)
            session.press(wizard.button(JOURNAL_BUTTON))
            journal = JournalWindow(program)
            journal.wait_open()
            self.assertEqual(journal.row_names(), [])
            # One box only: none came after it.
            self.assertIsNone(box(program))
            session.shot("journal-empty")
            self.assertEqual(os.stat(folder).st_mode & 0o777, 0o700)
            self.assertEqual(os.stat(os.path.join(folder, "journal.sqlite")).st_mode & 0o777,
                             0o600)


class RestartAndPlayBack(unittest.TestCase):
    """A lottery played to its answer, the program ended and started again
    on the same XDG_DATA_HOME: the journal lists it, and 再現 from the
    start-up wizard plays it back, box for box, to the same answer."""

    def test_listed_then_played_back(self):
        lots = ["松", "竹", "梅"]
        question = "今年の運勢は"
        with S.Session("journal_restart") as session:
            program = session.launch()
            Wizard(program).walk(lots, question=question)
            tray = Tray(program)
            session.press(tray.button(AUTO))
            played = Falls(program, lots, 2, shot_prefix="played-")
            answer = played.play(FALL_TIMEOUT)
            answered = answer.text
            chosen = played.decided()
            self.assertEqual(answered, answer_text(chosen))
            close_box(program, answer)
            session.wait_until("play to stop", lambda: not S.enabled(tray.button(ROCK_LEFT)))
            tray.activate()
            session.keys("alt+s", "e")
            self.assertEqual(program.exit_code(), 0)

            again = session.launch()
            Wizard(again).wait_page(1)
            session.keys("alt+j")
            journal = JournalWindow(again)
            journal.wait_open()
            self.assertEqual(journal.row_names(), ["1"])
            self.assertEqual(journal.column("お伺い"), [question])
            self.assertEqual(journal.column("籤"), ["、".join(lots)])
            self.assertEqual(journal.column("答え"), [chosen])
            self.assertEqual(journal.column("落ちた回数"), [str(len(played.tallies))])
            detail = journal.detail()
            for lot, count in played.tallies[-1]:
                self.assertIn(f"{count}回　{lot}", detail)
            session.shot("listed")

            # Exported whole, and read back as a spreadsheet would read it.
            target = os.path.join(session.work, "伺い帳.csv")
            session.press(journal.button(JOURNAL_EXPORT))
            which = session.wait_until("the question of what to export", lambda: next(
                (w for w in again.windows() if w.get_name() == JOURNAL_TITLE
                 and S.find(w, role="push button", name="すべて(L)")), None))
            session.shot("export-which")
            self.assertIn("選んだ1件の籤だけを書き出しますか？",
                          " ".join(n.get_name() for n in S.find_all(which, role="label")))
            session.press(S.find(which, role="push button", name="すべて(L)"))
            dialog = again.wait_window("the file dialog", name="伺い帳をすべて書き出す")
            name = S.find(dialog, role="text")
            self.assertTrue(S.text(name).startswith("伺い帳-"), S.text(name))
            S.set_text(name, target)
            session.keys("Return")
            again.wait_gone("the file dialog", name="伺い帳をすべて書き出す")
            with open(target, "rb") as f:
                written = f.read()
            self.assertTrue(written.startswith(b"\xef\xbb\xbf"))
            rows = list(csv.DictReader(io.StringIO(written.decode("utf-8-sig"), newline="")))
            self.assertEqual(len(rows), 1)
            self.assertEqual(rows[0]["お伺い"], question)
            self.assertEqual([rows[0][f"籤{i + 1}"] for i in range(3)], lots)
            self.assertEqual(rows[0]["答え"], chosen)
            kept = again.journal().lotteries()[0]
            self.assertEqual(rows[0]["種"], f"0x{kept['seed'] & (2**64 - 1):016x}")
            self.assertEqual(rows[0]["押した順"], kept["presses"])

            # 再現 over the start-up wizard: the wizard ends as Finish would,
            # and the main window plays the lottery back, marked as such.
            session.press(journal.button(JOURNAL_PLAY_BACK))
            again.wait_gone("the wizard", starts=WIZARD)
            session.wait_until("the main window marked as playing back",
                               lambda: again.window(name=PLAYING_BACK, role="frame")
                               or again.window(name=PLAYED_BACK, role="frame"))
            replayed = Falls(again, lots, 2, shot_prefix="replayed-")
            answer = replayed.play(FALL_TIMEOUT)
            self.assertEqual(replayed.tallies, played.tallies)
            self.assertEqual(answer.text, answered)
            close_box(again, answer)
            again.wait_window("the playback's end", name=PLAYED_BACK, role="frame")
            session.shot("played-back")
            # A playback records nothing.
            kept = again.journal().lotteries()
            self.assertEqual(len(kept), 1, kept)


class AskAgainOverWizard(unittest.TestCase):
    """この籤でもう一度 in the journal opened over the start-up wizard: the
    wizard ends, the lottery starts, and it is recorded as asked again."""

    def test_ask_again_from_the_journal(self):
        lots = ["晴れ", "雨", "曇り"]
        with S.Session("journal_ask_again") as session:
            seed_journal(session, [{"question": "遠足の日は", "lots": lots, "decide": 2,
                                    "steps": ["LR:0", "lr:0"], "answer": 0}])
            program = session.launch()
            Wizard(program).wait_page(1)
            session.keys("alt+j")
            journal = JournalWindow(program)
            journal.wait_open()
            session.press(journal.button(JOURNAL_ASK_AGAIN))
            program.wait_gone("the wizard", starts=WIZARD)
            tray = Tray(program)
            session.wait_until("the lottery asked again on the tray", lambda: tray.lots() == lots
                               and all(S.enabled(tray.button(n))
                                       for n in (ROCK_LEFT, ROCK_RIGHT, AUTO)))
            # The wizard ended without ending the program.
            self.assertTrue(program.alive())
            session.wait_until("the journal to list it", lambda: journal.row_names() == ["2", "1"])
            self.assertEqual(journal.column("備考"), ["2度目", ""])
            self.assertEqual(journal.column("答え"), ["未決", "晴れ"])
            session.shot("asked-again")

            # Played to its answer, it is kept as asked again from the first.
            tray.activate()
            session.press(tray.button(AUTO))
            falls = Falls(program, lots, 2, shot_prefix="asked-")
            answer = falls.play(FALL_TIMEOUT)
            close_box(program, answer)
            session.wait_until("play to stop", lambda: not S.enabled(tray.button(ROCK_LEFT)))
            kept = program.journal().lotteries()
            self.assertEqual(len(kept), 2, kept)
            self.assertEqual(kept[1]["origin"], FROM_JOURNAL)
            self.assertEqual(kept[1]["asked_again_from"], kept[0]["id"])
            self.assertEqual(kept[1]["question"], "遠足の日は")
            self.assertEqual(kept[1]["ending"], ANSWERED)
            self.assertEqual(kept[1]["lots"], lots)


if __name__ == "__main__":
    S.run(__name__)
