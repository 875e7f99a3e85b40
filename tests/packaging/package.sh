#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# package.sh <source> <work folder> <version> <application id>
# Builds the .deb as the README does (the release preset, then CPack) in a
# folder of its own, runs lintian on it, unpacks it and runs the unpacked
# program with no display; then installs the same build into a prefix.
set -euo pipefail
source=$1
work=$2
version=$3
id=$4
cmake=${CMAKE_COMMAND:-cmake}
lintian=${LINTIAN:-lintian}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
echo "== configure and build (release preset) in $work/build"
"$cmake" -S "$source" --preset release -B "$work/build" >"$work/configure.log"
"$cmake" --build "$work/build" --parallel 4 >"$work/build.log" || { tail -50 "$work/build.log"; exit 1; }
echo "== cpack"
(cd "$work/build" && cpack -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work/out" -maxdepth 1 -name "solarim_${version}_*.deb")
[ -f "$deb" ] || { echo "no solarim_${version}_*.deb in $work/out"; exit 1; }
echo "$deb"

echo "== lintian"
"$lintian" --display-info "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
cat "$work/lintian.txt"
if grep -q '^[EW]: ' "$work/lintian.txt"; then
  fail "lintian reports errors or warnings"
fi
if grep -v 'running with root privileges' "$work/lintian.err" | grep -q .; then
  cat "$work/lintian.err"
  fail "lintian did not run cleanly"
fi

echo "== the package's fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
case "$(field Recommends)" in *fonts-noto-color-emoji*) ;; *) fail "no Recommends of fonts-noto-color-emoji";; esac

echo "== unpacked"
root="$work/root"
dpkg-deb -x "$deb" "$root"
# check_installed <root> <prefix>: the desktop entry starts a program that
# is there, under the one id, with its icons, AppStream file and manual page.
check_installed() {
  local root=$1 prefix=$2
  local entry="$root$prefix/share/applications/$id.desktop"
  if [ ! -f "$entry" ]; then
    fail "no desktop entry $entry"
    return
  fi
  local exec icon
  exec=$(sed -n 's/^Exec=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ "$exec" = "$prefix/games/solarim" ] || fail "Exec=$exec in $entry, not $prefix/games/solarim"
  [ -x "$root$exec" ] || fail "Exec=$exec is not a program under $root"
  [ "$icon" = "$id" ] || fail "Icon=$icon, not $id"
  local size
  for size in 16 32 48 64 128 256; do
    [ -f "$root$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
  done
  local metainfo="$root$prefix/share/metainfo/$id.metainfo.xml"
  grep -q "<id>$id</id>" "$metainfo" || fail "$metainfo lacks <id>$id</id>"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo lacks the release $version"
  [ -f "$root$prefix/share/man/man6/solarim.6.gz" ] || fail "no manual page"
}
check_installed "$root" /usr
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/games/solarim" --version) \
  || fail "the unpacked program's --version exited $?"
[ "$out" = "solarim $version" ] || fail "the unpacked program says '$out', not 'solarim $version'"
echo "$out"

echo "== cmake --install into a prefix"
prefix="$work/prefix"
"$cmake" --install "$work/build" --prefix "$prefix" >"$work/install.log"
check_installed "" "$prefix"

echo "package: $failures failed"
[ "$failures" -eq 0 ]
