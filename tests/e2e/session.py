# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop for one end-to-end test: an X server, a session bus and
an accessibility bus of its own, the program started on it, and the means a
user (or a screen reader) has to drive it from outside.

Everything the session starts is ended when it closes, also when a test fails
or runs out of time; nothing is shared with other tests or with the machine.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import warnings

import xwindows

# How long one wait may take before the test fails; generous, so that a busy
# machine slows the tests down without failing them.
WAIT = float(os.environ.get("SOLARIM_E2E_WAIT", "60"))
POLL = 0.05

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Should the test itself be killed, what it started goes with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _read_line(fd):
    data = b""
    while not data.endswith(b"\n"):
        chunk = os.read(fd, 256)
        if not chunk:
            break
        data += chunk
    os.close(fd)
    return data.decode().strip()


def _descendants(pid):
    """Processes started by pid, directly or not, deepest first."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            parents.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    found = []

    def walk(p):
        for child in parents.get(p, []):
            walk(child)
            found.append(child)

    walk(pid)
    return found


class TimedOut(AssertionError):
    pass


class Session:
    # The accessibility library binds to the first session's buses for the
    # life of the process.
    _opened = False

    def __init__(self, test_name, screen="1024x768x24", window_manager=False):
        if Session._opened:
            raise RuntimeError("one session per process: run each test on its own")
        Session._opened = True
        self.test_name = test_name
        self.screen = screen
        self.window_manager = window_manager
        self.binary = os.environ["SOLARIM_BINARY"]
        out = os.environ["SOLARIM_E2E_OUT"]
        # Screenshots and the logs of what the session ran stay in the build
        # folder; the sockets go in a short path that is removed afterwards.
        self.shots = os.path.join(out, "shots", test_name)
        self.work = os.path.join(out, "logs", test_name)
        for folder in (self.shots, self.work):
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
        self.runtime = tempfile.mkdtemp(prefix="solarim-e2e-")
        self.data_home = os.path.join(self.work, "data")
        self.config_home = os.path.join(self.work, "config")
        for folder in (self.data_home, self.config_home):
            os.makedirs(folder, mode=0o700)
        self._processes = []
        self._shot_number = 0
        self._launches = 0
        self._started = time.monotonic()
        self.x = None
        self.env = None

    # --- the desktop -------------------------------------------------------

    def __enter__(self):
        try:
            self._start_desktop()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, argv, log, env=None, pass_fds=()):
        with open(os.path.join(self.work, log), "w") as out:
            process = subprocess.Popen(argv, env=env or self.env, pass_fds=pass_fds,
                                       stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        self._processes.append(process)
        return process

    def _start_desktop(self):
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                             "AT_SPI_BUS_ADDRESS", "XAUTHORITY", "SESSION_MANAGER",
                             "QT_QPA_PLATFORM", "QT_ACCESSIBILITY", "NO_AT_BRIDGE")}
        # The accessibility bus puts its socket here: one per test.
        os.chmod(self.runtime, 0o700)
        base["XDG_RUNTIME_DIR"] = self.runtime

        # The X server picks a free display number itself and tells it.
        r, w = os.pipe()
        self._spawn([os.environ.get("SOLARIM_XVFB", "Xvfb"), "-displayfd", str(w),
                     "-screen", "0", self.screen, "-nolisten", "tcp", "-noreset"],
                    "xvfb.log", env=base, pass_fds=(w,))
        os.close(w)
        display = _read_line(r)
        if not display:
            raise RuntimeError("Xvfb did not start: " + self._log("xvfb.log"))
        base["DISPLAY"] = ":" + display

        r, w = os.pipe()
        self._spawn([os.environ.get("SOLARIM_DBUS_DAEMON", "dbus-daemon"), "--session",
                     "--nofork", f"--print-address={w}"], "session-bus.log", env=base,
                    pass_fds=(w,))
        os.close(w)
        address = _read_line(r)
        if not address:
            raise RuntimeError("the session bus did not start: " + self._log("session-bus.log"))
        base["DBUS_SESSION_BUS_ADDRESS"] = address
        self.env = base

        self._spawn([os.environ.get("SOLARIM_ATSPI_LAUNCHER", "/usr/libexec/at-spi-bus-launcher"),
                     "--launch-immediately"], "a11y-bus.log")

        if self.window_manager:
            # Openbox as it comes, its settings and cache kept in the session.
            home = os.path.join(self.work, "window-manager")
            wm_env = dict(base, XDG_CONFIG_HOME=os.path.join(home, "config"),
                          XDG_CACHE_HOME=os.path.join(home, "cache"),
                          XDG_DATA_HOME=os.path.join(home, "data"))
            self._spawn([os.environ.get("SOLARIM_OPENBOX", "openbox"), "--sm-disable"],
                        "window-manager.log", env=wm_env)

        # The accessibility library reads these when it is first imported.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = base[key]
        self.x = xwindows.Display(base["DISPLAY"])
        if self.window_manager:
            name = self.wait_until("the window manager", self.x.window_manager, shot=False)
            self.log(f"window manager {name} on {base['DISPLAY']}")
        self.log(f"desktop on {base['DISPLAY']}")

        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib
        self._Gio, self._GLib = Gio, GLib
        session_bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def a11y_bus_address():
            owner = session_bus.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                Gio.DBusCallFlags.NONE, -1, None)
            if not owner.unpack()[0]:
                return None
            reply = session_bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                          "GetAddress", None, None, Gio.DBusCallFlags.NONE, -1,
                                          None)
            return reply.unpack()[0]

        address = self.wait_until("the accessibility bus", a11y_bus_address, shot=False)
        self._a11y_bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        import pyatspi  # noqa: F401  (sets up the accessibility library)
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.Atspi = Atspi
        # Replies may be slow on a busy machine; a wait's own timeout rules.
        Atspi.set_timeout(20000, 30000)
        self.desktop = Atspi.get_desktop(0)
        # Every read goes to the program: nothing stale from a cache.
        self.desktop.set_cache_mask(Atspi.Cache.NONE)

    def close(self):
        # Our own connection first, while its server is still there.
        if self.x:
            self.x.close()
            self.x = None
        for process in reversed(self._processes):
            self._end(process)
        self._processes.clear()
        shutil.rmtree(self.runtime, ignore_errors=True)
        self.log(f"desktop closed; logs in {self.work}")

    def _end(self, process):
        if process.poll() is not None:
            return
        for pid in _descendants(process.pid) + [process.pid]:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            for pid in _descendants(process.pid) + [process.pid]:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            process.wait(timeout=5)

    def _log(self, name):
        try:
            with open(os.path.join(self.work, name), errors="replace") as f:
                return f.read()[-4000:]
        except OSError:
            return ""

    def log(self, message):
        print(f"[{time.monotonic() - self._started:7.2f}s] {message}", flush=True)

    # --- waiting and looking -----------------------------------------------

    def wait_until(self, what, condition, timeout=None, shot=True):
        """Polls condition until it returns something true, and returns that."""
        deadline = time.monotonic() + (timeout or WAIT)
        while True:
            try:
                value = condition()
            except self._transient_errors():
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                if shot:
                    self.shot("timeout")
                raise TimedOut(f"timed out waiting for {what}")
            time.sleep(POLL)

    def _transient_errors(self):
        # An object that went away between two calls.
        glib = getattr(self, "_GLib", None)
        return (glib.GError,) if glib else ()

    def shot(self, stage):
        self._shot_number += 1
        path = os.path.join(self.shots, f"{self._shot_number:02d}-{stage}.png")
        self.x.grab().save_png(path)
        return path

    def grab(self):
        return self.x.grab()

    def keep(self, screen, stage):
        """Keeps a grab taken earlier as the screenshot of a stage."""
        self._shot_number += 1
        screen.save_png(os.path.join(self.shots, f"{self._shot_number:02d}-{stage}.png"))

    # --- the program -------------------------------------------------------

    def launch(self, **extra_env):
        # The journal and the settings the program keeps stay with the test,
        # in its logs; launched again, the program finds them there.
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   XDG_DATA_HOME=self.data_home, XDG_CONFIG_HOME=self.config_home)
        env.update(extra_env)
        self._launches += 1
        process = self._spawn([self.binary], f"solarim-{self._launches}.log", env=env)
        self.log(f"started {self.binary} as {process.pid}")
        return Program(self, process)

    def press(self, accessible, action="Press"):
        """Sends the action without waiting: one that opens a modal window
        answers only once that window has closed."""
        names = [accessible.get_action_name(i) for i in range(accessible.get_n_actions())]
        if action not in names:
            raise AssertionError(f"{describe(accessible)} has no action {action}: {names}")
        Gio, GLib = self._Gio, self._GLib
        message = Gio.DBusMessage.new_method_call(
            accessible.app.bus_name, accessible.path, "org.a11y.atspi.Action", "DoAction")
        message.set_body(GLib.Variant("(i)", (names.index(action),)))
        message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        self._a11y_bus.send_message(message, Gio.DBusSendMessageFlags.NONE)
        self._a11y_bus.flush_sync(None)

    def xdotool(self, *args):
        subprocess.run([os.environ.get("SOLARIM_XDOTOOL", "xdotool"), *args], env=self.env,
                       check=True, timeout=WAIT)

    def keys(self, *keys):
        self.xdotool("key", "--delay", "50", *keys)

    def click(self, accessible):
        x, y, w, h = extents(accessible)
        self.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1")


class Program:
    """The running program: its process, its windows on the X server and its
    accessible tree."""

    def __init__(self, session, process):
        self.session = session
        self.process = process
        self._app = None

    @property
    def pid(self):
        return self.process.pid

    def app(self):
        """The program's root on the accessibility bus, once it is there."""
        if self._app is None:
            def registered():
                if not self.alive():
                    raise AssertionError(f"the program ended with {self.process.returncode}")
                desktop = self.session.desktop
                for i in range(desktop.get_child_count()):
                    app = desktop.get_child_at_index(i)
                    if app is not None and app.get_process_id() == self.pid:
                        return app
                return None
            self._app = self.session.wait_until("the program on the accessibility bus",
                                                registered)
        return self._app

    def alive(self):
        return self.process.poll() is None

    def exit_code(self, timeout=None):
        self.session.wait_until("the program to end", lambda: not self.alive(), timeout)
        return self.process.returncode

    def journal(self):
        """The program's journal of lotteries, read beside it; None when
        there is none yet."""
        path = os.path.join(self.session.data_home, "solarim", "journal.sqlite")
        return Journal(path) if os.path.exists(path) else None

    def x_windows(self):
        return [w for w in self.session.x.top_levels() if w.pid == self.pid]

    def windows(self):
        """The program's top-level windows that are on screen."""
        if not self.alive():
            raise AssertionError("the program has ended")
        app = self.app()
        found = []
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is not None and showing(window):
                found.append(window)
        return found

    def window(self, name=None, role=None, starts=None):
        for window in self.windows():
            if name is not None and window.get_name() != name:
                continue
            if starts is not None and not window.get_name().startswith(starts):
                continue
            if role is not None and window.get_role_name() != role:
                continue
            return window
        return None

    def wait_window(self, what, **match):
        return self.session.wait_until(what, lambda: self.window(**match))

    def wait_gone(self, what, **match):
        self.session.wait_until(what + " to close", lambda: self.window(**match) is None)

    def managed_windows(self):
        """The program's windows as the window manager holds them, with their frames."""
        return [w for w in self.session.x.managed() if w.pid == self.pid]

    def managed_window(self, name):
        for w in self.managed_windows():
            if w.name == name:
                return w
        return None

    def x_window(self, name):
        for w in self.x_windows():
            if w.name == name:
                return w
        return None


class Journal:
    """The journal's file as another reader sees it: what was committed."""

    def __init__(self, path):
        self.path = path

    def lotteries(self):
        """Every lottery, oldest first, as a dict of its columns with its
        lots in order and its falls as (lot, after press)."""
        import sqlite3
        db = sqlite3.connect(self.path, timeout=10)
        try:
            db.row_factory = sqlite3.Row
            found = []
            for row in db.execute("SELECT * FROM lottery ORDER BY id"):
                lottery = dict(row)
                lottery["lots"] = [r[0] for r in db.execute(
                    "SELECT text FROM lot WHERE lottery = ? ORDER BY position", (row["id"],))]
                lottery["falls"] = [(r[0], r[1]) for r in db.execute(
                    "SELECT lot, after_press FROM fall WHERE lottery = ? ORDER BY seq",
                    (row["id"],))]
                presses = lottery["presses"]
                lottery["presses"] = bytes(presses).decode("ascii") if presses else ""
                found.append(lottery)
            return found
        finally:
            db.close()


# --- reading the accessible tree -----------------------------------------------

def states(accessible):
    return accessible.get_state_set()


def _has(accessible, state_name):
    from gi.repository import Atspi
    return accessible.get_state_set().contains(getattr(Atspi.StateType, state_name))


def showing(accessible):
    return _has(accessible, "SHOWING")


def enabled(accessible):
    return _has(accessible, "ENABLED")


def focused(accessible):
    return _has(accessible, "FOCUSED")


def active(accessible):
    return _has(accessible, "ACTIVE")


def focusable(accessible):
    return _has(accessible, "FOCUSABLE")


def children(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield child


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def find_all(root, role=None, name=None, visible=True):
    found = []
    for node in descendants(root):
        if visible and not showing(node):
            continue
        if role is not None and node.get_role_name() != role:
            continue
        if name is not None and node.get_name() != name:
            continue
        found.append(node)
    return found


def find(root, role=None, name=None, visible=True):
    found = find_all(root, role, name, visible)
    return found[0] if found else None


def text(accessible):
    iface = accessible.get_text_iface()
    return iface.get_text(0, iface.get_character_count()) if iface else None


def set_text(accessible, value):
    editable = accessible.get_editable_text_iface()
    if not editable:
        raise AssertionError(f"{describe(accessible)} cannot be edited")
    if not editable.set_text_contents(value):
        raise AssertionError(f"{describe(accessible)} refused the text {value!r}")


def extents(accessible):
    from gi.repository import Atspi
    r = accessible.get_extents(Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def describe(accessible):
    try:
        return f"{accessible.get_role_name()} {accessible.get_name()!r}"
    except Exception:  # noqa: BLE001  (only for messages)
        return "(gone)"


def run(test_case_module):
    """Runs one module's tests as a script, with a deadline of its own so
    that it always ends its desktop before CTest would kill it."""
    import unittest

    deadline = int(os.environ.get("SOLARIM_E2E_DEADLINE", "0"))

    def out_of_time(signum, frame):
        raise TimedOut(f"the test ran past its deadline of {deadline} s")

    if deadline:
        signal.signal(signal.SIGALRM, out_of_time)
        signal.alarm(deadline)
    signal.signal(signal.SIGTERM, lambda s, f: sys.exit("terminated"))
    # The accessibility bindings warn of their own deprecated names.
    warnings.simplefilter("ignore", DeprecationWarning)
    warnings.simplefilter("ignore", ImportWarning)
    unittest.main(module=test_case_module, verbosity=2, warnings=False)
