# make demo: build and run ferrow on the bundled sample BBS tree.
# make test: build and run every test, plainly and under the sanitizers, and
# each fuzz target for a few seconds from its seed corpus (built with clang).
# make fuzz: the long form, every fuzz target for FUZZ_RUNS executions.
# Each first installs the Debian packages it lacks (scripts/install-deps.sh).
# make install [PREFIX=/usr/local] and make package (a .deb, checked with
# lintian when it is installed) build and install.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 10000000
PREFIX ?= /usr/local
JOBS := $(shell nproc 2>/dev/null || echo 2)

# Expanded only when a recipe runs, after the packages are in: a new build
# directory gets Ninja when it is there, an existing one keeps its generator.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G "$(if $(shell command -v ninja 2>/dev/null),Ninja,Unix Makefiles)")
configure = cmake -S . -B $(1) $(call generator,$(1)) $(2) $(CMAKE_FLAGS)

define build_program
$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
cmake --build $(BUILD) -j $(JOBS)
endef

# ctest would pass with the GoogleTest tests missing; make test must not.
# The fuzz targets, with clang and its libFuzzer.
define build_fuzzers
$(call configure,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DFERROW_FUZZ=ON)
cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
endef

define run_tests
@test -x $(1)/ferrow_tests || { echo "make test: $(1)/ferrow_tests was not built (GoogleTest not found)" >&2; exit 1; }
cd $(1) && ctest --output-on-failure -j $(JOBS)
endef

.PHONY: all demo test fuzz bench install package clean build-deps demo-deps test-deps package-deps fuzz-deps

all: build-deps
	$(build_program)

demo: demo-deps
	$(build_program)
	scripts/demo.sh "$(abspath $(BUILD))/ferrow" "$(abspath $(BUILD))/demo"

test: test-deps
	$(build_program)
	$(call run_tests,$(BUILD))
	$(call configure,$(SANITIZE_BUILD),-DCMAKE_BUILD_TYPE=Debug -DFERROW_SANITIZE=ON)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(call run_tests,$(SANITIZE_BUILD))
	$(build_fuzzers)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

fuzz: fuzz-deps
	$(build_fuzzers)
	scripts/fuzz_long.sh "$(abspath $(FUZZ_BUILD))" $(FUZZ_RUNS)

bench: build-deps
	$(build_program)
	$(BUILD)/tic_run_bench

install: build-deps
	$(build_program)
	cmake --install $(BUILD) --prefix "$(PREFIX)"

package: package-deps
	$(build_program)
	cd $(BUILD) && cpack -G DEB

build-deps demo-deps test-deps package-deps fuzz-deps:
	scripts/install-deps.sh $(@:-deps=)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
