# The two commands of the README are `make run` and `make test`; each installs
# what it needs first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test xkb-corpus package bench tsan asan fuzz soak screenshots format format-check clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/zorvel ]; then exec $(BUILD)/bin/zorvel; \
	else echo "zorvel: the program is not built yet (only the keymap command exists)" >&2; exit 1; fi

# Every case once: a case that fails, fails the run.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every setting of the system's XKB data through the keymap on a display
# of its own (tests/xkb/corpus): the figures per invariant and each failing
# setting. As root (each batch mounts a private /tmp); about 15 minutes.
XKB_CORPUS_FLAGS ?=
xkb-corpus: configure
	@cmake --build $(BUILD) -j $(JOBS) --target xkb_corpus keymap
	@$(BUILD)/bin/xkb_corpus $(XKB_CORPUS_FLAGS)

# The Debian package, built in a folder of its own with the distribution's
# flags and no test hooks (scripts/build-package): needs the build list of
# packages only. $(PACKAGE_BUILD)/zorvel_<version>-<revision>_<arch>.deb.
PACKAGE_BUILD ?= build-package
package:
	@scripts/install-deps --build
	@JOBS=$(JOBS) scripts/build-package $(PACKAGE_BUILD)

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZORVEL_BENCH=ON -DZORVEL_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

# The layer's and the windows' suites (ctest labels: the suite names) under
# ThreadSanitizer, in build-tsan.
TSAN_SUITES ?= ^((app|render|server|interface|gui)_|hardening_faults$$)
TSAN_FLAGS = -fsanitize=thread -fno-omit-frame-pointer
tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" -DCMAKE_C_FLAGS="$(TSAN_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 \
		suppressions=$(CURDIR)/tests/hardening/tsan.supp $(TSAN_OPTIONS)" \
		ctest --output-on-failure -j $(JOBS) -L '$(TSAN_SUITES)'

# Every suite under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan. -Werror stays with the ordinary build: gcc's
# -Wmaybe-uninitialized gives false alarms in <regex> under the sanitizers.
ASAN_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_WERROR=OFF \
		-DCMAKE_CXX_FLAGS="$(ASAN_FLAGS)" -DCMAKE_C_FLAGS="$(ASAN_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS="detect_leaks=1 $(ASAN_OPTIONS)" \
		UBSAN_OPTIONS="print_stacktrace=1 $(UBSAN_OPTIONS)" \
		LSAN_OPTIONS="suppressions=$(CURDIR)/tests/hardening/lsan.supp print_suppressions=0 $(LSAN_OPTIONS)" \
		ctest --output-on-failure -j $(JOBS)

# libFuzzer with clang on the keymap source parser and on the store behind
# get_key_map, FUZZ_SECONDS each (both at once), in build-fuzz; see
# tests/fuzz/run-fuzzers for what to do with a find.
FUZZ_SECONDS ?= 300
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
	-fno-omit-frame-pointer
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_TESTS=OFF -DZORVEL_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target keymap_source_fuzzer keymap_store_fuzzer
	@tests/fuzz/run-fuzzers $(FUZZ_SECONDS)

# 2,000 changes through the model in a row, with the peak memory after 200
# and after 2,000 (from 12 s to minutes: each load fsyncs the store).
soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target hardening_soak keymap
	@$(BUILD)/bin/hardening_soak

# The pictures in docs/ come from the end-to-end suites, which save every
# screenshot they take into $(BUILD)/screenshots.
DOC_SHOTS = main-keys-held main-menu about details modifiers picker-page1 picker-cjk \
	main-scale2 details-scale2 picker-scale2 picker-long-texts tables-end \
	picker-search keyboard main-edit-menu details-dead-de

screenshots: build
	@rm -rf $(BUILD)/screenshots
	@cd $(BUILD) && ctest -L '^e2e_' -j $(JOBS) --output-on-failure
	@mkdir -p docs && for s in $(DOC_SHOTS); do cp $(BUILD)/screenshots/$$s.png docs/ || exit 1; done

# One layout of the code (.clang-format): `make format` applies it,
# `make format-check` (run by CI) fails on a file that does not follow it.
SOURCES = $(shell git ls-files '*.cpp' '*.h' '*.c')
format: deps
	@clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD) build-release build-bench build-tsan build-asan build-fuzz
