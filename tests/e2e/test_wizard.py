# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The wizard's refusals, the ways out of it that are not Finish, what a
screen reader hears of its pages, and keys typed ahead."""

import collections
import unittest

import session as S
from solarim import (BACK, CAUTION, FILL_EVERY_LOT, FINISH, MENU_WIZARD, NEXT, NUMBER_FALLS,
                     NUMBER_LOTS, PAGE_MESSAGES, PAGE_TITLES, SPINNER, Tray, Wizard, close_box,
                     unnamed, wait_box)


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
            # Still page 3, every field as it was, and the user taken to the
            # lot that is missing.
            self.assertEqual(wizard.page(), 3)
            self.assertEqual([S.text(f) for f in fields], ["松", "", "竹"])
            # No window manager gives the wizard back its activation: the user
            # clicks its instruction, which takes no focus of its own.
            session.click(S.find(wizard.window(), role="label"))
            session.wait_until("the focus on the empty lot", lambda: S.focused(fields[1]))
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


Heard = collections.namedtuple("Heard", "role name description labels")


class FocusNews:
    """What a screen reader is told of the focus: every focus event, with the
    name, description and labels its object has when the event comes."""

    def __init__(self):
        from gi.repository import Atspi, GLib
        self._context = GLib.MainContext.default()
        self._heard = []
        self._listener = Atspi.EventListener.new(self._on_event)
        self._listener.register("object:state-changed:focused")

    def _on_event(self, event):
        if event.detail1 != 1:
            return
        source = event.source
        try:
            self._heard.append(Heard(source.get_role_name(), source.get_name(),
                                     source.get_description(), self._labels(source)))
        except Exception:  # noqa: BLE001  (an object gone meanwhile)
            pass

    @staticmethod
    def _labels(source):
        """The names of what labels the object: a screen reader speaks them
        with it."""
        from gi.repository import Atspi
        names = []
        for relation in source.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                names += [relation.get_target(i).get_name()
                          for i in range(relation.get_n_targets())]
        return tuple(names)

    def heard(self):
        while self._context.pending():
            self._context.iteration(False)
        return list(self._heard)

    def clear(self):
        self.heard()
        self._heard.clear()


class PagesSpoken(unittest.TestCase):
    """After every step a screen reader is told of the focus on something that
    tells the new page's instruction, while the keyboard's focus stays on the
    button pressed; the number entry says which number it takes."""

    def test_each_page(self):
        lots = ["一", "二"]
        with S.Session("pages_spoken") as session:
            news = FocusNews()
            program = session.launch()
            wizard = Wizard(program)
            window = wizard.wait_page(1)
            self.assertEqual(window.get_description(), PAGE_MESSAGES[0])
            next_button = wizard.button(NEXT)
            session.wait_until("the focus on Next", lambda: S.focused(next_button))
            self.assertEqual(next_button.get_description(), PAGE_MESSAGES[0])

            def step(keys, page, focus):
                news.clear()
                session.keys(*keys)
                window = wizard.wait_page(page)
                message = PAGE_MESSAGES[page - 1]
                told = session.wait_until(
                    f"a screen reader to be told of page {page}",
                    lambda: [h for h in news.heard() if message in (h.name, h.description)])
                session.log(f"page {page}: told of {told[-1].role} {told[-1].name!r}")
                # What is told carries the page's title too.
                title = PAGE_TITLES[page - 1]
                self.assertIn(title, (told[-1].name, told[-1].description) + told[-1].labels,
                              told[-1])
                button = wizard.button(focus)
                session.wait_until(f"the focus on {focus}", lambda: S.focused(button))
                self.assertEqual(button.get_description(), message)
                self.assertEqual(window.get_description(), message)
                entry = {2: NUMBER_LOTS, 4: NUMBER_FALLS}.get(page)
                if entry:
                    self.assertIsNotNone(S.find(window, role="text", name=entry),
                                         f"the entry named {entry} on page {page}")

            # Pressed again and again with the focus where it is, pressed by
            # access key, and with the focus handed on to Finish and back.
            step(["Return"], 2, NEXT)
            step(["Return"], 3, NEXT)
            wizard.write_lots(lots)
            session.shot("page3")
            step(["Return"], 4, NEXT)
            step(["Return"], 5, FINISH)
            step(["alt+b"], 4, BACK)
            step(["Return"], 3, BACK)
            step(["alt+n"], 4, NEXT)
            step(["alt+b"], 3, BACK)
            step(["Return"], 2, BACK)
            step(["Return"], 1, NEXT)
            session.shot("page1-again")


class TypeAhead(unittest.TestCase):
    """Keys typed right after an access key reach the page it leads to."""

    def test_keys_after_an_access_key(self):
        with S.Session("type_ahead") as session:
            program = session.launch()
            wizard = Wizard(program)
            wizard.wait_page(1)
            next_button = wizard.button(NEXT)
            session.wait_until("the focus on Next", lambda: S.focused(next_button))

            def at_once(*keys):
                session.xdotool("key", "--delay", "10", *keys)

            at_once("alt+n", "alt+n")
            wizard.wait_page(3)
            session.wait_until("2 lot fields", lambda: len(wizard.lot_fields()) == 2)
            session.shot("alt-n-twice")
            at_once("alt+b", "alt+b")
            wizard.wait_page(1)
            at_once("alt+n", "Tab", "ctrl+a", "3")
            session.wait_until("the entry to read 3", lambda: S.text(wizard.number()) == "3")
            self.assertEqual(wizard.page(), 2)
            session.shot("count-typed-ahead")
            at_once("alt+n", "Tab")
            wizard.wait_page(3)
            fields = session.wait_until("3 lot fields", lambda: len(wizard.lot_fields()) == 3
                                        and wizard.lot_fields())
            session.wait_until("the focus in the first lot", lambda: S.focused(fields[0]))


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
