# SPDX-License-Identifier: MIT
# Set-up, build, play and test in one word each; see README.md. Each target installs the
# Debian packages it needs (tools/ensure-packages.sh) and says little unless something fails.
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: play test build clean

# The game alone: a first `make play` waits for no test program. Ctrl-C, the game's own way
# out, reaches make too, which would report it as an error ("*** [play] Interrupt"): the
# shell between them outlives it (a trap, which the game does not inherit as an ignored
# signal) and tells make that all went well.
play: BUILD_TARGET = blackjack
play: build
	@trap : INT; ./$(BUILD)/blackjack; status=$$?; [ $$status -eq 130 ] || exit $$status

test: SETUP = test
test: build web tests/platform/web/node_modules/.package-lock.json
	@ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure --progress

# The packages of the set named by the target (play unless it says otherwise), then a quiet
# build (of everything, unless the target names one): one progress line, and the configure
# step's or the build's output only when it fails (tools/build.sh).
SETUP ?= play
BUILD_TARGET ?= all
build:
	@tools/ensure-packages.sh $(SETUP)
	@JOBS=$(JOBS) tools/build.sh $(BUILD) --target $(BUILD_TARGET) -DCMAKE_BUILD_TYPE=RelWithDebInfo

clean:
	rm -rf $(BUILD) build-emscripten build-web

# The browser edition: emscripten builds in build-emscripten/, and the page's files alone are
# copied to build-web/, the folder to put on any static web host, each with its compressed
# copies (.gz, .br) for hosts that serve those.
WEB_FILES = index.html rest.js manifest.webmanifest sw.js icon-192.png icon-512.png icon-maskable-512.png
.PHONY: web web-play
web:
	@tools/ensure-packages.sh web
	@CONFIGURE_WITH=emcmake JOBS=$(JOBS) tools/build.sh build-emscripten -DCMAKE_BUILD_TYPE=MinSizeRel
	@rm -rf build-web && mkdir -p build-web
	@cp $(addprefix build-emscripten/web/,$(WEB_FILES)) build-web/
	@sep=$$(printf '%078d' 0 | tr 0 -); { cat data/web-licence.txt; printf '\n%s\n\n' "$$sep"; \
	  cat LICENSE; printf '\n%s\n\n' "$$sep"; cat /usr/share/common-licenses/GPL-2; } > build-web/LICENSE.txt
	@python3 tools/precompress.py $(addprefix build-web/,$(WEB_FILES) LICENSE.txt)

# The browser tests' npm packages (puppeteer-core, driving Debian's chromium), as locked.
tests/platform/web/node_modules/.package-lock.json: tests/platform/web/package-lock.json
	@tools/ensure-packages.sh web-test
	@cd tests/platform/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null

# Serves build-web/ on 127.0.0.1 (PORT=0: any free port) and prints the address.
PORT ?= 8000
web-play: web
	@tools/ensure-packages.sh web-test
	node tools/web_serve.mjs build-web $(PORT)

# Plays one scripted game in a pseudo-terminal and prints the performance table, times the
# raster of a full frame, plays the same game in the page and in the window under Xvfb, then
# measures the whole-game fuzzer's games a second on one core.
.PHONY: bench
bench: SETUP = bench
bench: build web tests/platform/web/node_modules/.package-lock.json
	@/usr/bin/python3 tools/bench.py $(BUILD)/blackjack
	./$(BUILD)/bench_raster
	@EXPECTED_SCREENS=$(BUILD)/tests/platform/web/expected_screens node tools/bench_web.mjs
	/usr/bin/python3 tools/window_bench.py $(BUILD)
	@tools/fuzz.sh speed

# Reliability (docs/reliability.md): the whole test suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer (but the browser's tests: the page's WebAssembly is not sanitized),
# each fuzz target (whole games, the renderer against libvterm, the key decoder) for
# FUZZ_SECONDS, and the linters.
FUZZ_SECONDS ?= 60
.PHONY: sanitize fuzz lint

sanitize:
	@tools/ensure-packages.sh sanitize
	@JOBS=$(JOBS) tools/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLACKJACK_SANITIZE=ON \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	@ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0 \
	  ctest --test-dir build-asan -j$(JOBS) --output-on-failure --label-exclude '^web$$'

fuzz:
	@tools/ensure-packages.sh fuzz
	@tools/fuzz.sh $(FUZZ_SECONDS)

lint:
	@tools/ensure-packages.sh lint
	@tools/lint.sh

# Releases (README.md, "Install"): the Debian package in build-deb/, the source tarball and
# the browser edition's zip in dist/; install and uninstall for a build from source, under
# PREFIX and DESTDIR.
PREFIX ?= /usr/local
.PHONY: deb dist install uninstall

deb:
	@tools/ensure-packages.sh package
	@JOBS=$(JOBS) tools/package.sh build-deb

dist:
	@tools/ensure-packages.sh package
	@tools/dist.sh dist

install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall:
	cmake --build $(BUILD) --target uninstall
