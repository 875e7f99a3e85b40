#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# debhelper.sh <source> <work folder> <version> <git>
# The package a distribution makes: the source release as the dist target
# makes it, unpacked, with a debian/ of the README's own control and rules
# (dh $@ --buildsystem=cmake and its Build-Depends) and nothing else of its
# own, built by dpkg-buildpackage with the distribution's flags. Its
# dh_auto_test must run every test and pass them all; the package holds the
# program, which runs, and one copyright and one changelog, Debian's. The
# Build-Depends must name every package scripts/setup.sh installs for the
# tests such a build runs.
set -euo pipefail
source=$1
work=$2
version=$3
git=$4
name=solarim-$version

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"

# readme_block <file>: the fenced block under "<!-- file: <file> -->".
readme_block() {
  awk -v marker="<!-- file: $1 -->" '
    $0 == marker { found = 1; next }
    found && !open && /^```/ { open = 1; next }
    open && /^```/ { exit }
    open { print }
  ' "$source/README.md"
}
mkdir -p "$work/readme"
for file in debian/control debian/rules; do
  readme_block "$file" >"$work/readme/${file#debian/}"
  [ -s "$work/readme/${file#debian/}" ] || { echo "README.md shows no $file"; exit 1; }
done

echo "== the README's Build-Depends against scripts/setup.sh"
# The packages of the field, without versions, architectures and profiles.
build_depends=$(awk '
    sub(/^Build-Depends:/, "") { field = 1; print; next }
    field && /^[ \t]/ { print; next }
    { field = 0 }
  ' "$work/readme/control" | tr ',\n' '  ' | sed 's/([^)]*)//g; s/\[[^]]*\]//g; s/<[^>]*>//g; s/  */ /g')
echo "Build-Depends: $build_depends"
# shellcheck source=/dev/null
(
  . "$source/scripts/setup.sh"
  # What an unpacked release's build and tests need; build-essential is
  # every Debian build's, debhelper comes as debhelper-compat.
  for need in "${SOLARIM_PACKAGES[@]}" "${SOLARIM_CHECK_PACKAGES[@]}"; do
    case " $build_depends " in
      *" $need "*) ;;
      *) [ "$need" = build-essential ] || echo "$need" ;;
    esac
  done
) >"$work/undeclared"
if [ -s "$work/undeclared" ]; then
  fail "the README's Build-Depends lack $(tr '\n' ' ' <"$work/undeclared")"
fi
case " $build_depends " in *" debhelper-compat "*) ;; *) fail "the Build-Depends lack debhelper-compat" ;; esac

echo "== the release, with a debian/ of the README's"
sh "$source/packaging/dist.sh" "$git" "$source" "$name" "$work/solarim_$version.orig.tar.gz"
tar -C "$work" -xzf "$work/solarim_$version.orig.tar.gz"
src=$work/$name
mkdir -p "$src/debian/source"
cp "$work/readme/control" "$work/readme/rules" "$src/debian/"
chmod +x "$src/debian/rules"
cp "$src/packaging/copyright" "$src/debian/copyright"
echo "3.0 (quilt)" >"$src/debian/source/format"
cat >"$src/debian/changelog" <<EOF
solarim ($version-1) unstable; urgency=medium

  * Built by the test debhelper.sh.

 -- Tester <tester@example.invalid>  $(LC_ALL=C date -u -R)
EOF
cat "$src/debian/rules"

echo "== dpkg-buildpackage -us -uc -b"
# A packager's machine: parallel as it likes, nothing of the user's own
# SOURCE_DATE_EPOCH (dpkg-buildpackage takes it from debian/changelog).
status=0
(cd "$src" && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=4}" \
  dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  grep -E 'FAIL|Failed|\*\*\*|error' "$work/build.log" | tail -60
  tail -40 "$work/build.log"
  fail "dpkg-buildpackage exited $status (the whole log: $work/build.log)"
fi

echo "== dh_auto_test"
grep -E '^[0-9]+% tests passed' "$work/build.log" || fail "dh_auto_test ran no tests"
if grep -q 'The following tests did not run' "$work/build.log"; then
  sed -n '/The following tests did not run/,/^$/p' "$work/build.log"
  fail "some tests did not run: the machine or the Build-Depends lack what they need"
fi
# The build was the distribution's: its flags, not the presets'.
grep -q 'CMAKE_BUILD_TYPE=None' "$work/build.log" || fail "dh_auto_configure did not configure as debhelper does"
grep -q 'package_deb .*Passed' "$work/build.log" || fail "package_deb did not pass under the distribution's flags"

echo "== the package"
deb=$(find "$work" -maxdepth 1 -name "solarim_${version}-1_*.deb")
if [ ! -f "$deb" ]; then
  fail "no solarim_${version}-1_*.deb"
else
  root=$work/root
  dpkg-deb -x "$deb" "$root"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/games/solarim" --version) || fail "--version exited $?"
  [ "$out" = "solarim $version" ] || fail "the packaged program says '$out'"
  echo "$out"
  # One copyright and one changelog, the distribution's; NEWS.md upstream's
  # (which dh_compress compresses).
  docs=$(cd "$root/usr/share/doc/solarim" && ls | sort | tr '\n' ' ')
  echo "doc: $docs"
  [ "$docs" = "NEWS.md.gz changelog.Debian.gz copyright " ] \
    || fail "the documents are '$docs', not NEWS.md.gz, changelog.Debian.gz and copyright"
  dpkg-deb -f "$deb" Depends
fi

echo "debhelper: $failures failed"
[ "$failures" -eq 0 ]
