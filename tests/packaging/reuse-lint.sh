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
if ! "$git" -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git work tree: $source; skipped"
  exit 77
fi
exec "$reuse" --root "$source" lint
