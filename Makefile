# make demo: build and run ferrow on the bundled sample BBS tree.
# make test: build and run every test, plainly and under the sanitizers.
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all demo test bench clean

all: build/ferrow

build/ferrow: FORCE
	cmake -S . -B build -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

demo: build/ferrow
	scripts/demo.sh "$(CURDIR)/build/ferrow" "$(CURDIR)/build/demo"

test:
	cmake -S . -B build -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build-sanitize -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DFERROW_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

bench: build/ferrow
	build/tic_run_bench

clean:
	rm -rf build build-sanitize

FORCE:
