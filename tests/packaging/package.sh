#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# package.sh <build folder> <program> <work folder> <version> <application id>
# Packs this build's own program into the .deb (CPack in the build folder,
# nothing compiled again), checks that the binary is hardened and that
# lintian, pedantic and with its informational tags, has nothing to say;
# unpacks it and runs the unpacked program with no display; then installs
# the same build into a prefix.
set -euo pipefail
build=$1
program=$2
work=$3
version=$4
id=$5
cmake=${CMAKE_COMMAND:-cmake}
cpack=${CPACK_COMMAND:-cpack}
lintian=${LINTIAN:-lintian}
hardening_check=${HARDENING_CHECK:-hardening-check}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
echo "== cpack in $build"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work/out" -maxdepth 1 -name "solarim_${version}_*.deb")
[ -f "$deb" ] || { echo "no solarim_${version}_*.deb in $work/out"; exit 1; }
echo "$deb"

echo "== unpacked"
root="$work/root"
dpkg-deb -x "$deb" "$root"
binary="$root/usr/games/solarim"

# The package holds the program this build made, stripped: the same
# build id, and no .comment left.
build_id() { readelf -n "$1" | sed -n 's/^ *Build ID: //p'; }
[ -n "$(build_id "$program")" ] && [ "$(build_id "$binary")" = "$(build_id "$program")" ] \
  || fail "the packaged program (build id '$(build_id "$binary")') is not $program ('$(build_id "$program")')"
readelf -S "$binary" | grep -q '\.comment' && fail "the packaged program keeps its .comment section"
readelf -S "$binary" | grep -q '\.debug_info' && fail "the packaged program is not stripped"

echo "== hardening-check"
"$hardening_check" "$binary" | tee "$work/hardening.txt" || true
# Fortify may find only calls the compiler proved safe; then every
# compilation must at least have asked for it.
bad=$(grep ': no' "$work/hardening.txt" | grep -v 'Fortify Source functions: no, only unprotected functions found' || true)
[ -z "$bad" ] || fail "hardening-check says no: $bad"
if grep -q 'Fortify Source functions: no, only unprotected' "$work/hardening.txt"; then
  unfortified=$(grep '"command"' "$build/compile_commands.json" | grep -vc -- '-D_FORTIFY_SOURCE=2' || true)
  [ "$unfortified" -eq 0 ] || fail "$unfortified compilations in $build lack -D_FORTIFY_SOURCE=2"
fi

echo "== lintian --pedantic --display-info"
"$lintian" --pedantic --display-info "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
cat "$work/lintian.txt"
if grep -q '^[A-Z]: ' "$work/lintian.txt"; then
  fail "lintian has something to say"
fi
if grep -v 'running with root privileges' "$work/lintian.err" | grep -q .; then
  cat "$work/lintian.err"
  fail "lintian did not run cleanly"
fi

echo "== the package's fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
for need in qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho; do
  case ", $(field Depends), " in *", $need, "* | *", $need "*) ;; *) fail "no Depends on $need: $(field Depends)";; esac
done
case "$(field Recommends)" in *fonts-noto-color-emoji*) ;; *) fail "no Recommends of fonts-noto-color-emoji";; esac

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
  zcat "$root$prefix/share/doc/solarim/changelog.gz" | head -n 1 | grep -q "^solarim ($version) " \
    || fail "the changelog does not begin with $version"
}
check_installed "$root" /usr
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" --version) \
  || fail "the unpacked program's --version exited $?"
[ "$out" = "solarim $version" ] || fail "the unpacked program says '$out', not 'solarim $version'"
echo "$out"

echo "== cmake --install into a prefix"
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"
check_installed "" "$prefix"

echo "package: $failures failed"
[ "$failures" -eq 0 ]
