# Larder: a front for CMake + Ninja. Every target first installs what is
# missing (scripts/bootstrap).
JOBS ?= $(shell nproc)

# make fuzz: each fuzz target for FUZZ_SECONDS, FUZZ_PARALLEL at a time.
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 1

.PHONY: all bootstrap build build-test build-fuzz run book test fuzz bench format clean install package

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARDER_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

# Opens the sample cookbook in the reader (the build makes it from
# books/sample/cookbook.book into build/sample).
run: build
	@cd build/sample && ../bin/larder

# Builds a book from its source: make book SOURCE=my.book OUT=my-book
book: build
	@test -n "$(SOURCE)" -a -n "$(OUT)" || { echo "usage: make book SOURCE=FILE OUT=FOLDER" >&2; exit 2; }
	@build/bin/larder-book build "$(SOURCE)" "$(OUT)"

# Installs the programs, man pages, completion, documentation and sample
# book under PREFIX (default /usr/local), below DESTDIR when it is set.
PREFIX ?= /usr/local
install: build
	@cmake --install build --prefix "$(PREFIX)"

# The Debian package, build/larder_VERSION_ARCH.deb.
package: build
	@cd build && cpack -G DEB

build-test: bootstrap
	@cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLARDER_SANITIZE=ON >/dev/null
	@cmake --build build-test -j $(JOBS)

# The fuzz targets (fuzz/), built by clang in a folder of their own.
build-fuzz: bootstrap
	@CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLARDER_TESTS=OFF -DLARDER_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# Every unit and scenario test, the tests in a real terminal, then each fuzz
# target for a few seconds on its seeds.
test: build-test build-fuzz
	@cd build-test && ctest --output-on-failure -j $(JOBS)
	@tests/terminal/run build-test
	@cd build-fuzz && ctest --output-on-failure -j $(JOBS)

fuzz: build-fuzz
	@fuzz/run build-fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

bench: bootstrap
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARDER_TESTS=OFF -DLARDER_BENCHMARKS=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@bench/run build-bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-test build-bench build-fuzz
