#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds what the measurements need (Release, and a clang build for the
# fuzzer), runs every benchmark against a bare Qt program under a private
# Xvfb, prints a table and writes bench/RESULTS.md.
#
#   bench/run.sh            the full run (about 6 minutes)
#   bench/run.sh --quick    fewer repeats, for trying the script out;
#                           writes build/bench/results/RESULTS.md instead
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"

quick=0
[ "${1:-}" = "--quick" ] && quick=1
command_line="bench/run.sh${1:+ $1}"

BENCH_PACKAGES=(
  libbenchmark-dev libxcb1-dev libxcb-damage0-dev
  clang libclang-rt-dev
  xvfb xauth x11-utils xdotool imagemagick python3 util-linux
)
solarim_install_packages "${SOLARIM_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

root=$SOLARIM_ROOT
build=$root/build/bench
fuzzbuild=$root/build/fuzz
results=$build/results
jobs=${SOLARIM_JOBS:-2}
rm -rf "$results"
mkdir -p "$results"

echo "== building (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSOLARIM_BUILD_BENCH=ON \
  -DSOLARIM_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target solarim bare barerock xwatch cadence boxtime pastetime \
  bench_step bench_help fairness journalopen >/dev/null
cmake -S "$root" -B "$fuzzbuild" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSOLARIM_BUILD_BENCH=ON -DSOLARIM_BUILD_FUZZ=ON -DSOLARIM_BUILD_TESTS=OFF >/dev/null
cmake --build "$fuzzbuild" -j"$jobs" --target fuzz_numbertext >/dev/null

# The X server on one core, the measured programs alone on another.
cores=$(nproc)
if [ "$cores" -ge 3 ]; then xcore=$((cores - 2)); pcore=$((cores - 1))
elif [ "$cores" -eq 2 ]; then xcore=0; pcore=1
else xcore=0; pcore=0
fi

display=
for n in 95 96 97 98 99; do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free display among :95-:99" >&2; exit 1; }
runtime=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
taskset -c "$xcore" Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$results/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  xdpyinfo -display ":$display" >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=":$display" XDG_RUNTIME_DIR=$runtime
chmod 700 "$runtime"
# The program's journal and settings: its own, empty, not the user's.
export XDG_DATA_HOME=$runtime/data XDG_CONFIG_HOME=$runtime/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
# The screen as the server really has it, for the report.
xdpyinfo -display ":$display" >"$results/xdpyinfo.txt"

if [ "$quick" -eq 1 ]; then
  runs=5; idle=3; lotteries=2000; fuzz_seconds=10; intervals=100; boxes=3; help_runs=2
  opens=5; rock_pairs=2; rock_ticks=50
else
  runs=30; idle=10; lotteries=400000; fuzz_seconds=60; intervals=600; boxes=30; help_runs=5
  opens=30; rock_pairs=5; rock_ticks=300
fi
cat /proc/loadavg >"$results/load-before.txt"

echo "== start-up, memory and idle, $runs runs each (programs on core $pcore, X on core $xcore)"
python3 "$root/bench/shell/desktop.py" --xwatch "$build/bench/shell/xwatch" \
  --solarim "$build/shell/solarim" --bare "$build/bench/bare/bare" --cpu "$pcore" \
  --runs "$runs" --idle "$idle" --shots "$results/shots" --out "$results/desktop.json"

echo "== auto-rock cadence, $intervals ticks"
taskset -c "$pcore" "$build/bench/shell/cadence" "$intervals" >"$results/cadence.txt"

echo "== auto-rock against the stand-in, $rock_pairs pairs of $rock_ticks ticks each"
# Each pair runs both, in random order, so that drifting load falls on both.
: >"$results/rock-pairs.tsv"
for pair in $(seq "$rock_pairs"); do
  order="program stand-in"
  [ $((RANDOM % 2)) -eq 0 ] && order="stand-in program"
  for which in $order; do
    if [ "$which" = program ]; then harness=$build/bench/shell/cadence; else harness=$build/bench/bare/barerock; fi
    cpu=$(taskset -c "$pcore" "$harness" "$rock_ticks" | sed -n 's/^cpu_percent=//p')
    printf '%s\t%s\t%s\n' "$pair" "$which" "$cpu" >>"$results/rock-pairs.tsv"
  done
done

echo "== tally and answer boxes, $boxes of each, lots of 10 and 200 characters, beside Qt's own box"
taskset -c "$pcore" "$build/bench/shell/boxtime" "$boxes" 10 200 >"$results/boxtime.tsv"

echo "== pastes into a lot field, $boxes of each size"
taskset -c "$pcore" "$build/bench/shell/pastetime" "$boxes" >"$results/pastetime.tsv"

echo "== rocking step"
taskset -c "$pcore" "$build/bench/tray/bench_step" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$results/step.json" 2>/dev/null

echo "== help"
taskset -c "$pcore" "$build/bench/help/bench_help" --benchmark_repetitions="$help_runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$results/help.json" 2>/dev/null

# Twice the runs for the start-up: the two differ by less than the spread.
echo "== the journal: its window and the start-up, 100,000 lotteries against none"
journals=$build/journals
mkdir -p "$journals/empty/solarim" "$journals/large/solarim"
chmod 700 "$journals/empty/solarim" "$journals/large/solarim"
"$build/bench/shell/journalopen" --fill 0 "$journals/empty/solarim/journal.sqlite"
"$build/bench/shell/journalopen" --fill 100000 "$journals/large/solarim/journal.sqlite"
for size in empty large; do
  taskset -c "$pcore" "$build/bench/shell/journalopen" "$journals/$size/solarim/journal.sqlite" \
    "$opens" >"$results/journalopen-$size.txt"
done
python3 "$root/bench/shell/journalstart.py" --xwatch "$build/bench/shell/xwatch" \
  --solarim "$build/shell/solarim" --empty "$journals/empty" --large "$journals/large" \
  --cpu "$pcore" --runs $((runs * 2)) --out "$results/journalstart-one-core.json"
python3 "$root/bench/shell/journalstart.py" --xwatch "$build/bench/shell/xwatch" \
  --solarim "$build/shell/solarim" --empty "$journals/empty" --large "$journals/large" \
  --runs $((runs * 2)) --out "$results/journalstart.json"

echo "== fairness, $lotteries lotteries per lot count"
taskset -c "$pcore" "$build/bench/tray/fairness" "$lotteries" >"$results/fairness.tsv"

echo "== fuzzing for $fuzz_seconds s"
mkdir -p "$results/fuzz/corpus" "$results/fuzz/findings"
taskset -c "$pcore" "$fuzzbuild/bench/wizard/fuzz_numbertext" -max_total_time="$fuzz_seconds" \
  -print_final_stats=1 -dict="$root/bench/wizard/numbertext.dict" \
  -artifact_prefix="$results/fuzz/findings/" \
  "$results/fuzz/corpus" "$root/bench/wizard/corpus" >"$results/fuzz.log" 2>&1 || true
cat /proc/loadavg >"$results/load-after.txt"

out=$root/bench/RESULTS.md
[ "$quick" -eq 1 ] && out=$results/RESULTS.md
python3 "$root/bench/report.py" --results "$results" --command "$command_line" \
  --cores "$xcore,$pcore" --out "$out"
echo "== written: $out"
