# Set-up, build, play and test in one word each; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test build setup clean

play: build
	./$(BUILD)/blackjack

test: build web tests/web/node_modules/.package-lock.json
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

setup:
	@tools/ensure-packages.sh

clean:
	rm -rf $(BUILD) build-emscripten build-web

# The browser edition: emscripten builds in build-emscripten/, and the page's files alone are
# copied to build-web/, the folder to put on any static web host.
WEB_FILES = index.html blackjack.js blackjack.wasm
.PHONY: web web-play
web:
	@tools/ensure-packages.sh emscripten
	emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	cmake --build build-emscripten -j$(JOBS)
	rm -rf build-web && mkdir -p build-web
	cp $(addprefix build-emscripten/src/screen/console/web/,$(WEB_FILES)) build-web/
	cp /usr/share/doc/console-data/copyright build-web/font-copyright.txt

# The browser tests' npm packages (puppeteer-core, driving Debian's chromium), as locked.
tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	@tools/ensure-packages.sh nodejs chromium
	cd tests/web && npm ci --ignore-scripts --no-audit --no-fund

# Serves build-web/ on 127.0.0.1 (PORT=0: any free port) and prints the address.
PORT ?= 8000
web-play: web
	@tools/ensure-packages.sh nodejs
	node tools/web_serve.mjs build-web $(PORT)

# Plays one scripted game in a pseudo-terminal and prints the performance table.
.PHONY: bench
bench: build web tests/web/node_modules/.package-lock.json
	@tools/ensure-packages.sh python3 python3-pyte
	/usr/bin/python3 tools/bench.py $(BUILD)/blackjack
	EXPECTED_SCREENS=$(BUILD)/tests/web/expected_screens node tools/bench_web.mjs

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
