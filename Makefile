# The two entry points: `make demo` runs the client on its bundled sample data, then the bridge on
# its sample script; `make test` builds both presets and runs every test in each.
JOBS ?= $(shell nproc)

.PHONY: deps demo test build-release build-asan clean

deps:
	bash scripts/setup-deps.sh

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

demo: build-release
	./build/release/app/tarvix --data sample/data
	./build/release/app/tarvix script sample/scripts/demo.lua --dt 0.02 --frames 600

test: build-release build-asan
	ctest --preset release
	ctest --preset asan

clean:
	rm -rf build
