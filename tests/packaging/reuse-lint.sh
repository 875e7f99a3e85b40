#!/bin/sh

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# reuse-lint.sh <reuse> <source folder> [<git>]: the REUSE check of the
# project's own files. In a git checkout they are the files git tracks; in an
# unpacked release, every file but those of build folders (any folder holding
# a CMakeCache.txt) and of a distribution's debian/ and .pc/ folders. They are
# copied to a folder outside any git work tree first, where reuse checks
# every file it finds.
set -eu
reuse=$1
source=$2
git=${3:-git}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
list=$work/files
if [ -e "$source/.git" ]; then
  "$git" -C "$source" ls-files -z >"$list"
else
  (cd "$source" && find . \
    \( -path ./debian -o -path ./.pc -o -name __pycache__ \
       -o \( -type d -exec test -e '{}/CMakeCache.txt' ';' \) \) -prune \
    -o -type f -print0) >"$list"
fi
[ -s "$list" ] || { echo "no file to check in $source"; exit 1; }
tar -C "$source" --no-recursion --null --files-from="$list" -cf "$work/files.tar"
tar -C "$work/tree" -xf "$work/files.tar"
echo "$(tr -cd '\0' <"$list" | wc -c) files of $source"
"$reuse" --root "$work/tree" lint
