# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader hears: the accessibility events the program sends
on the bus, kept in order as they arrive."""


class Heard:
    """One event: its kind, the object it came from and what it carried."""

    def __init__(self, kind, source, detail1, data):
        self.kind = kind
        self.source = source
        self.detail1 = detail1
        self.data = data

    def __repr__(self):
        return f"Heard({self.kind}, {self.source}, {self.detail1}, {self.data!r})"


class Listener:
    """Listens for events of the given kinds ("object:text-caret-moved") from
    one program. Events are taken in while a wait polls (see pump)."""

    def __init__(self, session, program, kinds):
        from gi.repository import Atspi, GLib
        self._Atspi, self._GLib = Atspi, GLib
        self.session = session
        self.pid = program.pid
        self.heard = []
        self._listener = Atspi.EventListener.new(self._take)
        self.kinds = list(kinds)
        for kind in self.kinds:
            self._listener.register(kind)

    def _take(self, event):
        try:
            source = event.source
            if source is None or source.get_process_id() != self.pid:
                return
            name = source.get_name()
            role = source.get_role_name()
        except self._GLib.GError:
            return
        data = event.any_data
        if not isinstance(data, (str, int, float, type(None))):
            data = repr(data)
        self.heard.append(Heard(event.type, (role, name), event.detail1, data))

    def pump(self):
        context = self._GLib.MainContext.default()
        while context.iteration(False):
            pass
        return self.heard

    def close(self):
        for kind in self.kinds:
            self._listener.deregister(kind)

    def clear(self):
        self.pump()
        self.heard = []

    def wait_for(self, what, match):
        """Waits until an event heard matches, and returns it."""
        def found():
            for heard in self.pump():
                if match(heard):
                    return heard
            return None
        return self.session.wait_until(what, found)
