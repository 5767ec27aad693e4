# The two entry points: `make demo` builds the sample data, boots the client on it twice against
# local stand-in services, prints a summary and draws the sample UI screen into a picture, then runs
# the bridge on its sample script; `make test`
# builds the presets and runs every test in each (the tsan preset runs the tests of the threaded code,
# labelled "threads").
JOBS ?= $(shell nproc)
# ccache (installed by scripts/setup-deps.sh) speeds up rebuilds; the build does not need it. Expanded
# when a recipe runs, so the first run already finds what deps installed.
LAUNCHER = $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: deps demo test build-release build-asan build-tsan build-demo clean

deps:
	bash scripts/setup-deps.sh

# One configure and build per preset (explicit rules: make applies no pattern rule to a phony target);
# the second argument, when given, names the only targets to build.
define build_preset
	cmake --preset $(1) $(LAUNCHER)
	cmake --build --preset $(1) -j $(JOBS) $(if $(2),--target $(2))
endef

# What the demo runs: the client, the package and resource builders, the stand-in services and the
# UI screenshot tool.
DEMO_TARGETS := tarvix mkpkg mkres resource_server report_server game_peer uishot

build-release: deps
	$(call build_preset,release)

build-asan: deps
	$(call build_preset,asan)

build-tsan: deps
	$(call build_preset,tsan)

build-demo: deps
	$(call build_preset,release,$(DEMO_TARGETS))

# The boot twice against local stand-in services (scripts/demo.py: sample data, servers, summary, the
# picture build/release/demo/ui-screen.png of the sample UI screen), then the bridge's demo script.
demo: build-demo
	python3 scripts/demo.py build/release
	./build/release/app/tarvix script sample/scripts/demo.lua --dt 0.02 --frames 600

test: build-release build-asan build-tsan
	ctest --preset release --no-tests=error
	ctest --preset asan --no-tests=error
	ctest --preset tsan --no-tests=error

clean:
	rm -rf build
