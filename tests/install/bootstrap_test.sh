#!/usr/bin/env bash
# The two package sets of scripts/bootstrap: building asks for no test
# package and runs no npm, so `make build` works on a machine that has only
# the build set and no way to the npm registry; the test set asks for the
# rest. The package query, apt-get, npm and id are stand-ins on PATH, so
# nothing is installed or fetched: the query takes every test package for
# missing, apt-get only notes that it was called, npm notes it and fails
# as without a network.
set -euo pipefail
source_dir=$1
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/larder-bootstrap.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "bootstrap_test: $*" >&2
  exit 1
}

fake=$work/bin
mkdir -p "$fake"
calls=$work/calls
: >"$calls"
# The packages this machine is taken to lack: every one of the test set
# and, when MISSING_TOO names them, some of the build set.
test_set="libgtest-dev libgmock-dev libbenchmark-dev tmux ncurses-term clang-format strace python3
  man-db lintian locales chromium clang-14 libfuzzer-14-dev clang-tidy-14 nodejs npm"
real_query=$(command -v dpkg-query)
cat >"$fake/dpkg-query" <<FAKE
#!/usr/bin/env bash
package=\${!#}
for p in $(echo $test_set) \${MISSING_TOO:-}; do
  [ "\$p" = "\$package" ] && { echo "dpkg-query: no packages found matching \$p" >&2; exit 1; }
done
exec "$real_query" "\$@"
FAKE
printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$calls" >"$fake/apt-get"
printf '#!/bin/sh\necho "npm $*" >>"%s"\necho "npm: connect ECONNREFUSED" >&2\nexit 1\n' "$calls" >"$fake/npm"
chmod +x "$fake"/*
export PATH=$fake:$PATH

# The build set is there: nothing to install, nothing fetched.
"$source_dir/scripts/bootstrap" build || fail "bootstrap build failed"
[ ! -s "$calls" ] || fail "bootstrap build called: $(cat "$calls")"

# The test set is not: apt-get is asked for it, then npm ci runs (and
# fails here) unless the browser tests' package is already up to date.
browser=$source_dir/tests/browser
"$source_dir/scripts/bootstrap" test >/dev/null 2>&1 || true
grep -q '^apt-get .* install .*chromium' "$calls" || fail "bootstrap test did not ask for chromium: $(cat "$calls")"
if [ ! "$browser/node_modules/.package-lock.json" -nt "$browser/package-lock.json" ]; then
  grep -q '^npm ci' "$calls" || fail "bootstrap test ran no npm ci: $(cat "$calls")"
fi
: >"$calls"

# A normal user is told what building lacks, and only that.
printf '#!/bin/sh\n[ "$1" = -u ] && { echo 1000; exit 0; }\nexec /usr/bin/id "$@"\n' >"$fake/id"
chmod +x "$fake/id"
status=0
message=$(MISSING_TOO=scdoc "$source_dir/scripts/bootstrap" build 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "a normal user lacking scdoc: status $status"
expected="Larder needs these packages to build: scdoc
Install them with: sudo apt-get update && sudo apt-get install -y scdoc"
[ "$message" = "$expected" ] || fail "a normal user lacking scdoc was told: $message"
[ ! -s "$calls" ] || fail "bootstrap as a normal user called: $(cat "$calls")"
rm "$fake/id"

# make build in a fresh copy of the sources, with the test set and npm out
# of reach: the programs are built.
tree=$work/tree
copy_sources "$source_dir" "$tree"
make -C "$tree" build JOBS=4 >"$work/make.log" 2>&1 || fail "make build failed: $(tail -20 "$work/make.log")"
[ -x "$tree/build/bin/larder" ] && [ -x "$tree/build/bin/larder-book" ] || fail "make build made no programs"
[ ! -s "$calls" ] || fail "make build called: $(cat "$calls")"
"$tree/build/bin/larder" --version >/dev/null || fail "the built reader does not run"
