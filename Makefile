# Set-up, build, play and test in one word each; see README.md. Each target installs the
# Debian packages it needs (tools/ensure-packages.sh) and says little unless something fails.
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: play test build clean

play: build
	@./$(BUILD)/blackjack

test: SETUP = test
test: build
	@ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure

# The packages of the set named by the target (play unless it says otherwise), then a quiet
# build: the configure step is shown only when it fails, and of the build only what it does.
SETUP ?= play
build:
	@tools/ensure-packages.sh $(SETUP)
	@JOBS=$(JOBS) tools/build.sh $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

clean:
	rm -rf $(BUILD)

# Plays one scripted game in a pseudo-terminal and prints the performance table, then times
# the raster of a full frame.
.PHONY: bench
bench: SETUP = bench
bench: build
	@/usr/bin/python3 tools/bench.py $(BUILD)/blackjack
	./$(BUILD)/bench_raster

# Reliability (docs/reliability.md): the whole test suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target (whole games, the renderer against libvterm, the
# key decoder) for FUZZ_SECONDS, and the linters.
FUZZ_SECONDS ?= 60
.PHONY: sanitize fuzz lint

sanitize:
	@tools/ensure-packages.sh sanitize
	@JOBS=$(JOBS) tools/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLACKJACK_SANITIZE=ON \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	@ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0 \
	  ctest --test-dir build-asan -j$(JOBS) --output-on-failure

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
	@tools/package.sh build-deb

dist:
	@tools/ensure-packages.sh package
	@tools/dist.sh dist

install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall:
	cmake --build $(BUILD) --target uninstall
