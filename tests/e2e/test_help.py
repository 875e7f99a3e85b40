# SPDX-FileCopyrightText: 2026 ソラリム制作室
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's own help window, opened, searched, read and closed as a
user does it with the keyboard, and as a screen reader finds it."""

import unicodedata
import unittest

import events
import session as S
from solarim import FINISH, HELP_BODY, HELP_FIND, HELP_TITLE, MAIN_TITLE, WIZARD, Help, Tray, \
    Wizard, unnamed

FIRST_TOPIC = "ソラリムとは"
NOTHING_FOUND = "該当する項目はありません。"


def found_line(count):
    return f"{count} 件の項目が見つかりました。"


def folded(text):
    return unicodedata.normalize("NFKC", text).casefold()


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class FromTheMenu(unittest.TestCase):
    def test_menu_find_link_escape(self):
        with S.Session("help_from_menu") as session:
            program = session.launch()
            Wizard(program).walk(["甲", "乙"])
            tray = Tray(program)
            tray.activate()

            # The menu by its access keys: ヘルプ(H), then ヘルプの表示(H).
            session.keys("alt+h", "h")
            help = Help(program)
            window = help.wait_open()
            help.wait_topic("the first topic", lambda t: t == FIRST_TOPIC)
            session.wait_until("the find field to take the focus",
                               lambda: S.focused(help.find_field()))
            session.shot("help-contents")
            self.assertEqual(window.get_role_name(), "frame")
            self.assertEqual(unnamed(window), [])
            # Centred over the main window.
            main = program.x_window(MAIN_TITLE)
            shown = session.wait_until("the help's X window", lambda: program.x_window(HELP_TITLE))
            dx, dy = (a - b for a, b in zip(centre(shown.rect), centre(main.rect)))
            self.assertLessEqual(abs(dx) + abs(dy), 2, (shown.rect, main.rect))
            every = help.listed()
            self.assertGreaterEqual(len(every), 10)

            # Find: halfwidth katakana and an ideographic space committed as an
            # input method commits them, then keys typed; they find the
            # fullwidth words.
            field = help.find_field()
            S.set_text(field, "ｳｲｻﾞｰﾄﾞ\u3000")
            session.keys("e", "s", "c")
            session.wait_until("the find field to read what was typed",
                               lambda: S.text(field) == "ｳｲｻﾞｰﾄﾞ\u3000esc")
            found = session.wait_until(
                "the contents to narrow", lambda: (lambda listed: listed if 0 < len(listed) < len(every)
                                                   else None)(help.listed()))
            session.log(f"found: {found}")
            self.assertLess(set(found), set(every))
            self.assertIn("キーボードでの操作", found)
            session.shot("help-find")

            # Enter opens the first topic found.
            session.keys("Return")
            help.wait_topic(f"the topic {found[0]}", lambda t: t == found[0])
            # From the contents, Tab into the text, Tab to its first link, Enter.
            session.keys("Tab", "Tab", "Return")
            followed = help.wait_topic("a link to be followed", lambda t: t != found[0])
            session.log(f"followed a link from {found[0]} to {followed}")
            self.assertIn(followed, every)
            session.shot("help-topic")
            # Back where it came from.
            session.keys("alt+Left")
            help.wait_topic("back to the topic found", lambda t: t == found[0])

            session.keys("Escape")
            help.wait_closed()
            self.assertTrue(program.alive())

            # F1 in the main window opens it afresh.
            tray.activate()
            session.keys("F1")
            help.wait_open()
            help.wait_topic("the first topic", lambda t: t == FIRST_TOPIC)
            self.assertEqual(help.listed(), every)
            session.keys("Escape")
            help.wait_closed()
            self.assertTrue(program.alive())


class AtStartUp(unittest.TestCase):
    def test_beside_the_modal_wizard(self):
        with S.Session("help_at_start_up") as session:
            program = session.launch()
            wizard = Wizard(program)
            window = wizard.wait_page(1)
            # F1 goes to the window that has the keyboard: the wizard's own,
            # which a user clicks if it is not.
            if not S.active(window):
                session.click(S.find(window, role="label"))
            session.wait_until("the wizard to be active", lambda: S.active(wizard.window()))
            session.keys("F1")
            help = Help(program)
            help.wait_open()
            help.wait_topic("the first topic", lambda t: t == FIRST_TOPIC)
            every = help.listed()

            # Keys reach it although the wizard is modal.
            field = help.find_field()
            session.wait_until("the find field to take the focus", lambda: S.focused(field))
            session.keys("e", "s", "c")
            session.wait_until("the find field to read esc", lambda: S.text(field) == "esc")
            session.wait_until("the contents to narrow",
                               lambda: "キーボードでの操作" in help.listed()
                               and len(help.listed()) < len(every))
            session.shot("help-beside-wizard")
            self.assertEqual(wizard.page(), 1, "the wizard stays as it was")

            # The wizard goes on to Finish. The help stands over it (it opens
            # centred over the main window), so the wizard is driven through
            # its accessible actions, as a screen reader drives it.
            wizard.next(2)
            session.wait_until("the entry to read 2", lambda: S.text(wizard.number()) == "2")
            wizard.next(3)
            wizard.write_lots(["梅", "桜"])
            wizard.next(4)
            wizard.next(5)
            session.press(wizard.button(FINISH))
            program.wait_gone("the wizard", starts=WIZARD)
            self.assertEqual(Tray(program).lots(), ["梅", "桜"])

            # The help outlives the wizard and is still usable.
            self.assertIsNotNone(help.window())
            field = help.find_field()
            session.click(field)
            session.wait_until("the find field to take the focus", lambda: S.focused(field))
            session.keys("ctrl+a", "BackSpace")
            session.wait_until("every topic back", lambda: help.listed() == every)
            session.shot("help-after-wizard")
            session.keys("Escape")
            help.wait_closed()
            self.assertTrue(program.alive())


def focus_told(heard, but):
    """The objects a screen reader has been told took the focus, but one."""
    kept = (but.get_role_name(), but.get_name())
    return [h.source for h in heard.pump()
            if h.kind == "object:state-changed:focused" and h.detail1 == 1 and h.source != kept]


class HeardByScreenReader(unittest.TestCase):
    """The help as a screen reader user meets it: the contents after a find
    hold the topics on screen and nothing else, what was found is said, and
    the arrow keys move a caret through the text."""

    def test_find_and_read(self):
        with S.Session("help_heard") as session:
            program = session.launch()
            Wizard(program).walk(["甲", "乙"])
            tray = Tray(program)
            tray.activate()
            session.keys("F1")
            help = Help(program)
            window = help.wait_open()
            help.wait_topic("the first topic", lambda t: t == FIRST_TOPIC)
            field = help.find_field()
            session.wait_until("the find field to take the focus", lambda: S.focused(field))
            every = help.listed()
            heard = events.Listener(session, program, [
                "object:state-changed:showing", "object:state-changed:focused",
                "object:text-caret-moved"])

            def announced(what, text):
                # A screen reader speaks a notification as it appears.
                return heard.wait_for(
                    f"{what} to be announced", lambda h: h.kind == "object:state-changed:showing"
                    and h.source == ("notification", text) and h.detail1 == 1)

            def line_under_field():
                return [n.get_name() for n in S.find_all(window, role="notification")]

            # Typed key by key, as a user types.
            session.keys("e", "s", "c")
            session.wait_until("the field to read esc", lambda: S.text(field) == "esc")
            found = session.wait_until(
                "the contents to narrow", lambda: (lambda listed: listed if 0 < len(listed) < len(every)
                                                   else None)(help.listed()))
            session.log(f"found: {found}")
            session.shot("found")
            # The rows a screen reader reads are the topics on screen, in the
            # contents' order, and no others: every row it lists is showing.
            contents = S.find(window, role="list", name="目次")
            rows = [item for item in S.descendants(contents) if item.get_role_name() == "list item"]
            self.assertEqual([r.get_name() for r in rows], found)
            self.assertEqual([t for t in every if t in found], found)
            # How many were found is announced, under the field, and the
            # contents say it when they take the focus.
            announced("the count found", found_line(len(found)))
            self.assertEqual(line_under_field(), [found_line(len(found))])
            self.assertEqual(contents.get_description(), found_line(len(found)))
            self.assertTrue(S.focused(field))
            # While the field is typed in, the topic the contents choose is
            # not told as focused: the focus is in the field and stays there.
            self.assertEqual(focus_told(heard, but=field), [])

            # Down goes into the contents, and the topic chosen there is told
            # as focused once the list is.
            heard.clear()
            session.keys("Down")
            heard.wait_for("the first topic found to be focused",
                           lambda h: h.kind == "object:state-changed:focused"
                           and h.source == ("list item", found[0]) and h.detail1 == 1)
            last = [h for h in heard.pump() if h.kind == "object:state-changed:focused"
                    and h.detail1 == 1][-1]
            self.assertEqual(last.source, ("list item", found[0]))
            for i, title in enumerate(found):
                if i:
                    session.keys("Down")
                help.wait_topic(f"the topic {title}", lambda t, title=title: t == title)
                body = S.find(window, name=HELP_BODY)
                self.assertIn("esc", folded(S.text(body)), title)
                selected = [item.get_name() for item in S.find_all(contents, role="list item")
                            if S.focused(item)]
                self.assertEqual(selected, [title])

            # Nothing found: the note is said.
            session.keys("alt+s")
            session.wait_until("the field to take the focus", lambda: S.focused(field))
            heard.clear()
            session.keys("End", "z", "z")
            session.wait_until("the field to read esczz", lambda: S.text(field) == "esczz")
            session.wait_until("the contents to empty", lambda: help.listed() == [])
            announced("the note", NOTHING_FOUND)
            self.assertEqual(line_under_field(), [NOTHING_FOUND])
            self.assertEqual(focus_told(heard, but=field), [])
            session.shot("nothing-found")

            # Emptied: every topic back, and the line gone.
            heard.clear()
            session.keys("ctrl+a", "BackSpace")
            session.wait_until("every topic back", lambda: help.listed() == every)
            self.assertEqual(line_under_field(), [])
            self.assertEqual(focus_told(heard, but=field), [])

            # The text has a caret: Down moves it a line at a time, and each
            # move is told.
            session.keys("Tab", "Tab")
            body = S.find(window, name=HELP_BODY)
            session.wait_until("the text to take the focus", lambda: S.focused(body))
            text = body.get_text_iface()
            # From the top of the topic, where the find had left it.
            session.keys("ctrl+Home")
            session.wait_until("the caret at the start", lambda: text.get_caret_offset() == 0)
            heard.clear()
            from gi.repository import Atspi
            lines = []
            for step in range(4):
                before = text.get_caret_offset()
                session.keys("Down")
                moved = heard.wait_for(
                    f"the caret to move down ({step + 1})",
                    lambda h, before=before: h.kind == "object:text-caret-moved"
                    and h.source[1] == HELP_BODY and h.detail1 > before)
                self.assertEqual(text.get_caret_offset(), moved.detail1)
                # Read as Orca reads the line the caret has moved to.
                line = text.get_text_at_offset(moved.detail1, Atspi.TextBoundaryType.LINE_START)
                lines.append(line.content.strip())
                self.assertLessEqual(line.start_offset, moved.detail1)
            session.log(f"lines read: {lines}")
            self.assertEqual(len(set(lines)), len(lines), lines)
            self.assertTrue(all(lines), lines)
            session.shot("caret")

            # Tab from link to link in the first topic: the text of each link
            # reached is announced as a note appears, the focus staying in
            # the text.
            session.keys("alt+c", "Home")
            help.wait_topic("the first topic", lambda t: t == FIRST_TOPIC)
            session.keys("Tab")
            session.wait_until("the text to take the focus", lambda: S.focused(body))
            links = []
            for step in range(2):
                heard.clear()
                session.keys("Tab")
                note = heard.wait_for(
                    f"link {step + 1} to be announced",
                    lambda h: h.kind == "object:state-changed:showing" and h.detail1 == 1
                    and h.source[0] == "notification" and h.source[1].startswith("リンク："))
                link = note.source[1].removeprefix("リンク：")
                self.assertTrue(link)
                self.assertIn(link, S.text(body))
                self.assertTrue(S.focused(body))
                links.append(link)
            session.log(f"links announced: {links}")
            session.shot("link")
            self.assertEqual(focus_told(heard, but=body), [])
            heard.close()

            session.keys("Escape")
            help.wait_closed()
            self.assertTrue(program.alive())


if __name__ == "__main__":
    S.run(__name__)
