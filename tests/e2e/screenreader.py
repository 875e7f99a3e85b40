# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A real screen reader on a test's desktop: Orca, speaking through a
speech-dispatcher of the test's own.

What Orca hands over for speech is read from speech-dispatcher's protocol
log: every SPEAK (and CHAR) a client sends, with the time the server took
it. That is what Orca queues, before any synthesiser or sound card, so the
test reads the same words a user would hear. espeak-ng does synthesise them,
into ALSA's null device.
"""

import collections
import html
import os
import re
import signal
import subprocess
import time

import session as S

# Orca's "where am I" in the desktop key layout.
WHERE_AM_I = "KP_Enter"
# Orca logs every event it takes; this long without a line, it has stalled.
STALLED = 15

Utterance = collections.namedtuple("Utterance", "time text")

_SPEECHD_CONF = """\
LogLevel 3
LogDir "{logs}"
CustomLogFile "protocol" "{protocol}"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""

_ENTRY = re.compile(
    r"\[(?P<stamp>[^\]]*) : (?P<usec>\d+)\] speechd: +(?P<fd>\d+):"
    r"(?:DATA:\|(?P<data>.*?)\n\| \(\d+\)\n|REPLY:\|.*?\n\|\n)", re.S)
_TAG = re.compile(r"<[^>]*>")


def _when(stamp, usec):
    return time.mktime(time.strptime(stamp, "%a %b %d %H:%M:%S %Y")) + int(usec) / 1e6


def _plain(ssml):
    """The words of an SSML message, as they are spoken."""
    return html.unescape(_TAG.sub("", ssml))


class SpeechLog:
    """The messages clients have queued with the speech server, in order."""

    def __init__(self, path):
        self.path = path
        self._read = 0
        self._buffer = ""
        self._open = {}
        self.utterances = []

    def _message(self, stamp, lines):
        # SSIP doubles a leading full stop.
        text = "\n".join(line[1:] if line.startswith("..") else line for line in lines)
        self.utterances.append(Utterance(stamp, _plain(text)))

    def refresh(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self._read)
                chunk = f.read()
        except FileNotFoundError:
            return self.utterances
        self._read += len(chunk)
        self._buffer += chunk.decode("utf-8", errors="replace")
        consumed = 0
        for entry in _ENTRY.finditer(self._buffer):
            if entry.start() != consumed:
                break
            consumed = entry.end()
            data = entry.group("data")
            if data is None:
                continue
            fd = entry.group("fd")
            lines = data.replace("\r", "").split("\n")
            if fd in self._open:
                stamp, body = self._open[fd]
                body.extend(lines)
                if body and body[-1] == ".":
                    del self._open[fd]
                    self._message(stamp, body[:-1])
                continue
            command = lines[0]
            stamp = _when(entry.group("stamp"), entry.group("usec"))
            if command == "SPEAK":
                self._open[fd] = (stamp, [])
            elif command.startswith("CHAR "):
                self._message(stamp, [command[5:]])
        self._buffer = self._buffer[consumed:]
        return self.utterances

    def texts(self, since=0):
        return [u.text for u in self.refresh()[since:]]

    def mark(self):
        """A place in the log: what is queued from now on comes after it."""
        return len(self.refresh())


class ScreenReader:
    """Orca and its speech server, started for one session as its user."""

    def __init__(self, session):
        self.session = session
        work = os.path.join(session.work, "screenreader")
        conf = os.path.join(work, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        self.protocol = os.path.join(work, "speech-protocol.log")
        with open("/etc/speech-dispatcher/modules/espeak-ng.conf") as f:
            module = f.read()
        with open(os.path.join(conf, "modules", "espeak-ng.conf"), "w") as f:
            f.write(module)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(_SPEECHD_CONF.format(logs=work, protocol=self.protocol))
        socket = os.path.join(session.runtime, "speechd.sock")
        speechd = session._spawn(
            [os.environ.get("SOLARIM_SPEECHD", "speech-dispatcher"), "--run-single",
             "--timeout", "0", "--communication-method", "unix_socket",
             "--socket-path", socket, "--config-dir", conf, "--log-dir", work],
            "speech-dispatcher.log")
        session.wait_until("speech-dispatcher's socket", lambda: self._alive(
            speechd, "speech-dispatcher") and os.path.exists(socket), shot=False)

        # Orca of this user is one at a time: it refuses to start beside another.
        others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                capture_output=True, text=True).stdout.split()
        if others:
            raise AssertionError(f"another Orca of this user runs already ({', '.join(others)});"
                                 " Orca starts only one per user")
        home = os.path.join(work, "home")
        env = dict(session.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   SPEECHD_ADDRESS="unix_socket:" + socket,
                   # No desktop's settings service: Orca keeps its own file.
                   GSETTINGS_BACKEND="memory",
                   # Where Orca stalls, an abort prints where it stands.
                   PYTHONFAULTHANDLER="1")
        self.speech = SpeechLog(self.protocol)
        started = time.monotonic()
        self.debug_log = os.path.join(work, "orca-debug.log")
        self.orca = session._spawn(
            # No braille display here: left on, Orca tries BrlAPI again at each
            # refresh, and libbrlapi now and then aborts the whole of Orca.
            [os.environ.get("SOLARIM_ORCA", "orca"), "--disable", "braille,braille-monitor",
             "--debug-file", self.debug_log],
            "orca.log", env=env)
        # Orca's first words say it is on, once it listens for events.
        session.wait_until("Orca to speak", lambda: self._alive(self.orca, "Orca")
                           and self.speech.texts(), shot=False)
        self.start_up = time.monotonic() - started
        session.log(f"Orca on after {self.start_up:.2f} s: {self.speech.texts()[0]!r}")

    def _alive(self, process, name):
        if process.poll() is not None:
            raise AssertionError(f"{name} ended with {process.returncode}")
        return True

    def mark(self):
        return self.speech.mark()

    def texts(self, since=0):
        return self.speech.texts(since)

    def wait_spoken(self, what, condition, since, timeout=None):
        """The first message after since whose text meets condition."""
        def spoken():
            self._alive(self.orca, "Orca")
            for utterance in self.speech.refresh()[since:]:
                if condition(utterance.text):
                    return utterance
            return None
        try:
            return self.session.wait_until(f"Orca to speak {what}", spoken, timeout)
        except S.TimedOut as failed:
            heard = "\n  ".join(repr(t) for t in self.texts(since)) or "(nothing)"
            raise S.TimedOut(f"{failed}; Orca spoke since:\n  {heard}{self._stalled()}") from None

    def _stalled(self):
        """Says so when Orca has done nothing for a while, and makes it print
        where it stands (its Python stacks, in orca.log)."""
        try:
            idle = time.time() - os.path.getmtime(self.debug_log)
        except OSError:
            return ""
        if idle < STALLED or self.orca.poll() is not None:
            return ""
        self.orca.send_signal(signal.SIGABRT)
        try:
            self.orca.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        return (f"\nOrca's debug log unchanged for {idle:.0f} s (stalled, or idle): its "
                "Python stacks are in orca.log")

    def where_am_i(self):
        self.session.keys(WHERE_AM_I)
