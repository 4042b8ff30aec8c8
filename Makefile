# Set-up, build, play and test in one word each; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test build setup clean

play: build
	./$(BUILD)/blackjack

test: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

setup:
	@tools/ensure-packages.sh

clean:
	rm -rf $(BUILD)

# Plays one scripted game in a pseudo-terminal and prints the performance table, times the
# raster of a full frame, then plays the same game in the window under Xvfb.
.PHONY: bench
bench: build
	@tools/ensure-packages.sh python3 python3-pyte
	/usr/bin/python3 tools/bench.py $(BUILD)/blackjack
	./$(BUILD)/bench_raster
	/usr/bin/python3 tools/window_bench.py $(BUILD)

# Reliability (docs/reliability.md): the whole test suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, the whole-game fuzzer for FUZZ_SECONDS, and the linters.
FUZZ_SECONDS ?= 60
.PHONY: sanitize fuzz lint

sanitize: setup
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLACKJACK_SANITIZE=ON \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	cmake --build build-asan -j$(JOBS)
	ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0 \
	  ctest --test-dir build-asan -j$(JOBS) --output-on-failure

fuzz: setup
	@tools/fuzz.sh $(FUZZ_SECONDS)

lint: setup
	@tools/lint.sh
