# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program as a blind user meets it: Orca running, the keyboard only,
and judged by what Orca queues for speech."""

import html
import os
import re
import time
import unicodedata
import unittest

import ordinaryuser
import session as S
from screenreader import ScreenReader
from solarim import (ANSWER_SAID, AUTO, AUTO_OFF, AUTO_ON, HELP_BODY, HELP_CONTENTS, HELP_FIND,
                     JOURNAL_TABLE, MAIN_TITLE, MANUAL, NEXT, PAGE_MESSAGES, PAGE_TITLES, ROCK_LEFT,
                     Box, Falls, Help, JournalWindow, Tray, Wizard, box, close_box, seed_journal)

NOTHING_FOUND = "該当する項目はありません。"
# Found in some topics, not in the first ones, and has no digits of its own.
FIND_WORD = "ビープ"
# Read word by word: where no word starts and at the end, Qt's own reading
# of a field never answered.
LOT_READ = "大吉 aka"
FIND_READ = "盆を揺ｚ ＴＡＢ キー"
FALL_TIMEOUT = 300


def fold(text):
    return unicodedata.normalize("NFKC", text).casefold()


def topics_holding(word):
    """The titles of the help's topics that hold word, in the order of the
    contents, read from the help's own sources."""
    folder = os.environ["SOLARIM_HELP_TOPICS"]
    found = []
    with open(os.path.join(folder, "contents"), encoding="utf-8") as contents:
        for line in contents:
            if line.startswith("#") or not line.strip():
                continue
            name, title = line.rstrip("\n").split(" ", 1)
            with open(os.path.join(folder, name), encoding="utf-8") as page:
                body = re.sub(r"(?s)<head>.*?</head>", "", page.read())
            text = html.unescape(re.sub(r"<[^>]*>", "", body))
            if fold(word) in fold(title) or fold(word) in fold(text):
                found.append(title)
    return found


def first_topic():
    """The first topic's title and the texts of its links, in order, read
    from the help's own sources."""
    folder = os.environ["SOLARIM_HELP_TOPICS"]
    with open(os.path.join(folder, "contents"), encoding="utf-8") as contents:
        name, title = next(line.rstrip("\n").split(" ", 1) for line in contents
                           if line.strip() and not line.startswith("#"))
    with open(os.path.join(folder, name), encoding="utf-8") as page:
        links = re.findall(r"(?s)<a [^>]*>(.*?)</a>", page.read())
    return title, [html.unescape(re.sub(r"<[^>]*>", "", link)).strip() for link in links]


def says_number(text, n):
    """Whether text holds the number n on its own, in either width."""
    return re.search(rf"(?<!\d){n}(?!\d)", fold(text)) is not None


def wait_focus(session, what, node):
    session.wait_until(f"the focus on {what}", lambda: S.focused(node))


def walk_words(test, session, reader, field, text):
    """Ctrl+Left from the end to the start and Ctrl+Right back, as a user
    reads a field word by word: after each step Orca, asking the program for
    the word at the caret, speaks a piece of the text; and the program
    answers throughout, over the accessibility bus too.

    Control goes down first, and the arrow only once Orca has said so. Qt
    hands a key to the field once Orca has seen it, or after 100 ms, and
    then every key queued behind it too: pressed at once, the arrow could
    move the caret before Orca knows of it, and Orca, which presents a caret
    moved by word keys only, would keep silent."""
    from gi.repository import Atspi
    session.keys("End")
    iface = field.get_text_iface()
    session.wait_until("the caret at the end",
                       lambda: iface.get_caret_offset() == iface.get_character_count())
    spoken = []
    for arrow, stop in (("Left", 0), ("Right", iface.get_character_count())):
        # Each step moves the caret on, until it stops where the text does.
        while iface.get_caret_offset() != stop:
            before = iface.get_caret_offset()
            mark = reader.mark()
            session.xdotool("keydown", "ctrl")
            try:
                reader.wait_spoken("Control", lambda t: "control" in t.lower(), since=mark,
                                   timeout=20)
                mark = reader.mark()
                session.keys(arrow)
                session.wait_until(f"the caret to move on Ctrl+{arrow} from {before}",
                                   lambda: iface.get_caret_offset() != before)
                moved = iface.get_caret_offset()
                said = reader.wait_spoken(f"a piece of 「{text}」 after Ctrl+{arrow} to {moved}",
                                          lambda t: t.strip() and t.strip() in text,
                                          since=mark, timeout=20)
                spoken.append(said.text.strip())
            finally:
                session.xdotool("keyup", "ctrl")
    # Still answering: the text, and the word at the end.
    test.assertEqual(S.text(field), text)
    end = iface.get_character_count()
    word = iface.get_text_at_offset(end, Atspi.TextBoundaryType.WORD_START)
    test.assertLessEqual(word.start_offset, end)
    return spoken


class BoxesHeard:
    """Called with each message box before it is closed: waits until Orca
    has said it, as a user who listens closes a box once it is heard. On a
    busy machine Orca comes to a box a while after it opens, and passes over
    one closed by then as gone; with every box passed over, Orca takes the
    main window for never having lost the focus, and says nothing when it
    gets it back."""

    def __init__(self, reader):
        self.reader = reader
        self.said = []

    def __call__(self, found):
        text = " ".join(found.text.split())
        self.said.append(self.reader.wait_spoken(
            f"the box 「{text}」", lambda t: text in " ".join(t.split()), since=0).text)


class WizardSpeaks(unittest.TestCase):
    """Each page's title and instruction are spoken when Next brings the
    page."""

    def test_pages_2_to_5(self):
        with S.Session("screenreader_wizard") as session:
            reader = ScreenReader(session)
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            # Page 1 is presented once Orca names the focused Next.
            reader.wait_spoken("page 1's Next", lambda t: NEXT in t, since=0)
            session.shot("page1")
            latencies = {}
            for page in range(2, 6):
                next_button = wizard.button(NEXT)
                wait_focus(session, "Next", next_button)
                if page == 4:
                    fields = wizard.write_lots([LOT_READ, "竹"])
                    # Read word by word, then back to Next.
                    session.click(fields[0])
                    wait_focus(session, "the first lot", fields[0])
                    words = walk_words(self, session, reader, fields[0], LOT_READ)
                    session.log(f"the lot word by word: Orca spoke {words}")
                    session.keys("shift+Tab")
                    wait_focus(session, "Next", next_button)
                mark = reader.mark()
                pressed = time.time()
                session.keys("Return")
                wizard.wait_page(page)
                message = PAGE_MESSAGES[page - 1]
                title = PAGE_TITLES[page - 1]
                # Every page is tried, whichever fail.
                with self.subTest(page=page):
                    try:
                        said = reader.wait_spoken(f"page {page}'s instruction",
                                                  lambda t, m=message: m in t, since=mark,
                                                  timeout=20)
                        # Its title with it.
                        reader.wait_spoken(f"page {page}'s title", lambda t, m=title: m in t,
                                           since=mark, timeout=20)
                    finally:
                        session.shot(f"page{page}")
                        session.log(f"page {page}: Orca spoke {reader.texts(mark)}")
                    latencies[page] = said.time - pressed
                    session.log(f"page {page}: instruction queued {latencies[page]:.2f} s"
                                " after Next")
            session.log("queued after Next: " + ", ".join(
                f"page {p} {s:.2f} s" for p, s in latencies.items()))


class AnswerSpoken(unittest.TestCase):
    """A tally is read out whole; once the answer box has closed, "where am
    I" on the main window tells the answer."""

    def test_where_am_i_after_the_answer(self):
        lots = ["大吉", "凶"]
        with S.Session("screenreader_answer") as session:
            reader = ScreenReader(session)
            program = session.launch()
            Wizard(program).walk(lots)
            tray = Tray(program)
            session.press(tray.button(AUTO))
            session.wait_until("the auto button to read 手動", lambda: tray.button(MANUAL))
            falls = Falls(program, lots, 2)
            heard = BoxesHeard(reader)
            answer = falls.play(FALL_TIMEOUT, heard)
            heard(answer)
            session.log(f"the boxes: Orca spoke {heard.said}")
            mark = reader.mark()
            close_box(program, answer)
            session.wait_until("the chosen lot to read 神の答え",
                               lambda: tray.marked() == [falls.decided()])
            # The keyboard focus back in the main window, as a window manager
            # gives it when a box closes; Orca presents the window.
            main = session.wait_until("the main window's X window",
                                      lambda: program.x_window(MAIN_TITLE))
            session.xdotool("windowfocus", "--sync", str(main.xid))
            session.wait_until("the main window to be active", lambda: S.active(tray.window()))
            reader.wait_spoken("the main window", lambda t: MAIN_TITLE in t, since=mark)
            session.log(f"the box closed: Orca spoke {reader.texts(mark)}")
            expected = ANSWER_SAID + falls.decided()
            mark = reader.mark()
            reader.where_am_i()
            try:
                reader.wait_spoken(f"「{expected}」", lambda t: expected in t, since=mark,
                                   timeout=20)
            finally:
                session.shot("where-am-i")
                session.log(f"where am I: Orca spoke {reader.texts(mark)}")


class PlaySpoken(unittest.TestCase):
    """Auto switched by Space is said as switched, and once the answer box
    has closed the answer has the focus: Tab and "where am I" say it."""

    def test_auto_then_the_answer(self):
        lots = ["吉", "凶"]
        with S.Session("screenreader_play") as session:
            reader = ScreenReader(session)
            program = session.launch()
            Wizard(program).walk(lots)
            tray = Tray(program)
            tray.activate()
            wait_focus(session, "＜", tray.button(ROCK_LEFT))
            # The focus to 自動 by its action, not by Tab: Orca comes late to
            # a key on a busy machine, finds the focus already moved, takes it
            # up without a word and passes over the news of it that follows.
            mark = reader.mark()
            session.press(tray.button(AUTO), "SetFocus")
            wait_focus(session, "自動", tray.button(AUTO))
            reader.wait_spoken("the auto button", lambda t: AUTO in t, since=mark)

            heard = BoxesHeard(reader)

            def switch(said, caption):
                # A fall's box would take the key: closed first, the focus back.
                found = box(program)
                if found is not None:
                    heard(Box(found))
                    close_box(program, Box(found))
                    tray.activate()
                    wait_focus(session, "the auto button", tray.button(caption))
                mark = reader.mark()
                pressed = time.time()
                session.keys("space")
                with self.subTest(said):
                    try:
                        heard = reader.wait_spoken(f"「{said}」", lambda t: said in t, since=mark,
                                                   timeout=20)
                        session.log(f"「{said}」 queued {heard.time - pressed:.2f} s after Space")
                    finally:
                        session.log(f"Space: Orca spoke {reader.texts(mark)}")

            switch(AUTO_ON, AUTO)
            switch(AUTO_OFF, MANUAL)
            switch(AUTO_ON, AUTO)
            session.shot("auto-on")

            falls = Falls(program, lots, 2)
            answer = falls.play(FALL_TIMEOUT, heard)
            heard(answer)
            session.log(f"the boxes: Orca spoke {heard.said}")
            close_box(program, answer)
            session.wait_until("the chosen lot to read 神の答え",
                               lambda: tray.marked() == [falls.decided()])
            main = session.wait_until("the main window's X window",
                                      lambda: program.x_window(MAIN_TITLE))
            mark = reader.mark()
            session.xdotool("windowfocus", "--sync", str(main.xid))
            session.wait_until("the main window to be active", lambda: S.active(tray.window()))
            expected = ANSWER_SAID + falls.decided()
            chosen = S.find(tray.window(), role="image", name=expected)
            self.assertIsNotNone(chosen, f"no lot named 「{expected}」")
            wait_focus(session, "the answer", chosen)
            # Orca presents the window (its description says the answer),
            # then the focused lot: its name and its role.
            reader.wait_spoken(f"the focus on 「{expected}」",
                               lambda t: t.startswith(expected) and t.rstrip(".") != expected,
                               since=mark, timeout=20)
            session.log(f"the box closed: Orca spoke {reader.texts(mark)}")
            session.shot("answer-focused")

            # Tab leaves the focus on the answer, and each Tab says it.
            for n in range(1, 3):
                mark = reader.mark()
                session.keys("Tab")
                with self.subTest(f"Tab {n}"):
                    try:
                        reader.wait_spoken(f"「{expected}」 after Tab {n}",
                                           lambda t: expected in t, since=mark, timeout=20)
                    finally:
                        session.log(f"Tab {n}: Orca spoke {reader.texts(mark)}")
                self.assertTrue(S.focused(chosen), f"Tab {n} took the focus off the answer")
            mark = reader.mark()
            reader.where_am_i()
            try:
                reader.wait_spoken(f"「{expected}」", lambda t: expected in t, since=mark,
                                   timeout=20)
            finally:
                session.shot("where-am-i")
                session.log(f"where am I: Orca spoke {reader.texts(mark)}")


class JournalSpoken(unittest.TestCase):
    """The journal's table as Orca reads it: opened from the start-up wizard,
    each row it moves to is spoken, and a cell with its column's name."""

    def test_rows_and_columns(self):
        with S.Session("screenreader_journal") as session:
            seed_journal(session, [
                {"question": "明日の遠足は", "lots": ["晴れ", "雨"], "steps": ["LR:0", "lr:0"],
                 "answer": 0},
                {"question": "夕飯の献立は", "lots": ["鍋", "焼き魚"], "steps": ["LR:1", "lr:1"],
                 "answer": 1},
            ])
            reader = ScreenReader(session)
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            reader.wait_spoken("page 1's Next", lambda t: NEXT in t, since=0)
            mark = reader.mark()
            session.keys("alt+j")
            journal = JournalWindow(program)
            journal.wait_open()
            with self.subTest("the window and its table"):
                try:
                    reader.wait_spoken("the journal's table", lambda t: JOURNAL_TABLE in t,
                                       since=mark, timeout=30)
                finally:
                    session.shot("journal")
                    session.log(f"the journal opened: Orca spoke {reader.texts(mark)}")

            # Down to the older lottery: its row is read, cell by cell.
            mark = reader.mark()
            session.keys("Down")
            with self.subTest("the row moved to"):
                try:
                    reader.wait_spoken("the row's answer, 晴れ", lambda t: t.startswith("晴れ."),
                                       since=mark, timeout=20)
                    row = reader.texts(mark)
                    self.assertIn("明日の遠足は.", row)
                    self.assertIn("晴れ、雨.", row)
                    self.assertNotIn("夕飯の献立は.", row)
                finally:
                    session.log(f"Down: Orca spoke {reader.texts(mark)}")

            # Right to the next column: the cell, under its column's name.
            mark = reader.mark()
            session.keys("Right")
            with self.subTest("a cell with its column"):
                try:
                    reader.wait_spoken("お伺い and the question",
                                       lambda t: "お伺い" in t and "明日の遠足は" in t,
                                       since=mark, timeout=20)
                finally:
                    session.shot("journal-cell")
                    session.log(f"Right: Orca spoke {reader.texts(mark)}")


class HelpSpoken(unittest.TestCase):
    """After a find, the count found (or that nothing is) is spoken, and the
    topics the contents show are the ones Orca names; typed key by key, the
    count alone is spoken; the find field is read word by word; a link
    reached by Tab is spoken."""

    def test_find_then_the_contents(self):
        expected = topics_holding(FIND_WORD)
        with S.Session("screenreader_help") as session:
            reader = ScreenReader(session)
            program = session.launch()
            Wizard(program).walk(["甲", "乙"])
            tray = Tray(program)
            tray.activate()
            session.keys("F1")
            help = Help(program)
            help.wait_open()
            field = help.find_field()
            wait_focus(session, "the find field", field)
            reader.wait_spoken("the find field", lambda t: HELP_FIND in t, since=0)
            session.log(f"{FIND_WORD} is in {expected}")
            self.assertTrue(1 < len(expected) < len(topics_holding("")), expected)

            # Typed key by key: the count found is said, and nothing of the
            # contents, which change as each key narrows them; the topic on
            # show, the first, holds the word typed and stays chosen in them.
            # Shift+Tab to the topic's text afterwards: Orca speaks of it once
            # it has said all that came before. (Not "where am I": Orca takes
            # its key late enough under load for the field to get it as
            # Return.)
            typed = "f1"
            found = topics_holding(typed)
            self.assertTrue(0 < len(found) < len(topics_holding("")), found)
            self.assertIn(first_topic()[0], found)
            mark = reader.mark()
            session.keys(*typed)
            session.wait_until(f"the find field to read {typed}", lambda: S.text(field) == typed)
            with self.subTest("typed, the count only"):
                try:
                    reader.wait_spoken(f"the count found, {len(found)}",
                                       lambda t: says_number(t, len(found)), since=mark,
                                       timeout=20)
                    session.keys("shift+Tab")
                    fence = reader.wait_spoken("the topic's text", lambda t: HELP_BODY in t,
                                               since=mark, timeout=20)
                    said = reader.texts(mark)
                    said = said[:said.index(fence.text)]
                    # The list as Orca presents it: its name alone, its size,
                    # a topic. (The field's description names the list too.)
                    titles = topics_holding("")
                    self.assertEqual([t for t in said if t.rstrip(".") == HELP_CONTENTS
                                      or "List with" in t or any(c in t for c in titles)], [],
                                     said)
                finally:
                    session.shot("typed")
                    session.log(f"typed {typed}: Orca spoke {reader.texts(mark)}")
            session.keys("alt+s")
            wait_focus(session, "the find field", field)
            S.set_text(field, "")
            session.wait_until("the find field emptied", lambda: S.text(field) == "")

            # Committed at once, as an input method commits it.
            mark = reader.mark()
            S.set_text(field, FIND_WORD)
            with self.subTest("the count found"):
                try:
                    reader.wait_spoken(f"the count found, {len(expected)}",
                                       lambda t: says_number(t, len(expected)), since=mark,
                                       timeout=20)
                finally:
                    session.shot("found")
                    session.log(f"after the find: Orca spoke {reader.texts(mark)}")

            # Down goes on into the topics found; each is named as it is reached.
            heard = []
            for i, title in enumerate(expected):
                mark = reader.mark()
                session.keys("Down")
                with self.subTest(f"topic {i + 1} found"):
                    try:
                        reader.wait_spoken(f"topic {i + 1} found, 「{title}」",
                                           lambda t, title=title: title in t, since=mark,
                                           timeout=20)
                    finally:
                        heard.append(reader.texts(mark))
            session.shot("contents")
            session.log(f"Down through the contents: Orca spoke {heard}")

            # Back to the find field by its access key; nothing to find. Orca
            # has presented the field before the find changes, so that what
            # it says next can only come from the change.
            mark = reader.mark()
            session.keys("alt+s")
            wait_focus(session, "the find field", field)
            reader.wait_spoken("the find field", lambda t: HELP_FIND in t, since=mark)
            mark = reader.mark()
            S.set_text(field, "ｚｑｘｊ")
            with self.subTest("nothing found"):
                try:
                    reader.wait_spoken(f"「{NOTHING_FOUND}」", lambda t: NOTHING_FOUND in t,
                                       since=mark, timeout=20)
                finally:
                    session.shot("nothing-found")
                    session.log(f"nothing found: Orca spoke {reader.texts(mark)}")

            # Read word by word; the program answers throughout.
            S.set_text(field, FIND_READ)
            session.wait_until("the find field to read what was set",
                               lambda: S.text(field) == FIND_READ)
            with self.subTest("word by word"):
                words = walk_words(self, session, reader, field, FIND_READ)
                session.log(f"the find field word by word: Orca spoke {words}")

            # Every topic listed again; Tab from the contents into the first
            # topic's text, and Tab from link to link: Orca says the text of
            # each. (The first one Qt also tells as a selection.)
            S.set_text(field, "")
            session.wait_until("every topic listed", lambda: help.listed() == topics_holding(""))
            session.keys("alt+c", "Home")
            help.wait_topic("the first topic", lambda t: t == first_topic()[0])
            session.keys("Tab")
            body = S.find(help.wait_open(), name=HELP_BODY)
            wait_focus(session, "the topic's text", body)
            links = first_topic()[1]
            self.assertGreaterEqual(len(links), 2, links)
            for i, link in enumerate(links[:2]):
                mark = reader.mark()
                session.keys("Tab")
                with self.subTest(f"link {i + 1} reached"):
                    try:
                        reader.wait_spoken(f"the link 「{link}」", lambda t, link=link: link in t,
                                           since=mark, timeout=20)
                    finally:
                        session.shot(f"link{i + 1}")
                        session.log(f"Tab to link {i + 1}: Orca spoke {reader.texts(mark)}")


if __name__ == "__main__":
    ordinaryuser.run_as_ordinary_user()
    S.run(__name__)
