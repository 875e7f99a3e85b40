# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The beeps of the programs on an X server, as the server reports them.

A beep on X is a bell request; the keyboard extension tells every client
that asks of each one (XkbBellNotify), with or without a loudspeaker. The
count is read up to a bell of our own, rung after the thing that beeps: the
server takes requests in order, so once ours has come back, every beep sent
before it has been counted.
"""

import ctypes
import ctypes.util
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
_x11.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
_x11.XkbBell.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

_USE_CORE_KEYBOARD = 0x100
_BELL_NOTIFY = 8
_BELL_NOTIFY_MASK = 1 << _BELL_NOTIFY
_MARK = b"SOLARIM_E2E_BELL_MARK"


class _BellNotify(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("time", ctypes.c_ulong), ("xkb_type", ctypes.c_int),
        ("device", ctypes.c_int), ("percent", ctypes.c_int), ("pitch", ctypes.c_int),
        ("duration", ctypes.c_int), ("bell_class", ctypes.c_int), ("bell_id", ctypes.c_int),
        ("name", ctypes.c_ulong), ("window", ctypes.c_ulong), ("event_only", ctypes.c_int),
    ]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("bell", _BellNotify), ("pad", ctypes.c_long * 24)]


class Bells:
    """Counts the bells rung on a display from the moment it is made."""

    def __init__(self, display_name):
        self._d = _x11.XOpenDisplay(display_name.encode())
        if not self._d:
            raise RuntimeError(f"cannot open display {display_name}")
        opcode, event, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        if not _x11.XkbQueryExtension(self._d, ctypes.byref(opcode), ctypes.byref(event),
                                      ctypes.byref(error), ctypes.byref(major),
                                      ctypes.byref(minor)):
            raise RuntimeError("the X server has no keyboard extension")
        self._event_base = event.value
        self._mark = _x11.XInternAtom(self._d, _MARK, 0)
        _x11.XkbSelectEvents(self._d, _USE_CORE_KEYBOARD, _BELL_NOTIFY_MASK, _BELL_NOTIFY_MASK)
        _x11.XSync(self._d, 0)
        self._rung = 0
        self._marks_sent = 0
        self._marks_seen = 0

    def close(self):
        if self._d:
            _x11.XCloseDisplay(self._d)
            self._d = None

    def _drain(self):
        event = _Event()
        while _x11.XPending(self._d):
            _x11.XNextEvent(self._d, ctypes.byref(event))
            if event.type != self._event_base or event.bell.xkb_type != _BELL_NOTIFY:
                continue
            if event.bell.name == self._mark:
                self._marks_seen += 1
            else:
                self._rung += 1

    def count(self, timeout=60):
        """The bells rung so far, every one sent before this call included."""
        _x11.XkbBell(self._d, 0, 0, self._mark)
        self._marks_sent += 1
        _x11.XSync(self._d, 0)
        deadline = time.monotonic() + timeout
        while True:
            self._drain()
            if self._marks_seen == self._marks_sent:
                return self._rung
            if time.monotonic() > deadline:
                raise AssertionError("the X server did not report our own bell")
            time.sleep(0.02)

    def since(self, start):
        return self.count() - start
