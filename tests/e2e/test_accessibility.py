# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader finds: every window announced as one, every control
named and reachable with Tab, every lot picture telling its lot."""

import os
import unittest

import session as S
from solarim import (AUTO, BACK, FINISH, JOURNAL_BUTTON, MAIN_TITLE, MENU_EXIT, MENU_JOURNAL,
                     MENU_SAME_LOTS, MENU_START, MENU_WITHOUT_ANSWER, MENU_WIZARD, NEXT,
                     NUMBER_FALLS, NUMBER_LOTS, PAGE_MESSAGES, PAGE_TITLES, QUESTION, ROCK_LEFT,
                     ROCK_RIGHT, SPINNER, Help, Tray, Wizard, lot_field_name, unnamed)

WINDOW_ROLES = {"frame", "dialog", "window", "alert"}
ABOUT_TITLE = "ソラリムについて"


def focused_name(window):
    for node in S.descendants(window):
        if S.showing(node) and S.focused(node):
            return node.get_name()
    return None


class Accessibility(unittest.TestCase):
    def check_window(self, window, title):
        self.assertEqual(window.get_name(), title)
        self.assertIn(window.get_role_name(), WINDOW_ROLES,
                      f"{title} is announced as a {window.get_role_name()}, not as a window")
        self.assertEqual(unnamed(window), [], f"unnamed on {title}")

    def check_tab_cycle(self, session, window, expected):
        """Tab visits exactly the expected controls, in order, and comes back."""
        start = session.wait_until("a focused control", lambda: focused_name(window))
        self.assertIn(start, expected)
        i = expected.index(start)
        for step in range(len(expected)):
            wanted = expected[(i + step + 1) % len(expected)]
            session.keys("Tab")
            session.wait_until(f"Tab to reach {wanted}", lambda: focused_name(window) == wanted)

    def test_everything_named_and_reachable(self):
        lots = ["山", "川", "海"]
        with S.Session("accessibility") as session:
            program = session.launch()
            wizard = Wizard(program)
            tab_order = {
                1: [NEXT, JOURNAL_BUTTON],
                2: [BACK, NEXT, NUMBER_LOTS, SPINNER],
                3: [BACK, NEXT] + [lot_field_name(i) for i in range(len(lots))],
                4: [BACK, NEXT, NUMBER_FALLS, SPINNER],
                5: [BACK, FINISH, QUESTION],
            }
            for page in range(1, 6):
                window = wizard.wait_page(page)
                session.shot(f"wizard-page{page}")
                self.check_window(window, PAGE_TITLES[page - 1])
                instruction = S.find(window, role="label")
                self.assertEqual(instruction.get_name(), PAGE_MESSAGES[page - 1])
                self.check_tab_cycle(session, window, tab_order[page])
                if page == 2:
                    wizard.set_number(str(len(lots)))
                elif page == 3:
                    wizard.write_lots(lots)
                if page < 5:
                    wizard.next(page + 1)
            session.press(wizard.button(FINISH))
            program.wait_gone("the wizard", starts="神籤ウイザード")

            tray = Tray(program)
            main = tray.window()
            tray.activate()
            session.shot("main")
            self.check_window(main, MAIN_TITLE)
            # Each lot picture on the tray tells its lot, in order.
            self.assertEqual(tray.lots(), lots)
            pictures = S.find_all(main, role="image")[1:]
            self.assertEqual([p.get_description() for p in pictures], lots)
            self.assertEqual(tray.button(AUTO).get_description() != "", True,
                             "the auto button says what it switches")
            # Play starts with the focus on "＜".
            self.assertEqual(focused_name(main), ROCK_LEFT)
            self.check_tab_cycle(session, main, [ROCK_LEFT, ROCK_RIGHT, AUTO])

            # The menu as a screen reader lists it, hidden items included.
            items = [node.get_name() for node in S.find_all(main, role="menu item", visible=False)]
            self.assertEqual(items, [MENU_START, MENU_WIZARD, MENU_SAME_LOTS, MENU_WITHOUT_ANSWER,
                                     MENU_JOURNAL, MENU_EXIT, "ヘルプ(H)", "ヘルプの表示(H)",
                                     ABOUT_TITLE])

            session.press(tray.menu(ABOUT_TITLE))
            about = program.wait_window("the about window", name=ABOUT_TITLE)
            session.shot("about")
            self.check_window(about, ABOUT_TITLE)
            texts = [node.get_name() for node in S.find_all(about, role="label")]
            self.assertIn("ソラリム", texts)
            self.assertIn("ver " + os.environ["SOLARIM_VERSION"], texts)
            session.press(S.find(about, role="push button", name="OK"))
            program.wait_gone("the about window", name=ABOUT_TITLE)


def utf16(text, start, end):
    """The text between two offsets as Qt counts them, in UTF-16 units."""
    return text.encode("utf-16-le")[2 * start:2 * end].decode("utf-16-le", errors="replace")


class TextQueries(unittest.TestCase):
    """What a screen reader asks of a one-line field, over the bus: every
    boundary, at, before and after every offset, in the number entry, the lot
    fields and the help's find field. Each query comes back with a piece of
    the field's text, and the program goes on answering."""

    def ask_everything(self, session, field):
        from gi.repository import Atspi, GLib
        name = field.get_name()
        iface = field.get_text_iface()
        count = iface.get_character_count()
        text = S.text(field)
        asked = 0
        for boundary in (Atspi.TextBoundaryType.CHAR, Atspi.TextBoundaryType.WORD_START,
                         Atspi.TextBoundaryType.WORD_END, Atspi.TextBoundaryType.SENTENCE_START,
                         Atspi.TextBoundaryType.SENTENCE_END, Atspi.TextBoundaryType.LINE_START,
                         Atspi.TextBoundaryType.LINE_END):
            for offset in range(count + 1):
                where = f"{name} 「{text}」 {boundary.value_nick} at {offset}"
                for query in (iface.get_text_at_offset, iface.get_text_before_offset,
                              iface.get_text_after_offset):
                    try:
                        piece = query(offset, boundary)
                    except GLib.GError as error:
                        self.fail(f"{where}: no answer to {query.__name__}, the program hangs"
                                  f" ({error.message})")
                    asked += 1
                    self.assertEqual(piece.content, utf16(text, piece.start_offset,
                                                          piece.end_offset), where)
                at = iface.get_text_at_offset(offset, boundary)
                if offset < count:
                    self.assertLessEqual(at.start_offset, offset, where)
                    self.assertLess(offset, at.end_offset, where)
        session.log(f"{name} 「{text}」: {asked} queries answered")

    def test_every_field(self):
        lots = ["大吉", "aka", "おみくじ、大吉です。", "😀 x", "ab  cd. Ef", "ビープ音"]
        with S.Session("text_queries") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            wizard.next(2)
            self.ask_everything(session, wizard.number())
            wizard.set_number(str(len(lots)))
            self.ask_everything(session, wizard.number())
            wizard.next(3)
            for field in wizard.write_lots(lots):
                self.ask_everything(session, field)
            session.shot("lots")
            wizard.next(4)
            wizard.next(5)
            session.press(wizard.button(FINISH))
            program.wait_gone("the wizard", starts="神籤ウイザード")

            tray = Tray(program)
            tray.activate()
            session.keys("F1")
            help = Help(program)
            help.wait_open()
            field = help.find_field()
            for sought in ("盆を揺ｚ ＴＡＢ キー", "大吉", "aka"):
                S.set_text(field, sought)
                session.wait_until(f"the find field to read {sought}",
                                   lambda: S.text(field) == sought)
                self.ask_everything(session, field)
            session.shot("help")
            # Still answering, and still taking keys.
            session.keys("Escape")
            program.wait_gone("the help window", name="ソラリムのヘルプ")
            self.assertEqual(tray.window().get_name(), MAIN_TITLE)


if __name__ == "__main__":
    S.run(__name__)
