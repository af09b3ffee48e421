#!/usr/bin/env bash
# What `make package` makes in a fresh copy of the sources: a Debian package
# with its dependencies worked out from the binaries, the files in their
# places, the distribution's hardening, stripped programs, a machine-readable
# copyright file naming the licence, and no warning from lintian. Then
# `make install` into a DESTDIR and `make uninstall` leave nothing behind.
set -euo pipefail
source_dir=$1
source "$(dirname "$0")/lib.sh"
out=$(mktemp -d "${TMPDIR:-/tmp}/larder-package.XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() {
  echo "package_test: $*" >&2
  exit 1
}

tree=$out/tree
copy_sources "$source_dir" "$tree"
make -C "$tree" package JOBS=4 >"$out/make.log" 2>&1 || fail "make package failed: $(tail -20 "$out/make.log")"
deb=$(echo "$tree"/build/larder_*.deb)
[ -f "$deb" ] || fail "no package made"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libstdc++6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# Sound is loaded at run time, when the first tone plays: no Depends can
# find it, and a reader without it is silent.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q libasound2 <<<"$recommends" || fail "Recommends lacks libasound2: $recommends"
files=$(dpkg-deb -c "$deb")
for path in ./usr/bin/larder ./usr/bin/larder-book ./usr/share/man/man1/larder.1.gz \
  ./usr/share/man/man5/larder-book.5.gz ./usr/share/bash-completion/completions/larder-book \
  ./usr/share/bash-completion/completions/larder ./usr/share/larder/sample/ISSUE \
  ./usr/share/doc/larder/copyright ./usr/share/doc/larder/README; do
  grep -qF " $path" <<<"$files" || fail "the package lacks $path"
done
! grep -qF " ./usr/share/doc/larder/README.md" <<<"$files" || fail "the developers' README is in the package"

# No warning, and none of the tags of an unhardened or unstripped program.
lintian --fail-on warning --display-info "$deb" >"$out/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$out/lintian.log")"
if grep -E 'hardening-|binary-has-unneeded-section|unstripped-binary' "$out/lintian.log"; then
  fail "lintian finds the programs unhardened or unstripped"
fi
unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
for program in larder larder-book; do
  [ -z "$(readelf -S "$unpacked/usr/bin/$program" | grep -E '\.(symtab|comment)')" ] ||
    fail "$program keeps its symbols or .comment"
  readelf -d "$unpacked/usr/bin/$program" | grep -q BIND_NOW || fail "$program is not bound at load"
done

# The copyright file in the machine-readable form: every file under the
# Expat licence, whose text is the LICENSE file's.
copyright=$unpacked/usr/share/doc/larder/copyright
[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file does not name its format"
awk -v RS= '/^Files: \*\n/ && /\nCopyright: 2026 / && /\nLicense: Expat(\n|$)/ {found = 1}
  END {exit !found}' "$copyright" || fail "the copyright file has no Files: * paragraph under Expat"
# The stand-alone licence paragraph, its lines unindented (" ." is a blank
# line), against LICENSE from its permission notice on.
awk -v RS= '/^License: Expat\n/' "$copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//' >"$out/licence"
sed -n '/^Permission/,$p' "$tree/LICENSE" >"$out/LICENSE.text"
diff -u "$out/LICENSE.text" "$out/licence" >&2 || fail "the copyright file's licence text is not LICENSE's"
version=$("$unpacked/usr/bin/larder" --version)
grep -qx 'License: MIT (Expat) <https://opensource.org/license/mit>.' <<<"$version" ||
  fail "larder --version names no licence: $version"

# make install puts files into an empty DESTDIR; make uninstall takes every
# one of them and the folders it made away again.
stage=$out/stage
mkdir "$stage"
make -C "$tree" install PREFIX=/usr DESTDIR="$stage" >"$out/install.log" 2>&1 ||
  fail "make install failed: $(tail -20 "$out/install.log")"
[ -x "$stage/usr/bin/larder" ] || fail "make install put no larder"
make -C "$tree" uninstall DESTDIR="$stage" >"$out/uninstall.log" 2>&1 ||
  fail "make uninstall failed: $(tail -20 "$out/uninstall.log")"
left=$(find "$stage" -mindepth 1)
[ -z "$left" ] || fail "make uninstall left: $left"
# A folder that was there before stays, and so do the files in it that
# the installation did not put.
mkdir -p "$stage/usr/share/doc"
touch "$stage/usr/share/doc/other"
make -C "$tree" install PREFIX=/usr DESTDIR="$stage" >"$out/install.log" 2>&1 || fail "make install failed again"
make -C "$tree" uninstall DESTDIR="$stage" >"$out/uninstall.log" 2>&1 || fail "make uninstall failed again"
left=$(cd "$stage" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./usr ./usr/share ./usr/share/doc ./usr/share/doc/other " ] || fail "make uninstall left: $left"
