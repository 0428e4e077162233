# Kestrel: the two commands of the README, and a few more. Each first
# installs the Debian packages it needs that are missing (tools/install-deps.sh;
# without root or sudo it names them and the command that installs them).
#   make            build build/kestrel
#   make run        build, then open Kestrel on the bundled demo installation
#   make test       build with sanitizers, run every test
#   make bench      build and run the benchmarks
#   make fuzz       build the libFuzzer targets with clang and run each briefly
#   make install    build, then install under PREFIX (default /usr/local);
#                   packagers add DESTDIR=DIR to lay everything under DIR
#   make uninstall  remove what make install put there (same PREFIX, DESTDIR)
#   make package    build the Debian package in build/package/
#                   (PACKAGE_EMAIL=ADDRESS: the Maintainer's address)

BUILD      ?= build
TEST_BUILD ?= build/sanitize
BENCH_BUILD ?= build/bench
FUZZ_BUILD ?= build/fuzz
PACKAGE_BUILD ?= build/package
FUZZ_SECONDS ?= 20
PREFIX     ?= /usr/local
DESTDIR    ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS  += --no-print-directory
CONFIGURE  = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTREL_TESTS=OFF

.PHONY: all build run test bench fuzz deps deps-build deps-package clean install uninstall package

all: build

build: deps-build
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The prefix is part of the configuration: the manual page names the
# documentation directory under it.
install: deps-build
	@$(CONFIGURE) -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --strip

uninstall: deps-build
	@$(CONFIGURE) -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" tools/uninstall.sh $(BUILD)

# Built as Debian builds its packages: dpkg-buildflags' hardening and
# optimisation, no build type of CMake's own on top; the Debian layout of
# the documentation (copyright, changelog.Debian.gz).
package: deps-package
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=None -DKESTREL_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DKESTREL_DEBIAN_PACKAGE=ON $(if $(PACKAGE_EMAIL),-DKESTREL_PACKAGE_EMAIL="$(PACKAGE_EMAIL)") \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/kestrel_*.deb

run: build
	@tools/run-demo.sh $(BUILD)/kestrel

deps:
	@tools/install-deps.sh all

deps-build:
	@tools/install-deps.sh build

deps-package:
	@tools/install-deps.sh package

test: deps
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKESTREL_SANITIZE=ON -DKESTREL_TESTS=ON -DKESTREL_BENCH=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKESTREL_TESTS=OFF -DKESTREL_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/kestrel_bench_*; do $$b; done
	@$(BENCH_BUILD)/bench/kestrel_keyreplay

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTREL_FUZZ=ON -DKESTREL_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
