#!/bin/sh

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# dist.sh <git> <source> <name> <tarball>: the source release, <tarball>,
# holding exactly the files git tracks, as they are in the work tree, under
# the folder <name>/. Owners, order, modes and times are fixed (rw-r--r--,
# or rwxr-xr-x for a program; the last commit's time), so that a commit
# always gives the same tarball, whatever the umask or the time of the
# checkout it is made from.
set -eu
git=$1
source=$2
name=$3
tarball=$4

if [ -z "$git" ] || [ ! -x "$git" ]; then
  echo "dist: needs git (Debian: apt-get install git)" >&2
  exit 1
fi
top=$("$git" -C "$source" rev-parse --show-toplevel 2>/dev/null) || top=
if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$(cd "$source" && pwd -P)" ]; then
  echo "dist: $source is not the top of a git work tree" >&2
  exit 1
fi
if [ -n "$("$git" -C "$source" status --porcelain --untracked-files=no)" ]; then
  echo "dist: warning: changes not yet committed are in the tarball" >&2
fi

list=$tarball.files
"$git" -C "$source" ls-files -z >"$list"
[ -s "$list" ] || { echo "dist: git tracks no file in $source" >&2; exit 1; }
stamp=$("$git" -C "$source" log -1 --format=%ct)
tar -C "$source" --format=gnu --no-recursion --sort=name \
  --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX --mtime="@$stamp" \
  --transform="flags=r;s|^|$name/|" --null --files-from="$list" -cf "$tarball.tar"
gzip -9n <"$tarball.tar" >"$tarball.tmp"
rm -f "$list" "$tarball.tar"
mv "$tarball.tmp" "$tarball"
echo "$tarball"
