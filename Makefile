# The two commands: `make run` and `make test`. Both install what is missing first.
# `make web` builds the browser page, `make web-serve` serves it (HOST=0.0.0.0 for a phone).
JOBS ?= $(shell nproc)
BUILD_RELEASE := build/release
BUILD_ASAN := build/asan
BUILD_WEB := build/web
BUILD_FUZZ := build/fuzz
ARGS ?=
HOST ?= 127.0.0.1
PORT ?= 8080

.PHONY: format run test setup configure build build-game build-asan build-fuzz bench fuzz shots sounds-report clean web web-serve web-test

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset release >/dev/null

# Only what the game needs: the tests and benchmarks wait for `make test`.
build-game: configure
	@cmake --build $(BUILD_RELEASE) --target hayrush -j $(JOBS)

build: configure
	@cmake --build $(BUILD_RELEASE) -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)

# The fuzz targets alone, built with clang's libFuzzer under the same sanitizers.
build-fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS)

run: build-game
	@$(BUILD_RELEASE)/src/app/hayrush $(ARGS)

# Every test in the release build, then again under AddressSanitizer and UBSan, then each fuzz
# target for a few seconds, then the browser page in headless Chromium. Benchmarks are built (so
# they keep compiling) but not run.
test: build build-asan build-fuzz
	@ctest --preset release -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@ctest --preset fuzz -j $(JOBS)
	@$(MAKE) --no-print-directory web-test

# The browser libraries are built once into build/web-libs (scripts/web-libs.sh).
web:
	@bash scripts/web-setup.sh
	@JOBS=$(JOBS) bash scripts/web-libs.sh
	@cmake --preset web >/dev/null
	@cmake --build $(BUILD_WEB) -j $(JOBS)

web-serve: web
	@node web/serve.mjs --host $(HOST) --port $(PORT)

web-test: web
	@cd web/test && npm ci --no-audit --no-fund --loglevel=error
	@node web/test/page.test.mjs $(BUILD_WEB)/page

# Every benchmark, then the field workload, then one table of the targets beside what was
# measured (bench/targets.json). CORE=N pins them all to one core.
bench: build
	@CORE=$(CORE) sh bench/run.sh $(BUILD_RELEASE)

# A fixed set of screenshots from scripted runs and of every level at the start of play.
shots: build-game
	@sh tools/shots/run.sh $(BUILD_RELEASE)/src/app/hayrush build/shots

# Each clip's length, peak and loudness, its level against the engine and its share of
# 200-800 Hz; then the mix of the autoplayer's run of level 3 (build/sounds/level03.wav).
sounds-report: configure
	@cmake --build $(BUILD_RELEASE) --target hayrush hr_sounds hr_soundsreport -j $(JOBS)
	@mkdir -p build/sounds
	@$(BUILD_RELEASE)/src/app/hayrush --headless --autoplay --scene 3 --seconds 60 \
	    --trace build/sounds/level03.jsonl --sample-every 60 --audio-out build/sounds/level03.wav >/dev/null
	@$(BUILD_RELEASE)/tools/soundsreport/hr_soundsreport $(BUILD_RELEASE)/built/sounds \
	    --mix build/sounds/level03.wav --trace build/sounds/level03.jsonl

# Every fuzz target for ten minutes, all at once (build/fuzz/fuzz/found/ keeps what they find).
fuzz: build-fuzz
	@ctest --test-dir $(BUILD_FUZZ) -C long -R _long -j 5 --output-on-failure

# Applies .clang-format to every C++ file of ours (make test checks it).
format: setup
	@tools/checkformat/run.sh --fix

clean:
	@rm -rf build
