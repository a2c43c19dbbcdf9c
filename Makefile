# The two set-up commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# The example project that `make run` opens: Tovik, Bramwick or Fietsplein.
EXAMPLE ?= Tovik

.PHONY: run test deps build configure

deps:
	scripts/install-deps

configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps
	$(MAKE) build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

run: deps
	$(MAKE) build
	scripts/run-bundle $(BUILD_DIR) $(EXAMPLE)
