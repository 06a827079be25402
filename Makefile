# One command each on a fresh Debian 12 machine: every target installs what it needs first.
#   make play    build and start the game (headless where there is no display)
#   make test    build the asan preset and run every test
#   make bench   build the release preset and run the benchmarks
#   make lint    formatting check and clang-tidy (make format fixes the formatting)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps play test bench fuzz crash-test soak lint format clean

deps:
	scripts/install-deps

build/%/build.ninja: deps
	cmake --preset $*

play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target quillstead
	scripts/play $(ARGS)

# Windowed tests need a display: under Xvfb when there is none. The browser build's tests follow.
test: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	if [ -n "$${DISPLAY:-}" ]; then ctest --preset asan -j $(JOBS); \
	else xvfb-run -a -s '-screen 0 720x1280x24 -noreset' ctest --preset asan -j $(JOBS); fi
	$(MAKE) --no-print-directory test-web

bench:
	scripts/install-deps --bench
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	scripts/run-bench

fuzz:
	scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# 500 kills of the autoplay at random moments, each checked after a restart, and 80 fresh games
# killed in their first second that must then finish the tutorial (a few of each run in `make test`).
crash-test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target quillstead
	scripts/crash-test --runs $(or $(RUNS),500) --seed $(or $(SEED),1) --early-games $(or $(EARLY),80)

# Ten hours of autoplay under ASan/UBSan and the file writers under TSan (HOURS= to change).
soak: deps
	scripts/soak --hours $(or $(HOURS),10)

# The format check and clang-tidy over the asan build's compile database (configuring is enough).
lint:
	scripts/install-deps --lint
	cmake --preset asan >/dev/null
	scripts/lint -j $(JOBS)

format:
	scripts/install-deps --lint
	git ls-files -z -- '*.cpp' '*.hpp' '*.h' | xargs -0 -r clang-format -i

clean:
	rm -rf build

-include web/web.mk
