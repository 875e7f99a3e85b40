# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The wizard's refusals and the ways out of it that are not Finish."""

import unittest

import session as S
from solarim import (BACK, CAUTION, FILL_EVERY_LOT, FINISH, MENU_WIZARD, NEXT, SPINNER, Tray, Wizard,
                     close_box, unnamed, wait_box)


class Refusal(unittest.TestCase):
    def test_every_lot_must_be_written(self):
        with S.Session("refusal") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            wizard.next(2)
            wizard.set_number("3")
            wizard.next(3)
            fields = wizard.write_lots(["松", "", "竹"])
            session.press(wizard.button(NEXT))
            found = wait_box(program, "the refusal")
            session.shot("refused")
            self.assertEqual(found.title, CAUTION)
            self.assertEqual(found.text, FILL_EVERY_LOT)
            self.assertTrue(S.focused(found.ok), "OK takes the focus: Enter closes the box")
            self.assertEqual(found.window.get_role_name(), "alert")
            self.assertEqual(unnamed(found.window), [])
            close_box(program, found)
            # Still page 3, every field as it was.
            self.assertEqual(wizard.page(), 3)
            self.assertEqual([S.text(f) for f in fields], ["松", "", "竹"])
            session.shot("page3-kept")
            # A blank is text.
            S.set_text(fields[1], " ")
            wizard.next(4)
            session.shot("page4")


class Escape(unittest.TestCase):
    """Esc does nothing on any page. Each Esc is followed by a key that has
    a visible effect; that it lands on the page expected shows the Esc
    arrived first and changed nothing."""

    def test_escape_does_nothing(self):
        with S.Session("escape") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)

            def escape_then(probe, page):
                title = wizard.window().get_name()
                session.keys("Escape", probe)
                wizard.wait_page(page)
                self.assertTrue(program.alive())
                session.log(f"Esc on 「{title}」, then {probe}: page {page}")

            # Page 1, the focus on Next.
            escape_then("alt+n", 2)
            # Page 2, the focus in the entry.
            session.click(wizard.number())
            session.wait_until("the entry to take the focus", lambda: S.focused(wizard.number()))
            session.shot("page2-after-escape")
            escape_then("alt+n", 3)
            # Page 3, the focus in a lot field.
            fields = wizard.write_lots(["梅", "桜"])
            session.click(fields[0])
            session.wait_until("the lot field to take the focus", lambda: S.focused(fields[0]))
            escape_then("alt+n", 4)
            escape_then("alt+n", 5)
            session.shot("page5-after-escape")
            # Page 5: Back is the probe, so that Esc as Back or Finish would show.
            escape_then("alt+b", 4)
            wizard.back(3)
            self.assertEqual([S.text(f) for f in wizard.lot_fields()], ["梅", "桜"])


class EntryAndFocus(unittest.TestCase):
    """The whole wizard by keyboard: an empty number entry holds its page and
    takes the focus back, and after each step the focus stays on the button
    pressed, so that the next Enter goes on the same way."""

    def test_by_keyboard(self):
        lots = ["甲", "乙", "丙"]
        with S.Session("entry_and_focus") as session:
            program = session.launch()
            wizard = Wizard(program)

            def wait_focus(what, node):
                session.wait_until(f"the focus on {what}", lambda: S.focused(node))

            def refuse_empty_entry(page):
                entry = wizard.number()
                session.click(entry)
                wait_focus("the entry", entry)
                session.keys("ctrl+a", "BackSpace")
                session.wait_until("the entry to be empty", lambda: S.text(entry) == "")
                # Off the entry first, so that its getting the focus back can
                # only be the refusal's doing.
                spinner = wizard.control("scroll bar", SPINNER)
                session.keys("Tab")
                wait_focus("the spinner", spinner)
                session.keys("alt+n")
                wait_focus("the entry again", entry)
                self.assertEqual(wizard.page(), page)
                session.shot(f"page{page}-empty-entry-refused")
                return entry, spinner

            wizard.wait_page(1)
            wait_focus("Next", wizard.button(NEXT))
            session.keys("Return")
            wizard.wait_page(2)

            entry, spinner = refuse_empty_entry(2)
            session.keys(*list(str(len(lots))))
            session.wait_until("the entry to read 3", lambda: S.text(entry) == "3")
            session.keys("alt+n")
            wizard.wait_page(3)
            wait_focus("Next", wizard.button(NEXT))
            session.shot("page3-focus-on-next")
            # Enter now goes on; it used to go back and wipe the lots.
            wizard.write_lots(lots)
            session.keys("Return")
            wizard.wait_page(4)
            wait_focus("Next", wizard.button(NEXT))

            entry, spinner = refuse_empty_entry(4)
            # The spinner by keyboard: its lower arrow's key raises the count.
            session.keys("Tab")
            wait_focus("the spinner", spinner)
            session.keys("Down")
            session.wait_until("the entry to read 3", lambda: S.text(entry) == "3")
            session.shot("page4-spinner-focused")
            session.keys("alt+n")
            wizard.wait_page(5)
            # Next is disabled here: Finish takes the focus.
            wait_focus("Finish", wizard.button(FINISH))

            session.keys("alt+b")
            wizard.wait_page(4)
            wait_focus("Back", wizard.button(BACK))
            session.keys("Return")
            wizard.wait_page(3)
            self.assertEqual([S.text(f) for f in wizard.lot_fields()], lots)
            session.keys("alt+n")
            wizard.wait_page(4)
            session.keys("Return")
            wizard.wait_page(5)
            wait_focus("Finish", wizard.button(FINISH))
            session.shot("page5-focus-on-finish")
            session.keys("Return")
            program.wait_gone("the wizard", starts="神籤ウイザード")
            self.assertEqual(Tray(program).lots(), lots)
            session.shot("ready")


class CloseEndsProgram(unittest.TestCase):
    """The window manager's close request on the wizard ends the program."""

    def close_and_expect_end(self, session, program, wizard):
        xwin = wizard.x_window()
        session.shot("before-close")
        session.x.request_close(xwin.xid)
        self.assertEqual(program.exit_code(), 0)
        session.shot("after-close")

    def test_at_start_up(self):
        with S.Session("close_at_start_up") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            wizard.next(2)
            wizard.next(3)
            self.close_and_expect_end(session, program, wizard)

    def test_from_the_menu(self):
        with S.Session("close_from_menu") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.walk(["甲", "乙"])
            tray = Tray(program)
            session.press(tray.menu(MENU_WIZARD))
            wizard.wait_page(1)
            self.close_and_expect_end(session, program, wizard)


if __name__ == "__main__":
    S.run(__name__)
