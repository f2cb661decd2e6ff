# Two commands a user needs: `make run` and `make test`. Both install what is
# missing, configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)
# WERROR=ON turns compiler warnings into errors (CI does).
WERROR ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=
# A failing command in a pipe fails its recipe: make test filters ctest's output.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
# cmake --build runs make again; its directory changes say nothing to the reader.
MAKEFLAGS += --no-print-directory

.PHONY: setup configure build run test install uninstall package sanitize fuzz bench format format-check tidy clean

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/corvane

# The build's progress and every passing test are left out: what is shown is what
# needs reading (compiler messages, failing tests with their output) and the summary.
test: configure
	@echo "Building in $(BUILD) with $(JOBS) jobs"
	@cmake --build $(BUILD) -j $(JOBS) 2>&1 | { grep -Ev '^(\[ *[0-9]+%\] |Consolidate compiler generated dependencies)' || true; }
	@cd $(BUILD) && ctest --output-on-failure --no-label-summary -j $(JOBS) 2>&1 | \
	  { grep -Ev '^(Test project |Constructing a list of tests|Updating test list|Checking test dependency graph|Checking test dependency graph end| *Start +[0-9]+: | *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$$|$$)' || true; }

# The programs, desktop entry, icons, catalogue entry, manual pages, file-manager
# actions and the licence below $(DESTDIR)$(PREFIX). Run by root (sudo make install),
# what it writes into the build directory is handed back to the checkout's owner,
# so that the next make test or make package of that user still works.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@if [ "$$(id -u)" -eq 0 ]; then chown -R "$$(stat -c %u:%g .)" $(BUILD); fi

# Removes what make install put below $(DESTDIR)$(PREFIX) (the same PREFIX and
# DESTDIR), and the documentation directory when it is left empty.
uninstall:
	@grep -v '^#' tests/install/installed_files.txt | while read -r f; do \
	  rm -fv "$(DESTDIR)$(PREFIX)/$$f"; done
	@[ ! -d "$(DESTDIR)$(PREFIX)/share/doc/corvane" ] || \
	  rmdir --ignore-fail-on-non-empty "$(DESTDIR)$(PREFIX)/share/doc/corvane"

# A Debian package of the same files below /usr, written into $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB

# Every test, the window's included, built with AddressSanitizer and UBSan (the
# install checks aside: they test the packaging, not the code).
sanitize: setup
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=$(WERROR) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -LE install

# The speed goals end to end, against the system-call floor, find, ls, mmv and perl
# rename, in a build directory of its own (build/ stays as it is).
# BENCH_ARGS="--rounds 3 --scale 0.1" for a quick look.
BENCH_ARGS ?=
bench: setup
	@./scripts/setup.sh mmv rename findutils coreutils
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-bench -j $(JOBS) --target corvane-bench-programs
	python3 bench/run_bench.py build-bench $(BENCH_ARGS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails when a tracked source file is not as clang-format writes it.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# Fails when clang-tidy finds what the project's .clang-tidy forbids (likely bugs,
# needless copies, functions too tangled to read) in the program's sources.
tidy: build
	@git ls-files 'src/*.cpp' | xargs run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) >$(BUILD)/tidy.log 2>&1 \
	  || { grep -E '(warning|error):' $(BUILD)/tidy.log | sort -u; exit 1; }
	@echo "clang-tidy: no findings"

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-bench

# The tag parsers under libFuzzer, each for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCORVANE_FUZZ=ON -DCORVANE_WITH_UI=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@for f in build-fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  mkdir -p build-fuzz/corpus/$$(basename $$f); \
	  echo "== $$f"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=1024 build-fuzz/corpus/$$(basename $$f) || exit 1; \
	done
