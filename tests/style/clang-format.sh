#!/bin/sh

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# clang-format.sh <clang-format> <source folder> [<git>]: every C++ source,
# as git tracks it (or, in an unpacked release, every one outside a build
# folder), formatted as .clang-format says.
set -eu
format=$1
source=$2
git=${3:-}
cd "$source"
if [ -n "$git" ] && "$git" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$("$git" ls-files '*.cpp' '*.h')
else
  files=$(find . -name CMakeCache.txt -prune -o \( -name '*.cpp' -o -name '*.h' \) -print \
          | while read -r f; do
              d=$(dirname "$f")
              while [ "$d" != . ]; do
                [ -e "$d/CMakeCache.txt" ] && continue 2
                d=$(dirname "$d")
              done
              echo "$f"
            done)
fi
# shellcheck disable=SC2086
"$format" --dry-run -Werror $files
echo "$(echo "$files" | wc -l) files formatted as .clang-format says"
