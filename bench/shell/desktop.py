#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Measures the real program from outside, on a running X server, against
the bare Qt program: start-up to windows on screen, peak memory over a whole
scripted lottery, idle wake-ups and CPU, CPU while auto-rocking.

Windows on screen are seen through xwatch (X map and damage events); input
goes in through xdotool as a user's would; memory, CPU and wake-ups are read
from /proc. Writes one JSON file of raw figures.
"""
import argparse
import json
import os
import queue
import random
import re
import statistics
import subprocess
import threading
import time

WIZARD = "神籤ウイザード"
MAIN = "ソラリム"
BOX = "神籤"

# Places in the wizard and the main window, in pixels from the client area's
# top-left corner (twips / 15).
WIZ_NEXT = (252, 316)
WIZ_FINISH = (372, 316)
WIZ_COUNT = (240, 180)


def wiz_lot(i):
    return (176 if i % 2 == 0 else 328, 76 + 40 * (i // 2))


AUTO_FROM_CLIENT_TOP = (284, 24)
MENU_START = (25, 9)
CLIENT_HEIGHT = 310


class Watched:
    """A program started under xwatch; its window events arrive on a queue."""

    def __init__(self, xwatch, argv, cpu=None, until=None):
        cmd = [xwatch, "--timeout", "900"]
        if cpu is not None:
            cmd += ["--cpu", str(cpu)]
        if until:
            cmd += ["--until", until]
        cmd += ["--"] + argv
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True)
        self.events = queue.Queue()
        self.log = []
        first = self.proc.stdout.readline().split()
        if not first or first[0] != "pid":
            raise RuntimeError("xwatch did not start the program")
        self.pid = int(first[1])
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            self.log.append(line)
            parts = line.split(" ", 6)
            kind = parts[0]
            ev = {"kind": kind, "t": float(parts[1]) if len(parts) > 1 else 0.0}
            if kind == "map":
                ev["win"] = int(parts[2], 16)
                ev["override"] = parts[3] == "1"
                m = re.match(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", parts[4])
                ev["w"], ev["h"], ev["x"], ev["y"] = map(int, m.groups())
                ev["title"] = line.split(" ", 5)[5] if len(parts) > 5 else ""
            elif kind in ("draw", "unmap"):
                ev["win"] = int(parts[2], 16)
                ev["title"] = line.split(" ", 3)[3] if len(parts) > 3 else ""
            elif kind == "exit":
                ev["status"] = int(parts[2])
            self.events.put(ev)
        self.events.put({"kind": "eof", "t": 0.0})

    def wait(self, kind, title=None, win=None, timeout=30.0):
        """The next event of a kind (title as a regular expression)."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"no {kind} {title or ''} within {timeout} s")
            try:
                ev = self.events.get(timeout=left)
            except queue.Empty:
                continue
            if ev["kind"] == "eof":
                raise RuntimeError(f"program gone while waiting for {kind} {title or ''}")
            if ev["kind"] != kind:
                continue
            if title is not None and not re.search(title, ev.get("title", "")):
                continue
            if win is not None and ev.get("win") != win:
                continue
            return ev

    def finish(self, timeout=30.0):
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.terminate()
            self.proc.wait()
        self.reader.join(timeout=5)


def read(path):
    with open(path) as f:
        return f.read()


def snapshot(pid):
    """CPU time (ns, all threads), per-thread switches, memory."""
    threads = {}
    cpu_ns = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            status = read(f"/proc/{pid}/task/{tid}/status")
            run_ns = int(read(f"/proc/{pid}/task/{tid}/schedstat").split()[0])
        except OSError:
            continue
        fields = dict(line.split(":\t", 1) for line in status.splitlines() if ":\t" in line)
        threads[tid] = {
            "name": fields["Name"].strip(),
            "voluntary": int(fields["voluntary_ctxt_switches"]),
            "nonvoluntary": int(fields["nonvoluntary_ctxt_switches"]),
            "run_ns": run_ns,
        }
        cpu_ns += run_ns
    status = read(f"/proc/{pid}/status")
    kb = lambda key: int(re.search(rf"^{key}:\s+(\d+) kB", status, re.M).group(1))
    return {"t": time.monotonic(), "cpu_ns": cpu_ns, "threads": threads,
            "hwm_kb": kb("VmHWM"), "rss_kb": kb("VmRSS")}


def composition(pid):
    """Resident memory now, by what backs it (kB)."""
    parts = {"private": 0, "fonts": 0, "libraries": 0, "shared memory": 0, "program": 0,
             "other": 0}
    exe = os.path.realpath(f"/proc/{pid}/exe")
    where = None
    for line in open(f"/proc/{pid}/smaps"):
        if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
            fields = line.split()
            path = fields[5] if len(fields) > 5 else ""
            if path.startswith("/usr/share/fonts") or path.endswith((".ttf", ".otf", ".ttc")):
                where = "fonts"
            elif path == exe:
                where = "program"
            elif ".so" in path:
                where = "libraries"
            elif path.startswith(("/memfd:", "/SYSV")):
                where = "shared memory"
            elif path in ("", "[heap]", "[stack]") or path.startswith("[anon"):
                where = "private"
            else:
                where = "other"
        elif line.startswith("Rss:"):
            parts[where] += int(line.split()[1])
    return parts


def difference(a, b):
    """Wake-ups per second and CPU share between two snapshots."""
    seconds = b["t"] - a["t"]
    per_thread = {}
    for tid, tb in b["threads"].items():
        ta = a["threads"].get(tid, {"voluntary": 0, "nonvoluntary": 0, "run_ns": 0})
        name = tb["name"]
        entry = per_thread.setdefault(name, {"wakeups": 0, "preempted": 0, "cpu_ns": 0})
        entry["wakeups"] += tb["voluntary"] - ta["voluntary"]
        entry["preempted"] += tb["nonvoluntary"] - ta["nonvoluntary"]
        entry["cpu_ns"] += tb["run_ns"] - ta["run_ns"]
    wakeups = sum(e["wakeups"] for e in per_thread.values())
    return {
        "seconds": seconds,
        "wakeups_per_s": wakeups / seconds,
        "cpu_percent": 100.0 * (b["cpu_ns"] - a["cpu_ns"]) / 1e9 / seconds,
        "threads": {n: {"wakeups_per_s": e["wakeups"] / seconds,
                        "preempted": e["preempted"],
                        "cpu_percent": 100.0 * e["cpu_ns"] / 1e9 / seconds}
                    for n, e in sorted(per_thread.items())},
    }


def sample(pid, seconds):
    a = snapshot(pid)
    time.sleep(seconds)
    return difference(a, snapshot(pid))


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, stdout=subprocess.DEVNULL)


def click(win, x, y):
    xdo("mousemove", "--window", win, x, y, "click", "1")


def title_of(win):
    r = subprocess.run(["xdotool", "getwindowname", str(win)], capture_output=True, text=True)
    return r.stdout.strip()


def wait_title(win, text, timeout=10.0):
    end = time.monotonic() + timeout
    while text not in title_of(win):
        if time.monotonic() > end:
            raise TimeoutError(f"the wizard never showed the page {text!r}")
        time.sleep(0.02)


def shot(shots, name):
    if shots:
        subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")],
                       check=False)


def summary(values):
    v = sorted(values)
    q = statistics.quantiles(v, n=4) if len(v) > 1 else [v[0]] * 3
    return {"n": len(v), "median": statistics.median(v), "q1": q[0], "q3": q[2],
            "min": v[0], "max": v[-1], "mean": statistics.fmean(v),
            "sd": statistics.stdev(v) if len(v) > 1 else 0.0}


def startup(args):
    """Start to first pixels on screen, bare and solarim interleaved."""
    bare, splash, wizard, main_map = [], [], [], []
    splash_mapped = []
    runs = ["bare", "solarim"] * (args.runs + args.warmup)
    pairs = [runs[i:i + 2] for i in range(0, len(runs), 2)]
    for n, pair in enumerate(pairs):
        random.shuffle(pair)  # neither always runs first
        for which in pair:
            if which == "bare":
                w = Watched(args.xwatch, [args.bare], cpu=args.cpu, until="bare")
                ev = w.wait("draw", "^bare$", timeout=30)
                w.finish()
                if n >= args.warmup:
                    bare.append(ev["t"])
            else:
                w = Watched(args.xwatch, [args.solarim], cpu=args.cpu, until=WIZARD)
                m = w.wait("map", f"^{MAIN}$", timeout=30)
                s = w.wait("draw", f"^{MAIN}$", win=m["win"], timeout=30)
                wz = w.wait("draw", WIZARD, timeout=30)
                w.finish()
                if n >= args.warmup:
                    splash_mapped.append(m["t"])
                    splash.append(s["t"])
                    wizard.append(wz["t"])
    return {
        "bare_window_ms": summary(bare),
        "splash_mapped_ms": summary(splash_mapped),
        "splash_ms": summary(splash),
        "wizard_ms": summary(wizard),
        "wizard_minus_600_ms": summary([x - 600.0 for x in wizard]),
        "raw": {"bare": bare, "splash": splash, "wizard": wizard},
    }


def bare_life(args):
    """The bare program's window, its idle and its peak memory."""
    w = Watched(args.xwatch, [args.bare], cpu=args.cpu)
    w.wait("draw", "^bare$", timeout=30)
    time.sleep(args.settle)
    idle = sample(w.pid, args.idle)
    hwm = snapshot(w.pid)["hwm_kb"]
    parts = composition(w.pid)
    w.proc.terminate()
    w.finish()
    return {"idle": idle, "hwm_kb": hwm, "composition_kb": parts}


def lottery(args, lots=("alpha", "beta", "gamma"), decide=2):
    """A whole lottery as a user plays it; memory and idle along the way.
    The lot texts are ASCII: xdotool types other characters by remapping a
    key on the fly, which the program may see late and drop."""
    shots = args.shots
    w = Watched(args.xwatch, [args.solarim], cpu=args.cpu)
    pid = w.pid
    stages = {}
    mapped = w.wait("map", WIZARD, timeout=30)
    wiz = mapped["win"]
    w.wait("draw", WIZARD, win=wiz, timeout=30)
    time.sleep(args.settle)
    stages["wizard_kb"] = snapshot(pid)["hwm_kb"]
    parts = {"wizard": composition(pid)}
    idle_wizard = sample(pid, args.idle)
    shot(shots, "1-wizard")

    click(wiz, *WIZ_NEXT)
    wait_title(wiz, "籤の数の決定")
    click(wiz, *WIZ_COUNT)
    xdo("key", "ctrl+a")
    xdo("type", str(len(lots)))
    click(wiz, *WIZ_NEXT)
    wait_title(wiz, "籤を書く")
    for i, name in enumerate(lots):
        click(wiz, *wiz_lot(i))
        xdo("type", name)
    shot(shots, "2-lots")
    click(wiz, *WIZ_NEXT)
    wait_title(wiz, "決定までの回数")
    if decide != 2:
        click(wiz, *WIZ_COUNT)
        xdo("key", "ctrl+a")
        xdo("type", str(decide))
    click(wiz, *WIZ_NEXT)
    wait_title(wiz, "完了")
    click(wiz, *WIZ_FINISH)
    w.wait("unmap", WIZARD, win=wiz, timeout=10)

    main = int(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{MAIN}$"],
                              capture_output=True, text=True, check=True).stdout.split()[0])
    time.sleep(args.settle)
    stages["tray_kb"] = snapshot(pid)["hwm_kb"]
    idle_tray = sample(pid, args.idle)
    shot(shots, "3-tray")

    height = int(re.search(r"Geometry: \d+x(\d+)", subprocess.run(
        ["xdotool", "getwindowgeometry", str(main)], capture_output=True, text=True).stdout).group(1))
    ax, ay = AUTO_FROM_CLIENT_TOP
    before = snapshot(pid)
    started = time.monotonic()
    click(main, ax, height - CLIENT_HEIGHT + ay)

    # Boxes come one by one: the tally after each fall, then the answer.
    # The answer is one line of text, so its box is lower than a tally's.
    boxes, open_s, tally_height, answered = 0, 0.0, None, False
    while not answered:
        box = w.wait("map", f"^{BOX}$", timeout=300)
        boxes += 1
        if tally_height is None:
            tally_height = box["h"]
            shot(shots, "4-tally")
        answered = box["h"] < tally_height
        if answered:
            after = snapshot(pid)
            auto_seconds = time.monotonic() - started
            shot(shots, "5-answer")
        shown = time.monotonic()
        time.sleep(args.box_wait)
        xdo("key", "Return")
        w.wait("unmap", f"^{BOX}$", win=box["win"], timeout=10)
        open_s += time.monotonic() - shown
    auto = difference(before, after)
    auto["boxes"] = boxes
    auto["box_open_s"] = open_s
    auto["lottery_s"] = auto_seconds

    time.sleep(0.3)
    final = snapshot(pid)
    stages["answer_kb"] = final["hwm_kb"]
    parts["answer"] = composition(pid)
    # The exit command from the menu, opened by the mouse: with no window
    # manager the keyboard focus does not go back to the main window when a
    # box closes.
    click(main, *MENU_START)
    w.wait("map", timeout=10)
    shot(shots, "6-menu")
    xdo("key", "e")
    ev = w.wait("exit", timeout=10)
    w.finish()
    if args.verbose:
        print("\n".join(w.log))
    return {"hwm_kb": final["hwm_kb"], "stages_hwm_kb": stages, "composition_kb": parts, "idle_wizard": idle_wizard,
            "idle_tray": idle_tray, "auto": auto, "exit_status": ev["status"]}


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--xwatch", required=True)
    p.add_argument("--solarim", required=True)
    p.add_argument("--bare", required=True)
    p.add_argument("--cpu", type=int, default=None, help="core for the programs")
    p.add_argument("--runs", type=int, default=30)
    p.add_argument("--warmup", type=int, default=2)
    p.add_argument("--idle", type=float, default=10.0, help="seconds of each idle sample")
    p.add_argument("--settle", type=float, default=1.0)
    p.add_argument("--box-wait", type=float, default=0.3, help="seconds a box stays open")
    p.add_argument("--shots", default=None, help="folder for screenshots")
    p.add_argument("--out", required=True)
    p.add_argument("--verbose", action="store_true")
    p.add_argument("--parts", nargs="+", default=["startup", "bare", "lottery"])
    args = p.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    parts = {"startup": startup, "bare": bare_life, "lottery": lottery}
    result = {name: run(args) for name, run in parts.items() if name in args.parts}
    with open(args.out, "w") as f:
        json.dump(result, f, indent=1, ensure_ascii=False)


if __name__ == "__main__":
    main()
