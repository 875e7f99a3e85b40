# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A real Japanese input method on a test's desktop: fcitx5 with Mozc, with
a profile of its own (the US keyboard first, Mozc second, Ctrl+Space
between them), reached by Qt through fcitx5's own plugin.

Mozc serves no root: the session runs as an ordinary user (ordinaryuser.py).
fcitx5 logs every key it is given and whether the input method took it
("result:1": Mozc composed with it), which is what a test waits on.
"""

import os
import re
import signal
import subprocess
import time

# Ctrl+Space switches between the keyboard and Mozc.
TRIGGER = "ctrl+space"
MOZC = "mozc"
KEYBOARD = "keyboard-us"
FCITX_BUS_NAME = "org.fcitx.Fcitx5"

# Program environment that routes Qt's input to fcitx5.
PROGRAM_ENV = {"QT_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx"}

_PROFILE = """\
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
"""

_CONFIG = """\
[Hotkey/TriggerKeys]
0=Control+space
"""

# The desktop parts of fcitx5 that a bare X server has no use for.
_UNUSED = "wayland,waylandim,kimpanel,notificationitem,ibusfrontend,fcitx4frontend"

_KEY = re.compile(r"KeyEvent: Key\((?P<key>\S+) states=\d+\).* Release:(?P<release>[01])$")
_HANDLED = re.compile(r"KeyEvent handling time: \d+ms result:(?P<result>[01])$")


def _running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


class InputMethod:
    """fcitx5 and Mozc, started for one session as its user."""

    def __init__(self, session):
        self.session = session
        work = os.path.join(session.work, "inputmethod")
        home = os.path.join(work, "home")
        config = os.path.join(home, ".config")
        os.makedirs(os.path.join(config, "fcitx5"))
        with open(os.path.join(config, "fcitx5", "profile"), "w") as f:
            f.write(_PROFILE)
        with open(os.path.join(config, "fcitx5", "config"), "w") as f:
            f.write(_CONFIG)
        self.env = dict(session.env, HOME=home, XDG_CONFIG_HOME=config,
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        GSETTINGS_BACKEND="memory")
        self.log_name = "fcitx5.log"
        self._log = os.path.join(session.work, self.log_name)
        self._read = 0
        self.fcitx = session._spawn(
            [os.environ.get("SOLARIM_FCITX5", "fcitx5"), "-D", "--disable=" + _UNUSED,
             "--verbose", "default=4,key_trace=5"], self.log_name, env=self.env)
        # Asked before fcitx5 holds its name, fcitx5-remote would have the bus
        # start a second fcitx5 of its own (fcitx5 installs a D-Bus service file).
        session.wait_until("fcitx5 on the session bus", lambda: self._alive() and self._on_bus(),
                           shot=False)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _started_here(self):
        """Processes of this input method, fcitx5 and what it started, found
        by their HOME: mozc_server leaves its parent to run as a daemon."""
        marker = ("HOME=" + self.env["HOME"]).encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue
        return found

    def close(self):
        for pid in self._started_here():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and any(_running(p) for p in self._started_here()):
            time.sleep(0.05)
        for pid in self._started_here():
            if _running(pid):
                os.kill(pid, signal.SIGKILL)

    def _alive(self):
        if self.fcitx.poll() is not None:
            raise AssertionError(f"fcitx5 ended with {self.fcitx.returncode}")
        return True

    def _on_bus(self):
        from gi.repository import Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner",
                              GLib.Variant("(s)", (FCITX_BUS_NAME,)), None,
                              Gio.DBusCallFlags.NONE, -1, None)
        return reply.unpack()[0]

    def _remote(self, *args):
        self._alive()
        done = subprocess.run(["fcitx5-remote", *args], env=self.env, capture_output=True,
                              text=True, timeout=30)
        return done.stdout.strip() if done.returncode == 0 else None

    def current(self):
        """The input method of the focused input field."""
        return self._remote("-n")

    def switch(self, to):
        """Ctrl+Space, as a user switches, until the focused field has to."""
        if self.current() != to:
            self.session.keys(TRIGGER)
        self.session.wait_until(f"the input method to be {to}", lambda: self.current() == to)

    def mark(self):
        """A place in fcitx5's log: keys given from now on come after it."""
        with open(self._log, "rb") as f:
            return len(f.read())

    def keys_taken(self, since):
        """(key, composed) for each key press fcitx5 was given since the mark:
        composed when the input method took the key."""
        with open(self._log, "rb") as f:
            f.seek(since)
            text = f.read().decode("utf-8", errors="replace")
        taken = []
        key = None
        for line in text.splitlines():
            pressed = _KEY.search(line)
            if pressed:
                key = pressed["key"] if pressed["release"] == "0" else None
                continue
            handled = _HANDLED.search(line)
            if handled and key is not None:
                taken.append((key, handled["result"] == "1"))
                key = None
        return taken

    def type(self, key, since=None):
        """Presses key and waits until fcitx5 has handled it; returns whether
        the input method took it."""
        since = self.mark() if since is None else since
        self.session.xdotool("key", key)
        name = key.split("+")[-1]

        def handled():
            for pressed, composed in self.keys_taken(since):
                if pressed.split("+")[-1].lower() == name.lower():
                    return (composed,)
            return None

        return self.session.wait_until(f"fcitx5 to handle {key}", handled)[0]
