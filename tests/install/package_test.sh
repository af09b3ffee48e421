#!/usr/bin/env bash
# The Debian package CPack makes from the build: its dependencies worked out
# from the binaries, the files in their places, and no error from lintian.
set -euo pipefail
build=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/larder-package.XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() {
  echo "package_test: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$out/cpack.log")"
deb=$(echo "$out"/larder_*.deb)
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
  ./usr/share/larder/sample/ISSUE ./usr/share/doc/larder/copyright; do
  grep -qF " $path" <<<"$files" || fail "the package lacks $path"
done

lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1 || fail "lintian: $(cat "$out/lintian.log")"
