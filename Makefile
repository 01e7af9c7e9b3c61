# The two commands: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD_RELEASE := build/release
BUILD_ASAN := build/asan
ARGS ?=

.PHONY: run test setup configure build build-game build-asan bench shots clean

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

run: build-game
	@$(BUILD_RELEASE)/src/app/hayrush $(ARGS)

# Every test in the release build, then again under AddressSanitizer and UBSan.
# Benchmarks are built (so they keep compiling) but not run here.
test: build build-asan
	@ctest --preset release -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: build
	@for b in $(BUILD_RELEASE)/bench/*/*_bench; do echo "== $$b"; $$b; done

# A fixed set of screenshots from scripted runs of level 1, for looking at the picture.
shots: build-game
	@sh tools/shots/run.sh $(BUILD_RELEASE)/src/app/hayrush build/shots

clean:
	@rm -rf build
