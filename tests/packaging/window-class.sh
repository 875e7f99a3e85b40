#!/bin/sh

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# window-class.sh <program> <desktop entry>: the program on an X server of
# its own; its first window's WM_CLASS must be the class the desktop entry
# names in StartupWMClass, by which docks and task bars find the launcher of
# a window. Needs XVFB, XDOTOOL and XPROP (the programs) in the environment.
set -u
program=$1
entry=$2
work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
if [ -z "$wanted" ]; then
  echo "FAIL: $entry names no StartupWMClass"
  exit 1
fi

# The server writes its display number once it takes connections.
mkfifo "$work/display"
"$XVFB" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r number <"$work/display" || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"

# Its journal and settings stay in the work folder, not in the user's home.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  "$program" >"$work/program.log" 2>&1 &
program_pid=$!
# Waits until the program maps a window (the splash).
window=$("$XDOTOOL" search --sync --onlyvisible --pid "$program_pid" | head -n 1)
class=$("$XPROP" -id "$window" WM_CLASS)
echo "$class"
# WM_CLASS(STRING) = "<instance>", "<class>"
got=$(printf '%s\n' "$class" | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
if [ "$got" != "$wanted" ]; then
  echo "FAIL: the window's class is '$got', the desktop entry's StartupWMClass '$wanted'"
  exit 1
fi
echo "window class: $got, as the desktop entry says"
