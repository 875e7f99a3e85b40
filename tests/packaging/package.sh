#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# package.sh <build folder> <program> <work folder> <version> <application id>
# Packs this build's own program into the .deb (CPack in the build folder,
# nothing compiled again), checks that the binary has every hardening
# feature the build's flags ask for and that lintian, pedantic and with its
# informational tags, has nothing more to say; packs it again under another
# umask, with no SOURCE_DATE_EPOCH either time, and wants the same bytes;
# unpacks it and runs the unpacked program with no display; then installs
# the same build into a prefix.
# The environment gives the build's compiler and linker flags as CMake
# passes them (BUILD_CXX_FLAGS, BUILD_LINK_FLAGS) and the release's time
# (RELEASE_EPOCH).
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
release_epoch=${RELEASE_EPOCH:?}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
# pack <folder> <umask>: the .deb, as a user who sets no SOURCE_DATE_EPOCH
# makes it.
pack() {
  (umask "$2" && env -u SOURCE_DATE_EPOCH "$cpack" --config "$build/CPackConfig.cmake" -B "$1") \
    >"$1.log" 2>&1 || { cat "$1.log"; exit 1; }
}
echo "== cpack in $build"
pack "$work/out" 022
deb=$(find "$work/out" -maxdepth 1 -name "solarim_${version}_*.deb")
[ -f "$deb" ] || { echo "no solarim_${version}_*.deb in $work/out"; exit 1; }
sha256sum "$deb"

echo "== packed again, under umask 077"
pack "$work/out-077" 077
again="$work/out-077/$(basename "$deb")"
sha256sum "$again"
cmp -s "$deb" "$again" || fail "packed again under umask 077, the .deb is not the same bytes"
# Every folder rwxr-xr-x, every file rw-r--r-- but the program, every time
# the release's.
stamp=$(TZ=UTC date -d "@$release_epoch" '+%F %T')
TZ=UTC dpkg-deb --fsys-tarfile "$again" | TZ=UTC tar -tv --full-time >"$work/contents"
awk -v stamp="$stamp" '
  { path = $6; mode = $1; when = $4 " " $5 }
  $1 ~ /^d/ && mode != "drwxr-xr-x" { print "  " mode " " path }
  $1 ~ /^-/ && path != "./usr/games/solarim" && mode != "-rw-r--r--" { print "  " mode " " path }
  path == "./usr/games/solarim" && mode != "-rwxr-xr-x" { print "  " mode " " path }
  $1 !~ /^[-d]/ { print "  not a file or folder: " $0 }
  when != stamp { print "  " when " " path }
' "$work/contents" >"$work/contents.bad"
if [ -s "$work/contents.bad" ]; then
  cat "$work/contents.bad"
  fail "the .deb's files are not rw-r--r-- (the program rwxr-xr-x) in rwxr-xr-x folders, all of $stamp UTC"
fi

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

echo "== the hardening the build's flags ask for"
# A distribution builds with its own flags (Debian's dpkg-buildflags has no
# -z now, -fstack-clash-protection or -fcf-protection by default): what the
# build was not given is reported, not required. Of two opposite flags the
# last one wins, as with the compiler and the linker.
declare -A asked=()
optimised=no fortify=0
for flag in ${BUILD_CXX_FLAGS:-}; do
  case $flag in
    -O0) optimised=no ;;
    -O*) optimised=yes ;;
    -D_FORTIFY_SOURCE) fortify=1 ;;
    -D_FORTIFY_SOURCE=*) fortify=${flag#-D_FORTIFY_SOURCE=} ;;
    -U_FORTIFY_SOURCE) fortify=0 ;;
    -fstack-protector | -fstack-protector-strong | -fstack-protector-all) asked[stack]=$flag ;;
    -fno-stack-protector | -fstack-protector-explicit) unset 'asked[stack]' ;;
    -fstack-clash-protection) asked[clash]=$flag ;;
    -fno-stack-clash-protection) unset 'asked[clash]' ;;
    -fcf-protection | -fcf-protection=full) asked[cf]=$flag ;;
    -fcf-protection=*) unset 'asked[cf]' ;;
  esac
done
[ "$optimised" = yes ] && [ "$fortify" -gt 0 ] 2>/dev/null && asked[fortify]=-D_FORTIFY_SOURCE=$fortify
link_words=()
for flag in ${BUILD_LINK_FLAGS:-}; do
  case $flag in
    -Wl,*) IFS=, read -r -a words <<<"${flag#-Wl,}" && link_words+=("${words[@]}") ;;
    *) link_words+=("$flag") ;;
  esac
done
for ((i = 0; i < ${#link_words[@]}; i++)); do
  word=${link_words[i]}
  case $word in
    -z) i=$((i + 1)) && word=${link_words[i]:-} ;;
    -z*) word=${word#-z} ;;
    *) continue ;;
  esac
  case $word in
    relro) asked[relro]="-z relro" ;;
    norelro) unset 'asked[relro]' ;;
    now) asked[now]="-z now" ;;
    lazy) unset 'asked[now]' ;;
    ibt | shstk) asked[$word]="-z $word" ;;
  esac
done
# Debian 12's C start files carry no control-flow marking; without -z ibt
# -z shstk it comes down to those, not to the build.
if [ -n "${asked[cf]:-}" ] && { [ -z "${asked[ibt]:-}" ] || [ -z "${asked[shstk]:-}" ]; }; then
  echo "not checked: control flow integrity (${asked[cf]} without -z ibt -z shstk leaves it to the C start files)"
  unset 'asked[cf]'
fi
"$hardening_check" "$binary" | tee "$work/hardening.txt" || true
# feature <name in hardening-check> <key>: a feature asked for is not "no".
# Fortify may find only calls the compiler proved safe; then every
# compilation must at least have asked for it.
feature() {
  local name=$1 key=$2 said
  said=$(sed -n "s/^ *$name: //p" "$work/hardening.txt")
  if [ "$key" != pie ] && [ -z "${asked[$key]:-}" ]; then
    echo "not asked for by the build's flags, not checked: $name: $said"
  elif [ "$key" = fortify ] && [ "$said" = "no, only unprotected functions found" ]; then
    local unfortified
    unfortified=$(grep '"command"' "$build/compile_commands.json" | grep -vc -- "${asked[fortify]}" || true)
    [ "$unfortified" -eq 0 ] || fail "$unfortified compilations in $build lack ${asked[fortify]}"
  else
    case $said in
      no*) fail "hardening-check says no, though the build asked for it (${asked[$key]:-by the project}): $name: $said" ;;
      "") fail "hardening-check says nothing of $name" ;;
    esac
  fi
}
# The program is a position-independent executable by the project's own say.
feature "Position Independent Executable" pie
feature "Stack protected" stack
feature "Fortify Source functions" fortify
feature "Read-only relocations" relro
feature "Immediate binding" now
feature "Stack clash protection" clash
feature "Control flow integrity" cf

echo "== lintian --pedantic --display-info"
"$lintian" --pedantic --display-info "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
cat "$work/lintian.txt"
# Its hardening tags of features the build was not given are said above.
tolerated='^$'
[ -n "${asked[relro]:-}" ] || tolerated+='|^[IW]: solarim: hardening-no-relro '
[ -n "${asked[now]:-}" ] || tolerated+='|^I: solarim: hardening-no-bindnow '
[ -n "${asked[fortify]:-}" ] || tolerated+='|^I: solarim: hardening-no-fortify-functions '
if grep '^[A-Z]: ' "$work/lintian.txt" | grep -Evq "$tolerated"; then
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
# The X11 platform plugin is not linked; the package that holds it here
# (Debian 12: libqt6gui6) must be a dependency all the same.
xcb=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | sed -n '1s/[:,].*//p')
[ -n "$xcb" ] || fail "no installed package holds Qt 6's xcb platform plugin"
depends=$(field Depends)
echo "Depends: $depends"
depends_on() { case ", $depends, " in *", $1, "* | *", $1 "*) return 0 ;; *) return 1 ;; esac; }
for need in qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho $xcb; do
  depends_on "$need" || fail "no Depends on $need"
done
! depends_on qt6-qpa-plugins || fail "Depends on qt6-qpa-plugins, which holds no plugin the program loads"
case "$(field Recommends)" in *fonts-noto-color-emoji*) ;; *) fail "no Recommends of fonts-noto-color-emoji";; esac

# check_installed <root> <prefix> deb|install: the desktop entry starts a
# program that is there, under the one id, with its icons, AppStream file,
# manual page and NEWS.md; the package's copyright and Debian changelog are
# the .deb's alone.
check_installed() {
  local root=$1 prefix=$2 kind=$3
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
  local doc="$root$prefix/share/doc/solarim"
  grep -q "^## $version (" "$doc/NEWS.md" || fail "no NEWS.md of $version in $doc"
  if [ "$kind" = deb ]; then
    zcat "$doc/changelog.gz" | head -n 1 | grep -q "^solarim ($version) " \
      || fail "the changelog does not begin with $version"
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" \
      || fail "no machine-readable copyright in $doc"
  else
    local file
    for file in changelog.gz copyright; do
      [ ! -e "$doc/$file" ] || fail "a plain install puts the package's $file into $doc"
    done
  fi
}
check_installed "$root" /usr deb
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" --version) \
  || fail "the unpacked program's --version exited $?"
[ "$out" = "solarim $version" ] || fail "the unpacked program says '$out', not 'solarim $version'"
echo "$out"

echo "== cmake --install into a prefix"
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"
check_installed "" "$prefix" install

echo "package: $failures failed"
[ "$failures" -eq 0 ]
