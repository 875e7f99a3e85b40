#!/bin/sh

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program's --help, --version and refusals, with no display:
#   commandline.sh <program> <version>
set -u
program=$1
version=$2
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
# A Qt option is not refused but left to Qt, which names the platform it
# cannot load.
"$program" -platform no-such-platform >"$out" 2>"$err"
code=$?
if [ "$code" -eq 0 ] || [ "$code" -eq 2 ] || ! grep -q 'no-such-platform' "$err"; then
  echo "FAIL: -platform no-such-platform: exit $code; Qt should have refused the platform"
  sed 's/^/  stderr: /' "$err"
  failures=$((failures + 1))
fi

echo "command line: $failures failed"
[ "$failures" -eq 0 ]
