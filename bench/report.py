#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Turns the raw figures of one bench/run.sh into a table on the terminal and
a Markdown report (bench/RESULTS.md)."""
import argparse
import datetime
import json
import math
import os
import platform
import re
import subprocess


def sh(*cmd):
    try:
        r = subprocess.run(cmd, capture_output=True, text=True)
        return (r.stdout + r.stderr).strip()
    except OSError:
        return ""


def display(results):
    """The X server's screen as xdpyinfo saw it during the run."""
    try:
        info = open(os.path.join(results, "xdpyinfo.txt")).read()
    except OSError:
        return "?"
    size = re.search(r"dimensions:\s*(\d+)x(\d+) pixels", info)
    depth = re.search(r"depth of root window:\s*(\d+) planes", info)
    return (f"{size.group(1)}×{size.group(2)}" if size else "?") + (f"×{depth.group(1)}" if depth else "")


def machine(cores_used, results):
    cpu = re.search(r"Model name:\s*(.+)", sh("lscpu"))
    mem = re.search(r"MemTotal:\s*(\d+) kB", open("/proc/meminfo").read())
    osr = re.search(r'PRETTY_NAME="([^"]+)"', open("/etc/os-release").read())
    return {
        "CPU": cpu.group(1) if cpu else platform.processor(),
        "Cores": f"{os.cpu_count()} (X server on core {cores_used.split(',')[0]}, "
                 f"measured programs on core {cores_used.split(',')[1]})",
        "Memory": f"{int(mem.group(1)) / 1024 / 1024:.1f} GiB" if mem else "?",
        "OS": f"{osr.group(1) if osr else '?'}, Linux {platform.release()}",
        "Qt": sh("pkg-config", "--modversion", "Qt6Core") or "?",
        "Compilers": f"{sh('g++', '-dumpfullversion')} (g++, Release), "
                     f"clang {sh('clang++', '-dumpversion')} (fuzzer)",
        "X server": f"Xvfb {sh('dpkg-query', '-W', '-f=${Version}', 'xvfb')}, "
                    f"{display(results)}, no window manager",
    }


def keyvalues(path):
    out = {}
    for line in open(path):
        if "=" in line:
            k, v = line.strip().split("=", 1)
            try:
                out[k] = float(v)
            except ValueError:
                out[k] = v
    return out


def fuzz_stats(results):
    log = open(os.path.join(results, "fuzz.log"), errors="replace").read()
    stat = {k: int(v) for k, v in re.findall(r"stat::(\w+):\s+(\d+)", log)}
    findings = sorted(os.listdir(os.path.join(results, "fuzz", "findings")))
    corpus = len(os.listdir(os.path.join(results, "fuzz", "corpus")))
    seconds = re.search(r"Done \d+ runs in (\d+) second", log)
    disagreements = re.findall(r"(UTF-\d+ reading disagrees.*?WholeValue[^\n]*)", log, re.S)
    errors = re.findall(r"==\d+==\s*ERROR: (.*)", log)
    return {"executions": stat.get("number_of_executed_units", 0),
            "per_second": stat.get("average_exec_per_sec", 0),
            "new_units": stat.get("new_units_added", 0),
            "peak_rss_mb": stat.get("peak_rss_mb", 0),
            "seconds": int(seconds.group(1)) if seconds else 0,
            "corpus": corpus, "findings": findings,
            "disagreements": disagreements, "errors": errors}


def fairness(path):
    rows = []
    lines = open(path).read().splitlines()
    for line in lines[1:]:
        f = line.split("\t")
        two = re.match(r"(\d+) \(([\d.]+)%\)", f[7])
        rows.append({"lots": int(f[0]), "lotteries": int(f[1]), "decide": int(f[2]),
                     "chi2": float(f[3]), "p": float(f[4]), "steps": float(f[5]),
                     "falls": int(f[6]), "two": int(two.group(1)), "two_pct": float(two.group(2)),
                     "min": float(f[8]), "max": float(f[9]),
                     "shares": f[10].split() if len(f) > 10 else [],
                     "lost": f[11].split() if len(f) > 11 else [],
                     "off_centre": int(f[12]), "settled": int(f[13]),
                     "lowest": int(f[14]), "highest": int(f[15]), "outside": int(f[16])})
    return rows


def fairness_table(rows):
    out = ["| lots | chi² | p | mean steps | falls | two outside | lowest share | highest share |"
           "\n|---|---|---|---|---|---|---|---|"]
    for f in rows:
        out.append(f"| {f['lots']} | {f['chi2']:.2f} | {f['p']:.3f} | {f['steps']:.1f} | "
                   f"{f['falls']:,} | {f['two']:,} ({f['two_pct']:.2f}%) | {f['min']:.4f} | "
                   f"{f['max']:.4f} |")
    return "\n".join(out)


def gamma_q(a, x):
    """Upper tail of the chi-square distribution with 2a degrees of freedom at 2x."""
    if x <= 0:
        return 1.0
    lg = math.lgamma(a)
    if x < a + 1:
        total = term = 1.0 / a
        n = 1
        while term > total * 1e-15 and n < 1000:
            term *= x / (a + n)
            total += term
            n += 1
        return 1.0 - total * math.exp(-x + a * math.log(x) - lg)
    b, c, d = x + 1 - a, 1e300, 1 / (x + 1 - a)
    h = d
    for i in range(1, 1000):
        an = -i * (i - a)
        b += 2
        d = an * d + b
        d = d if abs(d) > 1e-300 else 1e-300
        c = b + an / c
        c = c if abs(c) > 1e-300 else 1e-300
        d = 1 / d
        h *= d * c
        if abs(d * c - 1) < 1e-15:
            break
    return math.exp(-x + a * math.log(x) - lg) * h


def step(results):
    data = json.load(open(os.path.join(results, "step.json")))
    out = {}
    for b in data["benchmarks"]:
        name, agg = b["run_name"], b.get("aggregate_name", "")
        out.setdefault(name, {})[agg] = b["real_time"]
        out[name]["unit"] = b["time_unit"]
    return out


def benchmarks(path):
    """Google Benchmark's aggregates by benchmark: mean, median, stddev."""
    if not os.path.exists(path):
        return {}
    out = {}
    for b in json.load(open(path))["benchmarks"]:
        name, agg = b["run_name"], b.get("aggregate_name", "")
        out.setdefault(name, {})[agg or "mean"] = b["real_time"]
        out[name]["unit"] = b["time_unit"]
    return out


def boxtime(results):
    """The boxes' times by (box, lot length): lists in the order they were opened."""
    out = {}
    lines = open(os.path.join(results, "boxtime.tsv")).read().splitlines()
    header = None
    for line in lines:
        f = line.split("\t")
        if f[0] == "peak_kb":
            out["peak_kb"] = int(f[1])
            continue
        if f[0] == "box":
            header = f
            continue
        if header is None or len(f) != len(header):
            continue
        row = dict(zip(header, f))
        key = (row["box"], int(row["length"]))
        entry = out.setdefault(key, {"prompt_chars": int(row["prompt_chars"]), "shown": [],
                                     "scroll": [], "gap": [], "closed": []})
        entry["shown"].append(float(row["shown_ms"]))
        entry["scroll"].append(float(row["scroll_ms"]))
        entry["gap"].append(float(row["open_gap_ms"]))
        entry["closed"].append(float(row["closed_ms"]))
    return out


def rock_pairs(results):
    """The paired auto-rock runs: (program, stand-in) CPU percentages, pair by pair."""
    path = os.path.join(results, "rock-pairs.tsv")
    if not os.path.exists(path):
        return []
    runs = {}
    for line in open(path).read().splitlines():
        pair, which, cpu = line.split("\t")
        runs.setdefault(int(pair), {})[which] = float(cpu)
    return [(r["program"], r["stand-in"]) for _, r in sorted(runs.items())
            if "program" in r and "stand-in" in r]


def pastetime(results):
    """The pastes' times by case, in the order they were made."""
    out = {}
    path = os.path.join(results, "pastetime.tsv")
    if not os.path.exists(path):
        return out
    header = None
    for line in open(path).read().splitlines():
        f = line.split("\t")
        if f[0] == "case":
            header = f
            continue
        if header is None or len(f) != len(header):
            continue
        row = dict(zip(header, f))
        entry = out.setdefault(row["case"], {"pasted": int(row["pasted_units"]),
                                             "kept": int(row["kept_units"]), "beeps": [],
                                             "answering": [], "gap": []})
        entry["beeps"].append(int(row["beeps"]))
        entry["answering"].append(float(row["answering_ms"]))
        entry["gap"].append(float(row["gap_ms"]))
    return out


def median(values):
    v = sorted(values)
    n = len(v)
    return (v[n // 2] + v[(n - 1) // 2]) / 2


def journal_opens(path):
    """The journal window's opening times (ms), and the rows it had read."""
    times, rows = [], []
    for line in open(path):
        kind, ms, read = line.split()
        if kind == "open":
            times.append(float(ms))
            rows.append(int(read))
    return times, rows


def part(name):
    """A hand-written part of the report, without its own licence header."""
    text = open(os.path.join(os.path.dirname(__file__), name)).read()
    return re.sub(r"\A<!--.*?-->\s*", "", text, flags=re.S).rstrip() + "\n"


def yes(ok):
    return "yes" if ok else "**no**"


def ms(s):
    return f"{s['median']:.1f} ms (IQR {s['q1']:.1f}–{s['q3']:.1f}, range {s['min']:.1f}–{s['max']:.1f})"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--results", required=True)
    p.add_argument("--command", required=True)
    p.add_argument("--cores", required=True)
    p.add_argument("--out", required=True)
    a = p.parse_args()
    r = a.results

    d = json.load(open(os.path.join(r, "desktop.json")))
    st, bare, lot = d["startup"], d["bare"], d["lottery"]
    cad = keyvalues(os.path.join(r, "cadence.txt"))
    bm = step(r)
    fair = fairness(os.path.join(r, "fairness.tsv"))
    # The same run under the rule before: the lowest-numbered lot off the tray fell.
    fair_before = fairness(os.path.join(os.path.dirname(__file__), "fairness-before.tsv"))
    fz = fuzz_stats(r)
    boxes = boxtime(r)
    pastes = pastetime(r)
    box_peak_kb = boxes.pop("peak_kb", 0)
    help_bm = benchmarks(os.path.join(r, "help.json"))
    opens = {size: journal_opens(os.path.join(r, f"journalopen-{size}.txt"))
             for size in ("empty", "large")}
    starts = {cores: json.load(open(os.path.join(r, f"journalstart{suffix}.json")))
              for cores, suffix in (("one core", "-one-core"), ("any core", ""))}
    load = (open(os.path.join(r, "load-before.txt")).read().split()[:3],
            open(os.path.join(r, "load-after.txt")).read().split()[:3])

    b_ms = st["bare_window_ms"]["median"]
    # Pair by pair: each pair ran the two programs one after the other.
    splash_ratio = median([s / b for s, b in zip(st["raw"]["splash"], st["raw"]["bare"])])
    wizard_ratio = st["wizard_minus_600_ms"]["median"] / b_ms
    mem_ratio = lot["hwm_kb"] / bare["hwm_kb"]
    bare_wake = bare["idle"]["wakeups_per_s"]
    wiz, tray, auto = lot["idle_wizard"], lot["idle_tray"], lot["auto"]
    intervals = int(cad["intervals"])
    drift_total = cad["drift_ms_per_tick"] * intervals

    def mb(kb):
        return f"{kb / 1024:.1f} MiB"

    summary = [
        ("Start to splash on screen (median of the pairs' ratios)",
         f"{st['splash_ms']['median']:.1f} ms", f"{b_ms:.1f} ms", f"{splash_ratio:.2f}×",
         "≤ 1× (no later than bare Qt)", yes(splash_ratio <= 1.0)),
        ("Start to wizard on screen − 600 ms", f"{st['wizard_minus_600_ms']['median']:.1f} ms",
         f"{b_ms:.1f} ms", f"{wizard_ratio:.2f}×", "≤ 1.25×", yes(wizard_ratio <= 1.25)),
        ("Peak resident memory (whole lottery)", mb(lot["hwm_kb"]), mb(bare["hwm_kb"]),
         f"{mem_ratio:.2f}×", "≤ 1.3×", yes(mem_ratio <= 1.3)),
        ("Idle at the wizard: wake-ups / CPU",
         f"{wiz['wakeups_per_s']:.2f}/s, {wiz['cpu_percent']:.3f}%",
         f"{bare_wake:.2f}/s, {bare['idle']['cpu_percent']:.3f}%", "",
         "no wake-ups of its own", yes(wiz["wakeups_per_s"] <= bare_wake + 0.1)),
        ("Idle at the tray: wake-ups / CPU",
         f"{tray['wakeups_per_s']:.2f}/s, {tray['cpu_percent']:.3f}%",
         f"{bare_wake:.2f}/s, {bare['idle']['cpu_percent']:.3f}%", "",
         "no wake-ups of its own", yes(tray["wakeups_per_s"] <= bare_wake + 0.1)),
        ("CPU while auto-rocking, a whole lottery (3 lots, boxes closed as they come)",
         f"{auto['cpu_percent']:.2f}% of one core", "", "", "< 1%", yes(auto["cpu_percent"] < 1)),
        ("CPU while auto-rocking, 10 lots, boxes counted not shown (harness)",
         f"{cad['cpu_percent']:.2f}% of one core", "", "", "< 1%", yes(cad["cpu_percent"] < 1)),
    ]
    rock = rock_pairs(r)
    if rock:
        rock_ratio = median([p / b for p, b in rock])
        summary.append((f"CPU while auto-rocking, 10 lots, boxes counted not shown, against a "
                        f"stand-in moving the same pictures ({len(rock)} pairs)",
                        f"{median([p for p, _ in rock]):.2f}% of one core",
                        f"{median([b for _, b in rock]):.2f}%", f"{rock_ratio:.2f}×", "≤ 1.25×",
                        yes(rock_ratio <= 1.25)))
    summary += [
        (f"Auto-rock cadence, mean of {intervals} intervals",
         f"{cad['mean_ms']:.2f} ms (sd {cad['sd_ms']:.2f})", "", "",
         "within 2% of 100 ms", yes(abs(cad["mean_ms"] - 100) <= 2)),
        (f"Auto-rock drift over {intervals} ticks", f"{drift_total:+.2f} ms "
         f"({cad['drift_ms_per_tick']:+.5f} ms/tick)", "", "", "none",
         yes(abs(drift_total) <= 10)),
    ]
    short_len, long_len = min(k[1] for k in boxes), max(k[1] for k in boxes)
    for kind, name, lots in [("tally", "Tally box on screen after a fall", "10 lots"),
                             ("answer", "Answer box on screen", "a lot")]:
        for length in (long_len, short_len):
            shown = boxes[(kind, length)]["shown"]
            summary.append((f"{name}, {lots} of {length:,} characters ({len(shown)} boxes)",
                            f"{median(shown):.0f} ms, worst {max(shown):.0f} ms", "", "",
                            "≤ 300 ms each", yes(max(shown) <= 300)))
    for length in (short_len, long_len):
        if ("bare", length) not in boxes:
            continue
        own = median(boxes[("tally", length)]["shown"])
        bare_box = median(boxes[("bare", length)]["shown"])
        summary.append((f"Tally box of 10 lots of {length:,} characters against Qt's own box "
                        "with its lines, from a button", f"{own:.1f} ms", f"{bare_box:.1f} ms",
                        f"{own / bare_box:.2f}×", "≤ 1.5×", yes(own <= 1.5 * bare_box)))
    for name, p in pastes.items():
        worst = max(max(p["answering"]), max(p["gap"]))
        summary.append((f"Paste of {name} into a lot field: answering again after "
                        f"({len(p['answering'])} pastes)",
                        f"{median(p['answering']):.0f} ms, worst {worst:.0f} ms", "", "",
                        "≤ 300 ms each", yes(worst <= 300)))
    if box_peak_kb:
        summary.append((f"Peak resident memory with 10 lots of {long_len:,} characters (main "
                        "window, tally and answer boxes)", mb(box_peak_kb), mb(bare["hwm_kb"]),
                        f"{box_peak_kb / bare['hwm_kb']:.2f}×", "reported", ""))
    gap = max(max(b["gap"]) for k, b in boxes.items() if k[0] in ("tally", "answer"))
    fair_chi2 = sum(f["chi2"] for f in fair)
    fair_dof = sum(f["lots"] - 1 for f in fair)
    fair_low = [str(f["lots"]) for f in fair if f["p"] < 0.001]
    large_opens = opens["large"][0]
    summary.append((f"Journal window on screen, 100,000 lotteries ({len(large_opens)} in a row)",
                    f"{median(large_opens):.0f} ms, worst {max(large_opens):.0f} ms", "", "",
                    "< 300 ms", yes(max(large_opens) < 300)))
    for cores, js in starts.items():
        for key, name in (("splash", "splash on screen"),
                          ("wizard", "wizard on screen − 600 ms")):
            ratio = js[f"{key}_ratio"]
            summary.append((f"Start to {name} with a journal of 100,000 lotteries, {cores}",
                            f"{js['large'][key]['median']:.1f} ms",
                            f"{js['empty'][key]['median']:.1f} ms (empty journal)",
                            f"{ratio:.2f}×", "≤ 1.05×", yes(ratio <= 1.05)))
    summary += [
        (f"Fairness: lot counts 2 to 10 with p < 0.001 ({fair[0]['lotteries']:,} lotteries each)",
         ", ".join(fair_low) if fair_low else "none", "", "", "none", yes(not fair_low)),
        (f"Fairness: chi² summed over the lot counts ({fair_dof} degrees of freedom)",
         f"{fair_chi2:.1f}", "", "", f"near {fair_dof} (p ≥ 0.001)",
         yes(gamma_q(fair_dof / 2, fair_chi2 / 2) >= 0.001)),
        ("Longest wait of a 10 ms timer while a box is open", f"{gap:.1f} ms", "", "",
         "≤ 50 ms", yes(gap <= 50)),
        ("Fuzzing: disagreements or errors", f"{len(fz['findings'])} in {fz['executions']:,} runs",
         "", "", "none", yes(not fz["findings"] and not fz["errors"])),
    ]

    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    L = []
    L.append("# Measurements of ソラリム against a bare Qt program\n")
    L.append(f"Measured {now}. Reproduce with `{a.command}` from the top of the source tree "
             "(it installs what it lacks, builds Release into `build/bench` and a clang build "
             "into `build/fuzz`, starts its own Xvfb on a free display :95–:99, and rewrites "
             "this file).\n")
    L.append("| Machine | |\n|---|---|")
    for k, v in machine(a.cores, r).items():
        L.append(f"| {k} | {v} |")
    L.append(f"| Load average | {' '.join(load[0])} before, {' '.join(load[1])} after "
             "(other work on the machine shows in the spreads) |\n")

    L.append("## Summary\n")
    L.append("| Figure | ソラリム | bare Qt | ratio | target | holds |\n|---|---|---|---|---|---|")
    for row in summary:
        L.append("| " + " | ".join(row) + " |")
    L.append("")

    held = [row[0] for row in summary if row[5] == "yes"]
    missed = [row[0] for row in summary if row[5] not in ("yes", "")]
    L.append(f"Targets that hold: {len(held)} of {len(held) + len(missed)}."
             + (" Missed: " + "; ".join(missed) + " (see the notes)." if missed else "") + "\n")
    L.append(part("notes.md"))

    L.append("## Start-up\n")
    n = st["bare_window_ms"]["n"]
    L.append(f"{n} runs of each program, interleaved in pairs of random order after two "
             "warm-up pairs. Times from just before `fork()` to the first pixels of the "
             "window drawn on the X server.\n")
    L.append("| | median (IQR, range) | mean ± sd |\n|---|---|---|")
    for key, name in [("bare_window_ms", "bare Qt: window on screen"),
                      ("splash_mapped_ms", "ソラリム: splash mapped"),
                      ("splash_ms", "ソラリム: splash on screen"),
                      ("wizard_ms", "ソラリム: wizard on screen"),
                      ("wizard_minus_600_ms", "ソラリム: wizard on screen − 600 ms")]:
        s = st[key]
        L.append(f"| {name} | {ms(s)} | {s['mean']:.1f} ± {s['sd']:.1f} ms |")
    L.append("")

    L.append("## Memory\n")
    sk = lot["stages_hwm_kb"]
    L.append(f"Peak resident memory (VmHWM) of ソラリム over a whole scripted lottery: "
             f"{mb(lot['hwm_kb'])}; at the wizard {mb(sk['wizard_kb'])}, at the tray "
             f"{mb(sk['tray_kb'])}, after the answer {mb(sk['answer_kb'])}. The bare program "
             f"over its life showing its window: {mb(bare['hwm_kb'])}.\n")

    cb, cw, ca = bare["composition_kb"], lot["composition_kb"]["wizard"], lot["composition_kb"]["answer"]
    L.append("What the resident memory is made of (Rss from /proc/<pid>/smaps, kB; \"fonts\" are "
             "the font files FreeType maps, \"private\" the heap and anonymous memory):\n")
    L.append("| backed by | bare Qt | ソラリム at the wizard | ソラリム after the answer | "
             "difference at the answer |\n|---|---|---|---|---|")
    for k in cb:
        L.append(f"| {k} | {cb[k]:,} | {cw[k]:,} | {ca[k]:,} | {ca[k] - cb[k]:+,} |")
    L.append(f"| **all** | {sum(cb.values()):,} | {sum(cw.values()):,} | {sum(ca.values()):,} | "
             f"{sum(ca.values()) - sum(cb.values()):+,} |\n")

    L.append("## Idle and auto-rocking, per thread\n")
    L.append("Wake-ups are voluntary context switches (a thread going to sleep and being woken "
             "again), summed over the process's threads; CPU is their run time.\n")
    L.append("| State | seconds | thread | wake-ups/s | CPU % |\n|---|---|---|---|---|")
    for name, s in [("bare Qt, window shown", bare["idle"]), ("ソラリム at the wizard", wiz),
                    ("ソラリム at the tray", tray), ("ソラリム auto-rocking a lottery", auto)]:
        for t, v in s["threads"].items():
            L.append(f"| {name} | {s['seconds']:.1f} | {t} | {v['wakeups_per_s']:.2f} | "
                     f"{v['cpu_percent']:.3f} |")
        L.append(f"| {name} | {s['seconds']:.1f} | **all** | **{s['wakeups_per_s']:.2f}** | "
                 f"**{s['cpu_percent']:.3f}** |")
    L.append(f"\nThe auto-rocked lottery took {auto['lottery_s']:.1f} s from the click on 自動 "
             f"to the answer, with {auto['boxes']} boxes (open {auto['box_open_s']:.1f} s in "
             "all, each closed with Return 0.3 s after it appeared).\n")

    if rock:
        L.append("## Auto-rocking against the stand-in\n")
        L.append("The real `Form1` with ten lots (bench/shell/cadence, boxes counted, not shown) "
                 "and the stand-in that moves the same pictures in plain labels "
                 "(bench/bare/barerock), each for the same number of 100 ms ticks, one after "
                 "the other in each pair, in random order. CPU is the process's (all threads, "
                 "user and system) over the ticks.\n")
        L.append("| pair | ソラリム | stand-in | ratio |\n|---|---|---|---|")
        for n, (p, b) in enumerate(rock, 1):
            L.append(f"| {n} | {p:.3f}% | {b:.3f}% | {p / b:.2f}× |")
        L.append(f"| **median** | **{median([p for p, _ in rock]):.3f}%** | "
                 f"**{median([b for _, b in rock]):.3f}%** | **{rock_ratio:.2f}×** |\n")

    L.append("## Auto-rock cadence\n")
    L.append(f"`{intervals}` intervals between deliveries of `Timer1`'s timer event in the real "
             f"`Form1` on the {cad['platform']} platform: mean {cad['mean_ms']:.3f} ms, sd "
             f"{cad['sd_ms']:.3f} ms, min {cad['min_ms']:.2f}, 1st percentile "
             f"{cad['p01_ms']:.2f}, median {cad['median_ms']:.2f}, 99th percentile "
             f"{cad['p99_ms']:.2f}, max {cad['max_ms']:.2f} ms. The whole run took "
             f"{cad['total_ms']:.1f} ms against {cad['ideal_total_ms']:.0f} ms ideal; the "
             f"least-squares slope of each tick's lateness is {cad['drift_ms_per_tick']:+.5f} "
             f"ms per tick. {int(cad['falls'])} falls happened on the way (counted, not shown).\n")

    L.append("## Box time\n")
    n_boxes = len(next(iter(boxes.values()))["shown"])
    L.append(f"The real tally and answer boxes (`QtDesktop`) over the real `Form1` on the xcb "
             f"platform, {n_boxes} of each, with ten lots of {short_len:,} and of "
             f"{long_len:,} characters side by side. \"On screen\" runs from the call to the end of "
             "the box's first paint; \"to the end\" from asking the box's scroll bar for its end "
             "to the end of that repaint; \"longest wait\" is the longest interval of a 10 ms "
             "timer while the box then stays open for 200 ms.\n")
    L.append(f"| box | characters in the prompt | on screen: median (range) | first, then the "
             f"others' median | to the end | longest wait | closing |\n|---|---|---|---|---|---|---|")
    for kind in ("tally", "answer"):
        for length in (short_len, long_len):
            b = boxes[(kind, length)]
            sh = b["shown"]
            rest = f"{median(sh[1:]):.1f} ms" if len(sh) > 1 else "—"
            lots = "10 lots" if kind == "tally" else "a lot"
            L.append(f"| {kind}, {lots} of {length:,} | {b['prompt_chars']:,} | {median(sh):.1f} ms "
                     f"({min(sh):.1f}–{max(sh):.1f}) | {sh[0]:.1f} ms, {rest} | "
                     f"{median(b['scroll']):.1f} ms | {max(b['gap']):.1f} ms | "
                     f"{median(b['closed']):.1f} ms |")
    for length in (short_len, long_len):
        if ("bare", length) not in boxes:
            continue
        b = boxes[("bare", length)]
        sh = b["shown"]
        rest = f"{median(sh[1:]):.1f} ms" if len(sh) > 1 else "—"
        L.append(f"| Qt's own box, the tally's lines as plain text, 10 lots of {length:,} | "
                 f"{b['prompt_chars']:,} | {median(sh):.1f} ms ({min(sh):.1f}–{max(sh):.1f}) | "
                 f"{sh[0]:.1f} ms, {rest} | {median(b['scroll']):.1f} ms | {max(b['gap']):.1f} ms | "
                 f"{median(b['closed']):.1f} ms |")
    L.append("\nQt's own box opens from a button in a window of its own, as in the bare program "
             "(bench/bare/barebox.h); each tally box and Qt's box after it (or before it, every "
             "other time) make a pair.\n")

    if pastes:
        L.append("## Pastes into a lot field\n")
        L.append("The real wizard on the xcb platform, on its page of lots; the clipboard holds "
                 "the text and Ctrl+V goes to the first lot field. \"Answering\" runs from the "
                 "key to the end of the field's next paint; \"longest wait\" is the longest "
                 "interval of a 10 ms timer over the 300 ms after the key (bench/shell/"
                 "pastetime.cpp).\n")
        L.append("| paste | UTF-16 units pasted | units kept | beeps | answering: median (range) "
                 "| longest wait |\n|---|---|---|---|---|---|")
        for name, p in pastes.items():
            times = p["answering"]
            L.append(f"| {name} | {p['pasted']:,} | {p['kept']:,} | "
                     f"{', '.join(str(b) for b in sorted(set(p['beeps'])))} | "
                     f"{median(times):.1f} ms ({min(times):.1f}–{max(times):.1f}) | "
                     f"{max(p['gap']):.1f} ms |")
        L.append("")

    L.append("## Rocking step (Google Benchmark, 5 repetitions)\n")
    L.append("| Benchmark | mean | median | sd |\n|---|---|---|---|")
    for name, v in bm.items():
        L.append(f"| {name} | {v.get('mean', 0):.1f} {v['unit']} | {v.get('median', 0):.1f} "
                 f"{v['unit']} | {v.get('stddev', 0):.1f} {v['unit']} |")
    L.append("\nOne step with ten lots, through the tray logic alone (the window behind it "
             "records places and drops boxes).\n")

    if help_bm:
        L.append("## Help (Google Benchmark, offscreen platform)\n")
        L.append("| Benchmark | mean | median | sd |\n|---|---|---|---|")
        for name, v in help_bm.items():
            L.append(f"| {name} | {v.get('mean', 0):.1f} {v['unit']} | "
                     f"{v.get('median', 0):.1f} {v['unit']} | {v.get('stddev', 0):.1f} {v['unit']} |")
        L.append("\nbench/help/bench_help.cpp: reading the help's pages, one find over every topic, "
                 "opening the window, and one keystroke in its find field.\n")

    L.append("## The journal\n")
    L.append("The journal window (bench/shell/journalopen.cpp), made and shown as the menu does "
             "it, timed to its table's first paint; the journal already open, as it is long "
             "before any menu. Its table reads the newest lotteries a page at a time as it "
             "scrolls, so it reads the same first page however long the journal.\n")
    L.append("| journal | median | range | rows read |\n|---|---|---|---|")
    for size, name in (("empty", "empty"), ("large", "100,000 lotteries")):
        times, rows = opens[size]
        L.append(f"| {name} | {median(times):.1f} ms | {min(times):.1f}–{max(times):.1f} ms | "
                 f"{max(rows)} |")
    L.append("")
    L.append("The real program's start-up with `XDG_DATA_HOME` on a journal of 100,000 lotteries "
             "(60 MiB) against one on an empty journal (bench/shell/journalstart.py, through "
             "xwatch), in pairs of random order; the journal is opened and checked on a thread "
             "of its own at the lowest priority.\n")
    L.append("| cores | | empty journal | 100,000 lotteries | ratio |\n|---|---|---|---|---|")
    for cores, js in starts.items():
        for key, name in (("splash", "splash on screen"), ("wizard", "wizard on screen − 600 ms")):
            L.append(f"| {cores} | {name} | {ms(js['empty'][key])} | {ms(js['large'][key])} | "
                     f"{js[key + '_ratio']:.2f}× |")
    L.append("")

    L.append("## Fairness\n")
    L.append(f"{fair[0]['lotteries']:,} lotteries per lot count with the real generator, "
             f"decided at {fair[0]['decide']} falls, played as auto-rock plays them, one lottery "
             "after another on one main window (the tray carried over). p is the chi-square test "
             "of equal shares; \"two outside\" counts falls where more than one lot lay off the "
             "tray at once, and then the one farthest out falls.\n")
    L.append(fairness_table(fair))
    L.append(f"\nSummed over the nine lot counts: chi² {fair_chi2:.1f} for {fair_dof} degrees "
             f"of freedom (p {gamma_q(fair_dof / 2, fair_chi2 / 2):.3f}).\n")
    L.append("Each lot's share of the answers, lot 1 first, and the falls that were never "
             "counted because another lot, farther out, fell in the same step and put every "
             "lot back while this one still lay off the tray:\n")
    L.append("| lots | shares by lot | uncounted falls by lot |\n|---|---|---|")
    for f in fair:
        L.append(f"| {f['lots']} | {' '.join(f['shares'])} | {' '.join(f['lost'])} |")
    L.append("")
    before_chi2 = sum(f["chi2"] for f in fair_before)
    L.append("### Before: the lowest number fell\n")
    L.append(f"The same run ({fair_before[0]['lotteries']:,} lotteries per lot count, "
             f"`fairness {fair_before[0]['lotteries']}`) under the rule the program had before "
             "this version: of the lots off the tray at once, the lowest-numbered fell and the "
             "others' falls were lost. Kept in `bench/fairness-before.tsv`, measured once with "
             "that version; the lower the number, the more often it won.\n")
    L.append(fairness_table(fair_before))
    L.append(f"\nSummed over the nine lot counts: chi² {before_chi2:.1f} for {fair_dof} degrees "
             f"of freedom (p {gamma_q(fair_dof / 2, before_chi2 / 2):.2g}).\n")
    L.append("| lots | shares by lot | uncounted falls by lot |\n|---|---|---|")
    for f in fair_before:
        L.append(f"| {f['lots']} | {' '.join(f['shares'])} | {' '.join(f['lost'])} |")
    L.append("")
    L.append("### Where the tray wanders\n")
    L.append("The lotteries of each row are played one after another on one main window, so the "
             "tray carries its place over from each lottery to the next. It goes back to the "
             "middle when a lottery begins only where one step either way would take its "
             "picture past an edge of the window (twips; 50 is one step, 15 one pixel).\n")
    L.append("| lots | began off the middle | began by going back to the middle | offsets reached "
             "| steps with the tray not wholly in the window |\n|---|---|---|---|---|")
    for f in fair:
        n = f["lotteries"]
        L.append(f"| {f['lots']} | {f['off_centre']:,} ({100 * f['off_centre'] / n:.1f}%) | "
                 f"{f['settled']:,} ({100 * f['settled'] / n:.2f}%) | {f['lowest']} to "
                 f"{f['highest']} | {f['outside']:,} |")
    L.append("")

    L.append("## Fuzzing\n")
    L.append(f"`fuzz_numbertext` (libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer) "
             f"ran {fz['seconds']} s: {fz['executions']:,} inputs ({fz['per_second']:,}/s), "
             f"{fz['new_units']} new inputs kept ({fz['corpus']} in the working corpus), peak "
             f"{fz['peak_rss_mb']} MB. Each input is read as UTF-8 and as UTF-16 and both "
             "readings are compared with a slow reference reader in the target. Findings: "
             + (", ".join(fz["findings"]) if fz["findings"] else "none") + ".\n")
    for text in fz["disagreements"]:
        L.append("```\n" + text + "\n```")

    L.append(part("methods.md"))

    with open(a.out, "w") as f:
        f.write("\n".join(L))

    width = max(len(row[0]) for row in summary)
    print(f"{'figure':<{width}}  {'solarim':<28} {'bare':<22} {'ratio':<7} {'target':<22} holds")
    for row in summary:
        print(f"{row[0]:<{width}}  {row[1]:<28} {row[2]:<22} {row[3]:<7} {row[4]:<22} "
              f"{row[5].replace('*', '')}")


if __name__ == "__main__":
    main()
