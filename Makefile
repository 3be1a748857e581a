# The two commands of the README are `make run` and `make test`; each installs
# what it needs first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test bench tsan fuzz screenshots clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/zorvel ]; then exec $(BUILD)/bin/zorvel; \
	else echo "zorvel: the program is not built yet (only the keymap command exists)" >&2; exit 1; fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZORVEL_BENCH=ON -DZORVEL_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

tsan:
	@echo "make tsan: not yet"

fuzz:
	@echo "make fuzz: not yet"

screenshots:
	@echo "make screenshots: not yet"

clean:
	rm -rf $(BUILD) build-bench
