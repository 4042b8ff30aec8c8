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

# Plays one scripted game in a pseudo-terminal and prints the performance table.
.PHONY: bench
bench: build
	@tools/ensure-packages.sh python3 python3-pyte
	/usr/bin/python3 tools/bench.py $(BUILD)/blackjack
