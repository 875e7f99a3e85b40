#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# source-tarball.sh <source> <work folder> <version> <git>
# Makes the source release as the dist target does, checks that it holds
# exactly the files git tracks with fixed owners, modes and times, and that
# two checkouts of the commit, one under umask 077 at another time, give
# the same bytes; that CPack's source package (CPACK_SOURCE_CONFIG) leaves
# it alone. Then unpacks it and builds the program from it alone with the
# release preset, as a packager would, with a packager's flags: they must
# reach the compiler and the linker after the preset's own. A NEWS.md whose
# date is not in the calendar stops configuring it.
set -euo pipefail
source=$1
work=$2
version=$3
git=$4
cmake=${CMAKE_COMMAND:-cmake}
cpack=${CPACK_COMMAND:-cpack}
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

echo "== owners, modes and times"
# Each file rw-r--r--, or rwxr-xr-x where git has it executable; root's;
# of the last commit's time.
stamp=$(TZ=UTC date -d "@$("$git" -C "$source" log -1 --format=%ct)" '+%F %T')
"$git" -C "$source" ls-files -s | awk '$1 == "100755" { sub(/^[^\t]*\t/, ""); print }' >"$work/programs"
TZ=UTC tar --numeric-owner --full-time -tvzf "$work/$name.tar.gz" \
  | awk -v name="$name/" -v stamp="$stamp" -v programs="$work/programs" '
      BEGIN { while ((getline line < programs) > 0) program[name line] = 1 }
      {
        path = $0
        for (i = 0; i < 5; i++) sub(/^[^ ]+ +/, "", path)
        mode = path in program ? "-rwxr-xr-x" : "-rw-r--r--"
        if ($1 != mode || $2 != "0/0" || $4 " " $5 != stamp)
          print "  " $1 " " $2 " " $4 " " $5 " " path " (wanted " mode " 0/0 " stamp ")"
      }' >"$work/modes.bad"
if [ -s "$work/modes.bad" ]; then
  head -20 "$work/modes.bad"
  fail "$(wc -l <"$work/modes.bad") files of the tarball have other owners, modes or times"
fi

echo "== the same bytes from another checkout"
# clone_and_dist <folder> <umask> [<touch date>]: the tarball of a fresh
# checkout of the commit.
clone_and_dist() {
  (
    umask "$2"
    "$git" clone -q "$source" "$1"
    [ "$("$git" -C "$1" rev-parse HEAD)" = "$("$git" -C "$source" rev-parse HEAD)" ] \
      || { echo "the clone $1 is not of $source's commit"; exit 1; }
    [ -z "${3:-}" ] || find "$1" -path "$1/.git" -prune -o -exec touch -h -d "$3" {} +
    sh "$source/packaging/dist.sh" "$git" "$1" "$name" "$1.tar.gz" >/dev/null
  )
}
clone_and_dist "$work/clone-022" 022
clone_and_dist "$work/clone-077" 077 "2001-02-03 04:05:06"
sha256sum "$work/clone-022.tar.gz" "$work/clone-077.tar.gz" "$work/$name.tar.gz"
cmp -s "$work/clone-022.tar.gz" "$work/clone-077.tar.gz" \
  || fail "under umask 077, on files of another time, the commit gives another tarball"
if [ -z "$("$git" -C "$source" status --porcelain --untracked-files=no)" ]; then
  cmp -s "$work/clone-022.tar.gz" "$work/$name.tar.gz" || fail "a fresh checkout gives another tarball than $source"
else
  echo "(changes not yet committed in $source: its tarball is not the commit's)"
fi

if [ -n "${CPACK_SOURCE_CONFIG:-}" ]; then
  echo "== CPack's source package beside it"
  before=$(sha256sum <"$work/$name.tar.gz")
  "$cpack" --config "$CPACK_SOURCE_CONFIG" -B "$work" >"$work/cpack-source.log" 2>&1 \
    || { cat "$work/cpack-source.log"; fail "cpack --config CPackSourceConfig.cmake failed"; }
  [ "$(sha256sum <"$work/$name.tar.gz")" = "$before" ] || fail "CPack's source package wrote over $name.tar.gz"
  ls "$work"/*.tar.gz
fi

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

echo "== a NEWS.md date not in the calendar"
sed -i "0,/^## $version (.*)/s//## $version (2026-02-31)/" "$src/NEWS.md"
grep -q "^## $version (2026-02-31)" "$src/NEWS.md" || { echo "no heading of $version in NEWS.md"; exit 1; }
if "$cmake" -S "$src" -B "$build" >"$work/bad-date.log" 2>&1; then
  fail "configuring with the date 2026-02-31 in NEWS.md succeeded"
fi
said=$(tr -s ' \n' '  ' <"$work/bad-date.log")
wanted="NEWS.md, release $version: '2026-02-31' is not a date: February 2026 has 28 days"
case $said in
  *"$wanted"*) echo "configuring failed: $wanted" ;;
  *) cat "$work/bad-date.log"; fail "configuring did not say that 2026-02-31 is not a date" ;;
esac

echo "source tarball: $failures failed"
[ "$failures" -eq 0 ]
