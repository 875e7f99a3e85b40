#!/bin/sh

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# reuse-lint.sh <reuse> <git> <source folder>: the REUSE check of every file,
# skipped (77) where the source is not a git work tree, whose list of files
# reuse needs.
reuse=$1
git=$2
source=$3
top=$("$git" -C "$source" rev-parse --show-toplevel 2>/dev/null) || top=
if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$(cd "$source" && pwd -P)" ]; then
  echo "not the top of a git work tree: $source; skipped"
  exit 77
fi
exec "$reuse" --root "$source" lint
