#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program's start-up with a journal of many lotteries against an
empty one: each run with its XDG_DATA_HOME on one of two folders, in pairs
of random order, seen from outside through xwatch (the splash and the
wizard on screen). Writes one JSON file of raw figures and medians."""
import argparse
import json
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from desktop import MAIN, WIZARD, Watched, summary  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--xwatch", required=True)
    p.add_argument("--solarim", required=True)
    p.add_argument("--empty", required=True, help="XDG_DATA_HOME with an empty journal")
    p.add_argument("--large", required=True, help="XDG_DATA_HOME with the large journal")
    p.add_argument("--cpu", type=int)
    p.add_argument("--runs", type=int, default=20)
    p.add_argument("--warmup", type=int, default=2)
    p.add_argument("--out", required=True)
    a = p.parse_args()

    config = tempfile.mkdtemp(prefix="solarim-bench-config-")
    os.environ["XDG_CONFIG_HOME"] = config
    times = {"empty": {"splash": [], "wizard": []}, "large": {"splash": [], "wizard": []}}
    for n in range(a.runs + a.warmup):
        pair = ["empty", "large"]
        random.shuffle(pair)  # neither always runs first
        for which in pair:
            os.environ["XDG_DATA_HOME"] = getattr(a, which)
            w = Watched(a.xwatch, [a.solarim], cpu=a.cpu, until=WIZARD)
            m = w.wait("map", f"^{MAIN}$", timeout=30)
            s = w.wait("draw", f"^{MAIN}$", win=m["win"], timeout=30)
            wz = w.wait("draw", WIZARD, timeout=30)
            w.finish()
            if n >= a.warmup:
                times[which]["splash"].append(s["t"])
                times[which]["wizard"].append(wz["t"] - 600.0)

    result = {"cpu": a.cpu, "runs": a.runs}
    for which in times:
        result[which] = {k: summary(v) for k, v in times[which].items()}
    for k in ("splash", "wizard"):
        result[f"{k}_ratio"] = result["large"][k]["median"] / result["empty"][k]["median"]
    # The large journal was opened as it is: neither set aside nor changed.
    names = os.listdir(os.path.join(a.large, "solarim"))
    result["large_set_aside"] = any(".broken-" in name for name in names)
    with open(a.out, "w") as f:
        json.dump(result, f, indent=1)
    print(json.dumps({k: result[k] for k in ("splash_ratio", "wizard_ratio", "large_set_aside")}))


if __name__ == "__main__":
    main()
