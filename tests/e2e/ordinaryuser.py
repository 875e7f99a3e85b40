# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs a test as an ordinary user when it is started as root.

Mozc will not serve root, and a screen reader and an input method are a
user's programs anyway. Started as root (as CI runs), the test script makes
the system user `solarim-test` if it is missing and runs itself again as
that user, on copies of the program and of the test scripts in a folder the
user owns (the build may sit where the user cannot read, such as /root). The
screenshots and logs are copied back into the build folder afterwards.
Started as anyone else, the test simply runs as that user.
"""

import ctypes
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

USER = "solarim-test"
_AS_USER = "SOLARIM_E2E_AS_USER"
# What the test takes from CTest, by value; the paths among them are copied.
_PASSED = ("SOLARIM_VERSION", "SOLARIM_E2E_DEADLINE", "SOLARIM_E2E_WAIT", "SOLARIM_XVFB",
           "SOLARIM_XDOTOOL", "SOLARIM_DBUS_DAEMON", "SOLARIM_ATSPI_LAUNCHER", "SOLARIM_ORCA",
           "SOLARIM_SPEECHD", "SOLARIM_FCITX5", "ASAN_OPTIONS", "UBSAN_OPTIONS",
           "LSAN_OPTIONS")


def ensure_user():
    """The user, made once per machine; a test running beside may make it first."""
    deadline = time.monotonic() + 60
    while True:
        try:
            return pwd.getpwnam(USER)
        except KeyError:
            pass
        made = subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                               "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                               "--comment", "ソラリム end-to-end tests", USER],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if made.returncode == 0 or time.monotonic() > deadline:
            return pwd.getpwnam(USER)
        # Another test holds the lock on /etc/passwd, or has just made the user.
        time.sleep(0.5)


def _chown_tree(path, uid, gid):
    os.chown(path, uid, gid)
    for top, dirs, files in os.walk(path):
        for name in dirs + files:
            os.chown(os.path.join(top, name), uid, gid, follow_symlinks=False)


def _stage(user):
    """The program, the scripts and the help's sources, where the user can
    read them, and an output folder the user can write."""
    stage = tempfile.mkdtemp(prefix="solarim-e2e-user-")
    os.chmod(stage, 0o755)
    scripts = os.path.join(stage, "e2e")
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copytree(here, scripts, ignore=shutil.ignore_patterns("__pycache__", "*.pyc"))
    binary = os.path.join(stage, "bin", os.path.basename(os.environ["SOLARIM_BINARY"]))
    os.makedirs(os.path.dirname(binary))
    shutil.copy2(os.environ["SOLARIM_BINARY"], binary)
    seeder = None
    if os.environ.get("SOLARIM_SEED_JOURNAL"):
        seeder = os.path.join(stage, "bin", os.path.basename(os.environ["SOLARIM_SEED_JOURNAL"]))
        shutil.copy2(os.environ["SOLARIM_SEED_JOURNAL"], seeder)
    topics = os.environ.get("SOLARIM_HELP_TOPICS")
    staged_topics = None
    if topics:
        staged_topics = os.path.join(stage, "topics")
        shutil.copytree(topics, staged_topics)
    out = os.path.join(stage, "out")
    home = os.path.join(stage, "home")
    for folder in (out, home):
        os.makedirs(folder)
    _chown_tree(out, user.pw_uid, user.pw_gid)
    _chown_tree(home, user.pw_uid, user.pw_gid)
    return stage, scripts, binary, seeder, staged_topics, out, home


def _copy_back(out, dest):
    for kind in ("shots", "logs"):
        source = os.path.join(out, kind)
        if not os.path.isdir(source):
            continue
        for name in os.listdir(source):
            target = os.path.join(dest, kind, name)
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(os.path.join(source, name), target, symlinks=True,
                            ignore_dangling_symlinks=True)


def run_as_ordinary_user():
    """Returns at once unless this is root; as root, runs the script again as
    the ordinary user and exits with its status."""
    if os.geteuid() != 0:
        if os.environ.get(_AS_USER):
            # Credentials changed on the way here, which clears the death
            # signal the parent set: set it again, so that the test goes
            # with the process CTest started.
            ctypes.CDLL(None).prctl(1, signal.SIGKILL)
        return
    user = ensure_user()
    stage, scripts, binary, seeder, topics, out, home = _stage(user)
    env = {
        "PATH": "/usr/local/bin:/usr/bin:/bin",
        "LANG": "C.UTF-8",
        "HOME": home,
        "USER": USER,
        "LOGNAME": USER,
        "TMPDIR": "/tmp",
        "PYTHONDONTWRITEBYTECODE": "1",
        _AS_USER: "1",
        "SOLARIM_BINARY": binary,
        "SOLARIM_E2E_OUT": out,
    }
    if topics:
        env["SOLARIM_HELP_TOPICS"] = topics
    if seeder:
        env["SOLARIM_SEED_JOURNAL"] = seeder
    for key in _PASSED:
        if key in os.environ:
            env[key] = os.environ[key]
    script = os.path.join(scripts, os.path.basename(sys.argv[0]))
    argv = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--init-groups",
            "--inh-caps=-all", "--", "/usr/bin/python3", script, *sys.argv[1:]]
    print(f"running as {USER}: {' '.join(argv[7:])}", flush=True)
    child = subprocess.Popen(argv, env=env, cwd=stage,
                             preexec_fn=lambda: ctypes.CDLL(None).prctl(1, signal.SIGKILL))

    def forward(signum, frame):
        child.send_signal(signum)

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, forward)
    status = child.wait()
    try:
        _copy_back(out, os.environ["SOLARIM_E2E_OUT"])
        print(f"screenshots and logs copied to {os.environ['SOLARIM_E2E_OUT']}", flush=True)
    finally:
        shutil.rmtree(stage, ignore_errors=True)
    sys.exit(status if status >= 0 else 128 - status)
