#!/bin/sh

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program's --help, --version and refusals, with no display; where
# no window can open, and where no font draws Japanese:
#   commandline.sh <program> <version> <fontconfig file with no fonts>
set -u
program=$1
version=$2
nofonts=$3
failures=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# run <expected exit code> <arguments...>: no display, no platform chosen.
run() {
  expected=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out" 2>"$err"
  code=$?
  if [ "$code" -ne "$expected" ]; then
    echo "FAIL: solarim $*: exit $code, expected $expected"
    sed 's/^/  stderr: /' "$err"
    failures=$((failures + 1))
    return 1
  fi
}
expect() {  # expect <what> <file> <exact text>
  if [ "$(cat "$2")" != "$3" ]; then
    echo "FAIL: $1: got '$(cat "$2")', expected '$3'"
    failures=$((failures + 1))
  fi
}

for option in --version -v; do
  run 0 "$option" && expect "$option" "$out" "solarim $version" && expect "$option stderr" "$err" ""
done
for option in --help -h; do
  if run 0 "$option"; then
    head -n 1 "$out" >"$err.first"
    expect "$option" "$err.first" "Usage: solarim [options]"
    rm -f "$err.first"
  fi
done
if run 2 --bogus; then
  expect "--bogus stdout" "$out" ""
  head -n 2 "$err" >"$out"
  expect "--bogus" "$out" "solarim: Unknown option 'bogus'.
Usage: solarim [options]"
fi
# Where no window can open, one line on standard error and status 1 in
# place of Qt's abort: no display at all, a display that cannot be reached,
# and a platform Qt cannot load (a Qt option, left to Qt, names it).
# no_window <what> <text the line names> <command...>
no_window() {
  what=$1
  names=$2
  shift 2
  "$@" >"$out" 2>"$err"
  code=$?
  if [ "$code" -ne 1 ] || [ "$(wc -l <"$err")" -ne 1 ] || ! grep -q "^solarim: cannot open a window (.*$names" "$err"; then
    echo "FAIL: $what: exit $code, expected 1 and one line naming '$names'"
    sed 's/^/  stderr: /' "$err"
    failures=$((failures + 1))
  fi
  [ -s "$out" ] && { echo "FAIL: $what wrote on standard output"; failures=$((failures + 1)); }
}
no_window "no display" "display" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
no_window "an unreachable display" "no-such-display" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=no-such-display "$program"
no_window "-platform no-such-platform" "no-such-platform" "$program" -platform no-such-platform

# With no font at all the first line of standard error names the packages of
# the faces; the program goes on starting, so it is ended once the line is read.
fifo=$(mktemp -u)
mkfifo "$fifo"
env -u QT_QPA_PLATFORM FONTCONFIG_FILE="$nofonts" "$program" -platform offscreen >/dev/null 2>"$fifo" &
pid=$!
line=
while IFS= read -r l; do
  case $l in solarim:*) line=$l; break ;; esac
done <"$fifo"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -f "$fifo"
case $line in
  *fonts-ipafont-gothic*fonts-ipafont-mincho*) ;;
  *) echo "FAIL: no fonts: the program said '$line', not the packages to install"; failures=$((failures + 1)) ;;
esac

echo "command line: $failures failed"
[ "$failures" -eq 0 ]
