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
from solarim import (ANSWER_SAID, AUTO, AUTO_OFF, AUTO_ON, HELP_FIND, MAIN_TITLE, MANUAL, NEXT,
                     PAGE_MESSAGES, ROCK_LEFT, Box, Falls, Help, Tray, Wizard, box, close_box,
                     wait_box)

NOTHING_FOUND = "該当する項目はありません。"
# Found in some topics, not in the first ones, and has no digits of its own.
FIND_WORD = "ビープ"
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


def says_number(text, n):
    """Whether text holds the number n on its own, in either width."""
    return re.search(rf"(?<!\d){n}(?!\d)", fold(text)) is not None


def wait_focus(session, what, node):
    session.wait_until(f"the focus on {what}", lambda: S.focused(node))


class WizardSpeaks(unittest.TestCase):
    """Each page's instruction is spoken when Next brings the page."""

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
                    wizard.write_lots(["松", "竹"])
                mark = reader.mark()
                pressed = time.time()
                session.keys("Return")
                wizard.wait_page(page)
                message = PAGE_MESSAGES[page - 1]
                # Every page is tried, whichever fail.
                with self.subTest(page=page):
                    try:
                        said = reader.wait_spoken(f"page {page}'s instruction",
                                                  lambda t, m=message: m in t, since=mark,
                                                  timeout=20)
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
            answer = None
            while answer is None:
                mark = reader.mark()
                found = wait_box(program, "a fall", FALL_TIMEOUT)
                # Each tally is read out whole, every lot with its count, while
                # it is open.
                reader.wait_spoken(f"the tally {found.text!r}", lambda t: found.text in t,
                                   since=mark, timeout=20)
                answer = falls.take(found)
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
            mark = reader.mark()
            session.keys("Tab", "Tab")
            wait_focus(session, "自動", tray.button(AUTO))
            reader.wait_spoken("the auto button", lambda t: AUTO in t, since=mark)

            def switch(said, caption):
                # A fall's box would take the key: closed first, the focus back.
                found = box(program)
                if found is not None:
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
            answer = falls.play(FALL_TIMEOUT)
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


class HelpSpoken(unittest.TestCase):
    """After a find, the count found (or that nothing is) is spoken, and the
    topics the contents show are the ones Orca names."""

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


if __name__ == "__main__":
    ordinaryuser.run_as_ordinary_user()
    S.run(__name__)
