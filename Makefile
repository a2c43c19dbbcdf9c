# The two set-up commands of the README, `make run` and `make test`, and the
# checked builds: `make sanitize` (the unit and engine tests under
# AddressSanitizer and UndefinedBehaviorSanitizer) and `make fuzz` (every fuzz
# target for FUZZ_SECONDS on its seeds).
BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build-sanitize
FUZZ_BUILD_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 8
# The example project that `make run` opens: Tovik, Bramwick or Fietsplein.
EXAMPLE ?= Tovik

.PHONY: run test deps build configure sanitize fuzz

deps:
	scripts/install-deps

# A configured build folder is left to the build: Ninja runs CMake again
# itself when a CMake file or the commit changed.
configure:
	@test -f $(BUILD_DIR)/build.ninja || \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps
	$(MAKE) build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

run: deps
	$(MAKE) build
	scripts/run-bundle $(BUILD_DIR) $(EXAMPLE)

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWIN_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS) --target headless_tests
	cd $(SANITIZE_BUILD_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan-suppressions.txt \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900 -L 'unit|engine'

fuzz: deps
	CC=clang-16 CXX=clang++-16 cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWIN_FUZZ=ON
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) scripts/fuzz $(FUZZ_BUILD_DIR)
