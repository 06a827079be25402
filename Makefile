# One command each on a fresh Debian 12 machine: every target installs what it needs first.
#   make play    build and start the game (headless where there is no display)
#   make test    build the asan preset and run every test
#   make bench   build the release preset and run the benchmarks
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps play test bench fuzz clean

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
	else xvfb-run -a -s '-screen 0 720x1280x24' ctest --preset asan -j $(JOBS); fi
	$(MAKE) --no-print-directory test-web

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	scripts/run-bench

fuzz:
	scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build

-include web/web.mk
