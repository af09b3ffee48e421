# Larder: a front for CMake + Ninja. Every target first installs what is
# missing (scripts/bootstrap): build, run, install and package only what
# building and packaging need, the test targets what the tests need too.
# `make help` lists the targets: each is named there by the "## " after its
# prerequisites.
JOBS ?= $(shell nproc)

# make fuzz: each fuzz target for FUZZ_SECONDS, FUZZ_PARALLEL at a time.
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 1

# The tests whose code runs threads (the tone player's, the search of many
# books in the book tool and on the shelf, the search pool), run again under
# ThreadSanitizer, and the programs they need built there.
TSAN_TESTS ?= TerminalTones|BookToolSearch|BookPool|ShelfSearch
TSAN_TARGETS ?= test_terminal_backend test_tools test_search test_launch larder larder-book

.PHONY: all help bootstrap bootstrap-test build build-test build-fuzz build-tsan run book check test tsan lint fuzz \
  bench format clean install uninstall package

all: build

help: ## this list
	@sed -n 's/^\([a-z-]*\):.*## \(.*\)/\1\t\2/p' $(MAKEFILE_LIST) | expand -t 14

bootstrap: ## install the Debian packages building needs that are missing
	@scripts/bootstrap build

bootstrap-test: ## the same for the packages the tests need too, and npm ci
	@scripts/bootstrap test

# A user's build: warnings are not errors (LARDER_WERROR is off); the
# distribution's hardening flags are on.
build: bootstrap ## the programs, optimised and hardened, into build/bin
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARDER_TESTS=OFF -DLARDER_WERROR=OFF \
	  -DLARDER_DISTRIBUTION_FLAGS=ON >/dev/null
	@cmake --build build -j $(JOBS)

# Opens the sample cookbook in the reader (the build makes it from
# books/sample/cookbook.book into build/sample).
run: build ## open the sample cookbook in the reader
	@cd build/sample && ../bin/larder

# Builds a book from its source: make book SOURCE=my.book OUT=my-book
book: build ## a book from its source: make book SOURCE=my.book OUT=my-book
	@test -n "$(SOURCE)" -a -n "$(OUT)" || { echo "usage: make book SOURCE=FILE OUT=FOLDER" >&2; exit 2; }
	@build/bin/larder-book build "$(SOURCE)" "$(OUT)"

# Installs the programs, man pages, completion, documentation and sample
# book under PREFIX (default /usr/local), below DESTDIR when it is set.
PREFIX ?= /usr/local
install: build ## install under PREFIX (default /usr/local), below DESTDIR
	@cmake --install build --prefix "$(PREFIX)"

# Removes what the last make install put, and the folders it made; DESTDIR
# as it was for make install.
uninstall: ## remove what make install put (the same DESTDIR)
	@scripts/uninstall build

# The Debian package, build/larder_VERSION_ARCH.deb: built with the
# distribution's hardening flags, its programs stripped.
package: build ## the Debian package, build/larder_VERSION_ARCH.deb
	@cd build && cpack -G DEB

build-test: bootstrap-test ## the test build: ASan and UBSan, warnings as errors
	@cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLARDER_SANITIZE=ON \
	  -DLARDER_WERROR=ON >/dev/null
	@cmake --build build-test -j $(JOBS)

# The fuzz targets (fuzz/), built by clang in a folder of their own.
build-fuzz: bootstrap-test ## the fuzz targets (clang, libFuzzer) into build-fuzz
	@CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLARDER_TESTS=OFF -DLARDER_FUZZ=ON -DLARDER_WERROR=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# The threads' tests (TSAN_TESTS) under ThreadSanitizer, in build-tsan.
build-tsan: bootstrap-test ## the threads' tests under ThreadSanitizer, into build-tsan
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLARDER_TSAN=ON \
	  -DLARDER_WERROR=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target $(TSAN_TARGETS)

tsan: build-tsan ## the tests of the code that runs threads, under ThreadSanitizer
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# The quick loop: the unit and scenario tests (GoogleTest's, whose names
# are SUITE.CASE) of the test build, without the browser, installation and
# package tests and the tests in a real terminal.
check: build-test ## the quick loop: build the test build, run the unit and scenario tests
	@cd build-test && ctest --output-on-failure -j $(JOBS) -R '\.'

lint: bootstrap-test ## clang-tidy over the tree, with the checks of .clang-tidy
	@scripts/lint build-lint $(JOBS)

# Everything CI runs: every test of the test build, the tests in a real
# terminal, each fuzz target for a few seconds on its seeds, the threads'
# tests under ThreadSanitizer, and clang-tidy.
test: build-test build-fuzz build-tsan ## all of it, as CI runs it
	@cd build-test && ctest --output-on-failure -j $(JOBS)
	@tests/terminal/run build-test
	@cd build-fuzz && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory tsan lint

fuzz: build-fuzz ## each fuzz target for FUZZ_SECONDS (default 60)
	@fuzz/run build-fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

bench: bootstrap-test ## the benchmarks and the figures
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARDER_TESTS=OFF -DLARDER_BENCHMARKS=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@bench/run build-bench

format: ## clang-format every source
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean: ## remove every build folder
	rm -rf build build-test build-bench build-fuzz build-tsan build-lint
