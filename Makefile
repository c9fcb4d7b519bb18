# Quick start: `make demo` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps demo-deps package-deps build program demo readme-gif test test-sanitize sanitize-build fuzz fuzz-scripts fuzz-engines clean bench package package-test web web-serve test-web web-bench playground-shot

all: build

# What running and building need; the test tools come only with the targets that test.
demo-deps:
	@bash tools/install-deps.sh run build

deps:
	@bash tools/install-deps.sh run build test editors package

package-deps:
	@bash tools/install-deps.sh run build package

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Configured again each time, so a build folder first made without the test tools gains the tests.
build: deps $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only the program, the object tool and the examples with their objects: no tests.
program: demo-deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS) --target vortan m3d examples

# In a window on a desktop; without a display the animation is recorded to a GIF instead.
demo: program
	@cd $(BUILD)/examples && if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ../vortan cube.anx; \
	else \
	  ../vortan --headless --no-wait --record cube.gif cube.anx && \
	  echo "No display here: the cube was recorded to $(CURDIR)/$(BUILD)/examples/cube.gif"; \
	fi

# The README's picture of the cube example.
readme-gif: program
	@cd $(BUILD)/examples && ../vortan --headless --no-wait --size 320x240 --fps 30 --record $(CURDIR)/docs/cube.gif cube.anx

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package: a Release build of the programs and examples (no tests) for the prefix
# /usr, packed by CPack into $(PACKAGE_BUILD)/vortan_VERSION_ARCH.deb.
PACKAGE_BUILD ?= build-package

package: package-deps
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DVORTAN_TESTS=OFF >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@cd $(PACKAGE_BUILD) && cpack -G DEB

# Lintian's checks of the package (any error fails), then the package unpacked into a
# temporary root: its dependencies, its files, every example run with the installed program
# from a copy of the installed folder, the Vim files found by Vim.
package-test: package
	@python3 tests/package/check_deb.py $(PACKAGE_BUILD) $(CURDIR)

# The whole suite again, built with AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer. A sanitizer report ends the program with its own exit code, which
# no case expects, so every report fails its test.
SANITIZE_BUILD ?= build-sanitize
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:exitcode=86 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=86 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORTAN_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Only the program, built with the sanitizers.
sanitize-build: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORTAN_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target vortan

# The libFuzzer targets (fuzz/), built with clang and the sanitizers, each run for FUZZ_SECONDS.
# The interpreter target also starts from FUZZ_GENERATED_SEEDS scripts of the script generator.
# Findings land in $(FUZZ_BUILD)/fuzz-run/TARGET/artifacts/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_GENERATED_SEEDS ?= 400

fuzz:
	@bash tools/install-deps.sh fuzz
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@python3 fuzz/scriptgen.py $(FUZZ_BUILD)/generated-seeds --seeds 0:$(FUZZ_GENERATED_SEEDS) --max-bytes 8192
	@for target in tokenizer interpreter m3d; do \
	  extra=; [ $$target = interpreter ] && extra=$(FUZZ_BUILD)/generated-seeds; \
	  bash fuzz/run.sh $(FUZZ_BUILD) $$target $(FUZZ_SECONDS) $$extra || exit 1; \
	done

# Generated scripts (fuzz/scriptgen.py) through the program itself, the release build and the
# sanitizer build side by side, for FUZZ_SCRIPT_MINUTES from seed FUZZ_SCRIPT_FIRST. Each
# finding is kept with its seed in FUZZ_SCRIPT_FINDINGS.
FUZZ_SCRIPT_MINUTES ?= 10
FUZZ_SCRIPT_FIRST ?= 0
FUZZ_SCRIPT_FINDINGS ?= $(SANITIZE_BUILD)/fuzz-scripts/findings

fuzz-scripts: build sanitize-build
	@$(SANITIZER_ENV) python3 fuzz/generate_run.py --vortan $(BUILD)/vortan \
	  --sanitized $(SANITIZE_BUILD)/vortan --first $(FUZZ_SCRIPT_FIRST) \
	  --minutes $(FUZZ_SCRIPT_MINUTES) --findings $(FUZZ_SCRIPT_FINDINGS) --quiet

# The engines against each other (fuzz/differential_run.py): generated scripts run with the
# token walker alone, the compiled path and the eager compiled path, for FUZZ_ENGINE_MINUTES;
# any difference in exit code, standard output or standard error is kept in
# FUZZ_ENGINE_FINDINGS.
FUZZ_ENGINE_MINUTES ?= 30
FUZZ_ENGINE_FIRST ?= 0
FUZZ_ENGINE_FINDINGS ?= $(BUILD)/fuzz-engines/findings

fuzz-engines: build
	@python3 fuzz/differential_run.py --vortan $(BUILD)/vortan --first $(FUZZ_ENGINE_FIRST) \
	  --minutes $(FUZZ_ENGINE_MINUTES) --findings $(FUZZ_ENGINE_FINDINGS)

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)

bench: deps
	@bash bench/run.sh

# The playground: the interpreter and the object tool compiled to WebAssembly with Debian's
# Emscripten, and the page around them, as a static folder $(WEB_BUILD)/site that any static
# host can serve. The examples come with the objects the native build makes for them.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Debian's emcc finds its JavaScript dependencies (acorn) only through NODE_PATH.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	@bash tools/install-deps.sh web
	@cd web && npm ci --no-audit --no-fund --loglevel=error

web: program web/node_modules/.package-lock.json
	@bash tools/install-deps.sh web
	@$(EMSCRIPTEN_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(EMSCRIPTEN_ENV) nice cmake --build $(WEB_BUILD) -j $(JOBS)
	@node web/build.mjs $(WEB_BUILD)/site $(BUILD)/examples $(BUILD)/vortan

web-serve: web
	@echo "Serving the playground at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C ends)"
	@cd $(WEB_BUILD)/site && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The page in headless Chromium, against the native program's output and pictures.
WEB_TEST_ENV = VORTAN_SITE=$(CURDIR)/$(WEB_BUILD)/site VORTAN_NATIVE=$(CURDIR)/$(BUILD)/vortan \
               VORTAN_M3D=$(CURDIR)/$(BUILD)/m3d VORTAN_EXAMPLES=$(CURDIR)/$(BUILD)/examples

test-web: web
	@bash tools/install-deps.sh web-test
	@$(WEB_TEST_ENV) node --test --test-concurrency=1 web/tests/

# The bench scripts in the page against the native program (see bench/README.md).
web-bench: web
	@bash tools/install-deps.sh web-test
	@$(WEB_TEST_ENV) node web/tools/bench.mjs

# The README's picture of the playground.
playground-shot: web
	@bash tools/install-deps.sh web-test
	@$(WEB_TEST_ENV) node web/tools/screenshot.mjs $(CURDIR)/docs/playground.png
