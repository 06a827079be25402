# The browser build (included by the top-level Makefile).
#   make web                        build the game for browsers into build/web/
#   make serve-web                  serve build/web/ at http://127.0.0.1:8080/ (PORT=... to change)
#   make serve-web ADDRESS=0.0.0.0  serve it to other machines too, e.g. a phone on this network
#   make test-web                   the unit tests under node, then the page in Chromium
#   make bench-web                  the page's first visit measured in Chromium (bench/README.md)
WEB_BUILD_TYPE ?= Release
PORT ?= 8080
# Serving beyond this machine has to be asked for on the command line, never picked up from an
# ADDRESS that happens to be in the environment.
ifneq ($(origin ADDRESS),command line)
ADDRESS := 127.0.0.1
endif

WEB_CMAKE_DIR := build/web-cmake
WEB_TESTS_DIR := build/web-tests
WEB_OUT_DIR := build/web

.PHONY: web web-deps serve-web test-web test-web-unit test-web-browser bench-web

# emcc's optimiser runs under node and needs Debian's node modules; Playwright must never fetch
# a browser of its own.
web web-deps test-web test-web-unit test-web-browser: export NODE_PATH = /usr/share/nodejs
web web-deps test-web test-web-unit test-web-browser: export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD = 1

web-deps:
	scripts/install-deps --web

web: web-deps
	emcmake cmake -S . -B $(WEB_CMAKE_DIR) -G Ninja -DQS_BUILD_TESTS=OFF \
	  -DCMAKE_BUILD_TYPE=$(WEB_BUILD_TYPE) >/dev/null
	cmake --build $(WEB_CMAKE_DIR) -j $(JOBS) --target quillstead
	rm -rf $(WEB_OUT_DIR).new
	mkdir -p $(WEB_OUT_DIR).new
	cp web/index.html $(WEB_CMAKE_DIR)/quillstead.js $(WEB_CMAKE_DIR)/quillstead.wasm $(WEB_OUT_DIR).new/
	if [ -f $(WEB_CMAKE_DIR)/quillstead.data ]; then cp $(WEB_CMAKE_DIR)/quillstead.data $(WEB_OUT_DIR).new/; fi
	web/package-page $(WEB_OUT_DIR).new
	rm -rf $(WEB_OUT_DIR)
	mv $(WEB_OUT_DIR).new $(WEB_OUT_DIR)
	@echo "web: built $(WEB_OUT_DIR)/ (make serve-web to play it)"

serve-web:
	@test -f $(WEB_OUT_DIR)/index.html || { echo "serve-web: $(WEB_OUT_DIR)/ has no page yet; run 'make web' first" >&2; exit 2; }
	web/serve $(WEB_OUT_DIR) "$(ADDRESS)" "$(PORT)"

test-web: test-web-unit test-web-browser

test-web-unit: web-deps
	emcmake cmake -S . -B $(WEB_TESTS_DIR) -G Ninja -DQS_BUILD_TESTS=ON \
	  -DCMAKE_BUILD_TYPE=$(WEB_BUILD_TYPE) >/dev/null
	cmake --build $(WEB_TESTS_DIR) -j $(JOBS)
	ctest --test-dir $(WEB_TESTS_DIR) --output-on-failure -j $(JOBS)

web/node_modules/.package-lock.json: web/package-lock.json web/package.json
	cd web && npm ci --no-audit --no-fund --ignore-scripts
	touch $@

test-web-browser: web web/node_modules/.package-lock.json
	cd web && node --test --test-reporter=spec tests/

bench-web: export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD = 1
bench-web: web web/node_modules/.package-lock.json
	node bench/page/first-visit.mjs
