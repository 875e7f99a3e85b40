#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# source-tarball.sh <source> <work folder> <version> <git>
# Makes the source release as the dist target does, checks that it holds
# exactly the files git tracks, then unpacks it and builds the program from
# it alone with the release preset, as a packager would, with a packager's
# flags: they must reach the compiler and the linker after the preset's own.
set -euo pipefail
source=$1
work=$2
version=$3
git=$4
cmake=${CMAKE_COMMAND:-cmake}
name=solarim-$version

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
echo "== dist"
sh "$source/packaging/dist.sh" "$git" "$source" "$name" "$work/$name.tar.gz"
ls -l "$work/$name.tar.gz"

echo "== its files against git's"
tar -tzf "$work/$name.tar.gz" >"$work/listing"
grep -v "^$name/" "$work/listing" | sed 's/^/  outside the folder: /' | grep . && fail "files outside $name/"
sed "s|^$name/||" "$work/listing" | sort >"$work/tarball.files"
"$git" -C "$source" ls-files | sort >"$work/git.files"
if ! diff -u "$work/git.files" "$work/tarball.files" >"$work/files.diff"; then
  cat "$work/files.diff"
  fail "the tarball's files are not the files git tracks"
fi
echo "$(wc -l <"$work/tarball.files") files"

echo "== unpacked, configured with the release preset and a packager's flags"
tar -C "$work" -xzf "$work/$name.tar.gz"
src="$work/$name"
build="$work/build"
env CPPFLAGS=-DSOLARIM_PACKAGER_CPPFLAGS CXXFLAGS=-DSOLARIM_PACKAGER_CXXFLAGS LDFLAGS=-Wl,--as-needed \
  "$cmake" -S "$src" --preset release -B "$build" >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; exit 1; }
compile=$(grep '"command"' "$build/compile_commands.json" | grep 'shell/main\.cpp' || true)
[ -n "$compile" ] || { echo "no compile line of main.cpp"; exit 1; }
echo "$compile"
# in_order <line> <word>...: each word is in the line, after the one before.
in_order() {
  local line=$1 word
  shift
  for word in "$@"; do
    case $line in
      *" $word "*) line=" ${line#*" $word "}" ;;
      *) return 1 ;;
    esac
  done
}
in_order "$compile" -O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection -fcf-protection \
  -DSOLARIM_PACKAGER_CPPFLAGS -DSOLARIM_PACKAGER_CXXFLAGS -fPIE \
  || fail "main.cpp is not compiled with -O2, the hardening and then the packager's flags"
case $compile in *" -O3 "*) fail "main.cpp is compiled with -O3" ;; esac
link=$(cat "$build/shell/CMakeFiles/solarim.dir/link.txt")
echo "$link"
in_order "$link " -Wl,-z,relro,-z,now,-z,ibt,-z,shstk -Wl,--as-needed || fail "the link lacks -z relro, -z now and then the packager's flags"
case "$link " in *" -pie "*) ;; *) fail "the program is not linked as a position-independent executable" ;; esac

echo "== built from the tarball alone"
"$cmake" --build "$build" --target solarim --parallel 4 >"$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/shell/solarim" --version) || fail "--version exited $?"
[ "$out" = "solarim $version" ] || fail "the program built from the tarball says '$out'"
echo "$out"

echo "source tarball: $failures failed"
[ "$failures" -eq 0 ]
