# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a user of ソラリム meets, in the words of its screens: the windows,
the wizard's pages and buttons, the tray's buttons and the message boxes.
Each step waits until the program shows its result."""

import session as S

MAIN_TITLE = "ソラリム"
WIZARD = "神籤ウイザード"
PAGE_TITLES = [
    "神籤ウイザード　－ はじめに",
    "神籤ウイザード　－ 籤の数の決定",
    "神籤ウイザード　－ 籤を書く",
    "神籤ウイザード　－ 決定までの回数の指定",
    "神籤ウイザード　－ 完了",
]
PAGE_MESSAGES = [
    "神籤ウイザードにようこそ！！このウイザードでは簡単に神籤を設定することができます。"
    "指示に従い次に進んで下さい。",
    "籤の数を決定します。審議したい事項の数を入力してください。ただし２～１０までの数の間です。",
    "籤に事項を入力してください",
    "籤が盆から何回落ちたら決定か決めてください。",
    "神籤の準備が整いました！！「完了」を押すと神籤が行えます。",
]
# Access keys are spoken without their "&".
BACK = "<<　戻る(B)"
NEXT = "次へ(N)  >>"
FINISH = "完了(F)"
# The number entry, named for the page it is on.
NUMBER_LOTS = "籤の数（２～１０）"
NUMBER_FALLS = "決定までの回数（２～１０）"
SPINNER = "数の増減"
ROCK_LEFT = "盆を左に揺らす"
ROCK_RIGHT = "盆を右に揺らす"
TRAY = "盆"
ANSWER_MARK = "神の答え"
# The chosen lot is named for what it is: the answer, then the lot.
ANSWER_SAID = "神の答え："
AUTO = "自動"
MANUAL = "手動"
# What is said as auto is switched on and off.
AUTO_ON = "自動で揺らしています"
AUTO_OFF = "自動を止めました"
TALLY_TITLE = "神籤"
CAUTION = "注意"
FILL_EVERY_LOT = "籤は全て記入してください！"
MENU_START = "開始(S)"
MENU_WIZARD = "神籤ウイザード...(K)"
MENU_EXIT = "終了(E)"
MENU_SAME_LOTS = "同じ籤でもう一度(A)"
MENU_WITHOUT_ANSWER = "答えを除いてもう一度(R)"
QUESTION = "お伺いの言葉"
MENU_JOURNAL = "伺い帳...(J)"
# Page 1's button to the journal.
JOURNAL_BUTTON = "伺い帳...(J)"


def lot_field_name(i):
    return f"籤 {i + 1}"


def answer_text(lot):
    return f"神の答えは{lot}に決定しました"


# Containers: read through their children, no name needed.
CONTAINER_ROLES = {"filler", "panel", "menu bar", "popup menu", "separator"}


def unnamed(window):
    """Controls and pictures on screen that a screen reader could only call
    by their kind."""
    missing = []
    for node in S.descendants(window):
        if not S.showing(node) or node.get_role_name() in CONTAINER_ROLES:
            continue
        if not node.get_name().strip():
            missing.append(S.describe(node))
    return missing


class Box:
    """A message box on screen."""

    def __init__(self, window):
        self.window = window
        self.title = window.get_name()
        view = S.find(window, role="text")
        if view is not None:
            # A prompt in a text (the tally): the box's description holds it
            # as plain lines, the text shows them.
            self.text = window.get_description()
            self.shown = S.text(view)
        else:
            # The first label is the prompt, its name the plain lines.
            label = S.find(window, role="label")
            self.text = label.get_name() if label else None
            self.shown = self.text
        self.ok = S.find(window, role="push button", name="OK")

    def lines(self):
        return self.text.split("\n")


# A notice reaches a screen reader as a dialog, a warning as an alert.
BOX_ROLES = {TALLY_TITLE: "dialog", CAUTION: "alert"}


def box(program):
    """The message box on screen, if there is one."""
    for window in program.windows():
        if BOX_ROLES.get(window.get_name()) == window.get_role_name():
            return window
    return None


def wait_box(program, what="a message box", timeout=None):
    return Box(program.session.wait_until(what, lambda: box(program), timeout))


def close_box(program, found):
    """Presses OK and waits until this box has gone (another may follow it)."""
    program.session.press(found.ok)

    def gone():
        shown = box(program)
        return shown is None or shown.path != found.window.path

    program.session.wait_until(f"the box {found.title!r} to close", gone)


def tally(found):
    """The lines of a tally box as (lot, count) pairs."""
    assert found.title == TALLY_TITLE, found.title
    assert found.text.endswith("\n"), repr(found.text)
    # The break that ends the last line makes no empty line.
    assert found.shown == found.text[:-1], (found.shown, found.text)
    pairs = []
    for line in found.text[:-1].split("\n"):
        lot, count = line.split("\t")
        pairs.append((lot, int(count)))
    return pairs


class Wizard:
    def __init__(self, program):
        self.program = program
        self.session = program.session

    def window(self):
        return self.program.window(starts=WIZARD)

    def wait_open(self):
        return self.program.wait_window("the wizard", starts=WIZARD)

    def page(self):
        window = self.window()
        if window is None:
            return None
        return PAGE_TITLES.index(window.get_name()) + 1

    def wait_page(self, page):
        self.session.wait_until(f"wizard page {page}", lambda: self.page() == page)
        return self.window()

    def button(self, name):
        return S.find(self.wait_open(), role="push button", name=name)

    def control(self, role, name):
        return S.find(self.wait_open(), role=role, name=name)

    def lot_fields(self):
        window = self.wait_open()
        return [node for node in S.find_all(window, role="text")
                if node.get_name().startswith("籤 ")]

    def number(self):
        window = self.wait_open()
        return S.find(window, role="text", name=NUMBER_LOTS) \
            or S.find(window, role="text", name=NUMBER_FALLS)

    def next(self, to_page):
        self.session.press(self.button(NEXT))
        return self.wait_page(to_page)

    def back(self, to_page):
        self.session.press(self.button(BACK))
        return self.wait_page(to_page)

    def x_window(self):
        """The wizard's window on the X server."""
        window = self.wait_open()
        return self.session.wait_until("the wizard's X window",
                                       lambda: self.program.x_window(window.get_name()))

    def set_number(self, value):
        """Types the number into the entry as a user does: click, select, type."""
        entry = self.number()
        self.session.click(entry)
        self.session.wait_until("the entry to take the focus", lambda: S.focused(entry))
        self.session.keys("ctrl+a", *list(value))
        self.session.wait_until(f"the entry to read {value}", lambda: S.text(entry) == value)

    def write_lots(self, lots):
        fields = self.session.wait_until(
            f"{len(lots)} lot fields", lambda: len(self.lot_fields()) == len(lots)
            and self.lot_fields())
        for field, lot in zip(fields, lots):
            S.set_text(field, lot)
        self.session.wait_until("the lots to be written",
                                lambda: [S.text(f) for f in fields] == list(lots))
        return fields

    def walk(self, lots, decide="2", shot_prefix="wizard", question=None):
        """From page 1 to Finish, with a screenshot of every page; the
        question written on page 5 if there is one."""
        shot = self.session.shot
        self.wait_page(1)
        shot(f"{shot_prefix}-page1")
        self.next(2)
        self.set_number(str(len(lots)))
        shot(f"{shot_prefix}-page2")
        self.next(3)
        self.write_lots(lots)
        shot(f"{shot_prefix}-page3")
        self.next(4)
        entry = self.number()
        self.session.wait_until("the entry to read 2", lambda: S.text(entry) == "2")
        if decide != "2":
            self.set_number(decide)
        shot(f"{shot_prefix}-page4")
        self.next(5)
        if question is not None:
            field = self.control("text", QUESTION)
            S.set_text(field, question)
            self.session.wait_until("the question to be written",
                                    lambda: S.text(field) == question)
        shot(f"{shot_prefix}-page5")
        self.session.press(self.button(FINISH))
        self.program.wait_gone("the wizard", starts=WIZARD)


class Tray:
    """The main window's tray and its buttons."""

    def __init__(self, program):
        self.program = program
        self.session = program.session

    def window(self):
        return self.program.wait_window("the main window", name=MAIN_TITLE, role="frame")

    def button(self, name):
        return S.find(self.window(), role="push button", name=name)

    def activate(self):
        """Clicks the tray, as a user does to bring the window to the front
        (there is no window manager to do it when the wizard closes)."""
        window = self.window()
        self.session.click(S.find(window, role="image"))
        self.session.wait_until("the main window to be active", lambda: S.active(window))

    def lots(self):
        """The texts of the lot pictures on screen, in order."""
        images = S.find_all(self.window(), role="image")
        # The first picture is the tray itself, under all the lots.
        assert images and images[0].get_name() == TRAY, [S.describe(i) for i in images]
        return [image.get_name() for image in images[1:]]

    def marked(self):
        """The lots on screen that a screen reader announces as the answer."""
        images = S.find_all(self.window(), role="image")[1:]
        return [image.get_name()[len(ANSWER_SAID):] for image in images
                if image.get_description() == ANSWER_MARK
                and image.get_name().startswith(ANSWER_SAID)]

    def focused(self):
        """The control of the main window that holds the keyboard focus."""
        found = [node for node in S.descendants(self.window()) if S.focused(node)]
        return found[0] if found else None

    def menu(self, item):
        return S.find(self.window(), role="menu item", name=item, visible=False)


class Falls:
    """The tally boxes of one lottery, each checked against the ones before."""

    def __init__(self, program, lots, decide, shot_prefix=""):
        self.program = program
        self.prefix = shot_prefix
        self.lots = list(lots)
        self.decide = decide
        self.tallies = []

    def counts(self):
        return [count for _, count in self.tallies[-1]] if self.tallies else [0] * len(self.lots)

    def take(self, found, before_close=None):
        """Checks a tally box and closes it, once before_close(box), if given,
        has returned; returns the answer box when this fall decided the
        lottery."""
        session = self.program.session
        assert not found.text.startswith("神の答えは"), \
            f"an answer before any lot reached {self.decide}: {found.text}"
        pairs = tally(found)
        assert not unnamed(found.window), unnamed(found.window)
        assert [lot for lot, _ in pairs] == self.lots, pairs
        counts = [count for _, count in pairs]
        rises = [after - was for after, was in zip(counts, self.counts())]
        # One fall per box: one lot up by one, the rest as they were.
        assert sorted(rises) == [0] * (len(self.lots) - 1) + [1], (self.counts(), counts)
        assert max(counts) <= self.decide, counts
        self.tallies.append(pairs)
        session.log(f"tally {len(self.tallies)}: {counts}")
        session.shot(f"{self.prefix}tally-{len(self.tallies)}")
        if before_close:
            before_close(found)
        close_box(self.program, found)
        if self.decide not in counts:
            return None
        # The answer comes with the fall that reaches the count, right after
        # its tally box.
        answer = wait_box(self.program, "the answer")
        session.shot(f"{self.prefix}answer")
        session.log(f"answer: {answer.text}")
        return answer

    def decided(self):
        """The lot that reached the count."""
        winners = [lot for lot, count in self.tallies[-1] if count == self.decide]
        assert len(winners) == 1, self.tallies[-1]
        return winners[0]

    def play(self, timeout, before_close=None):
        """Closes the boxes as they come until the answer, and returns it."""
        while True:
            answer = self.take(wait_box(self.program, "a fall", timeout), before_close)
            if answer:
                return answer


HELP_TITLE = "ソラリムのヘルプ"
MENU_HELP = "ヘルプの表示(H)"
HELP_FIND = "検索"
HELP_CONTENTS = "目次"
HELP_BODY = "本文"


class Help:
    """The help window: the find field, the contents and the topic's text."""

    def __init__(self, program):
        self.program = program
        self.session = program.session

    def window(self):
        return self.program.window(name=HELP_TITLE)

    def wait_open(self):
        return self.program.wait_window("the help window", name=HELP_TITLE)

    def wait_closed(self):
        self.program.wait_gone("the help window", name=HELP_TITLE)

    def find_field(self):
        return S.find(self.wait_open(), role="text", name=HELP_FIND)

    def listed(self):
        """The titles the contents list shows."""
        contents = S.find(self.wait_open(), role="list", name=HELP_CONTENTS)
        return [item.get_name() for item in S.find_all(contents, role="list item")]

    def topic(self):
        """The title of the topic on show: the text's description names it."""
        body = S.find(self.wait_open(), name=HELP_BODY)
        return body.get_description() if body else None

    def wait_topic(self, what, condition):
        return self.session.wait_until(what, lambda: condition(self.topic()) and self.topic())


JOURNAL_TITLE = "伺い帳"
JOURNAL_TABLE = "伺い帳の籤"
JOURNAL_DETAIL = "選んだ籤の詳細"
JOURNAL_COLUMNS = ["日時", "お伺い", "籤", "答え", "落ちた回数", "備考"]
JOURNAL_ASK_AGAIN = "この籤でもう一度(A)"
JOURNAL_PLAY_BACK = "再現(P)"
JOURNAL_EXPORT = "書き出し...(E)"
JOURNAL_DELETE = "削除(D)"
JOURNAL_CLEAR = "すべて消去(C)"
JOURNAL_RECORD = "記録する(K)"
# The journal's notices are information boxes, which reach a screen reader
# as dialogs; the journal's own window is a window.
BOX_ROLES[JOURNAL_TITLE] = "dialog"


def seed_journal(session, lotteries):
    """Writes lotteries into the journal the program will open, through the
    journal's own recorder (see seedjournal.cpp)."""
    import json
    import os
    import subprocess
    folder = os.path.join(session.data_home, "solarim")
    os.makedirs(folder, exist_ok=True)
    subprocess.run([os.environ["SOLARIM_SEED_JOURNAL"], os.path.join(folder, "journal.sqlite")],
                   input=json.dumps(lotteries).encode(), check=True, timeout=S.WAIT)


class JournalWindow:
    """The journal window: its table of lotteries, the chosen one's detail,
    its buttons."""

    def __init__(self, program):
        self.program = program
        self.session = program.session

    def window(self):
        for window in self.program.windows():
            if window.get_name() == JOURNAL_TITLE and window.get_role_name() != "dialog":
                return window
        return None

    def wait_open(self):
        return self.session.wait_until("the journal window", self.window)

    def wait_closed(self):
        self.session.wait_until("the journal window to close", lambda: self.window() is None)

    def table(self):
        return S.find(self.wait_open(), role="table", name=JOURNAL_TABLE)

    def headers(self):
        table = self.table()
        return [table.get_column_description(c) for c in range(table.get_n_columns())]

    def row_names(self):
        table = self.table()
        return [table.get_row_description(r) for r in range(table.get_n_rows())]

    def cell(self, row, column):
        return self.table().get_accessible_at(row, column).get_name()

    def column(self, name):
        table = self.table()
        c = JOURNAL_COLUMNS.index(name)
        return [self.cell(r, c) for r in range(table.get_n_rows())]

    def detail(self):
        return S.text(S.find(self.wait_open(), role="text", name=JOURNAL_DETAIL))

    def button(self, name):
        return S.find(self.wait_open(), name=name)
