# Entry points for people and CI. `make demo` runs the sample game's whole road (scripts/demo);
# `make test` builds and runs every test under the sanitizers.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: bootstrap build demo test test-asan test-tsan test-fuzz test-fuzz-network bench clean

bootstrap:
	scripts/bootstrap

build: bootstrap
	cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLIN_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS)

demo: build
	scripts/demo $(BUILD)/release

test: bootstrap test-asan test-fuzz test-tsan

test-asan:
	cmake -S . -B $(BUILD)/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARLIN_SANITIZE=address -DMARLIN_BENCH=OFF
	cmake --build $(BUILD)/asan -j $(JOBS)
	cd $(BUILD)/asan && ctest --output-on-failure -j $(JOBS)

test-tsan:
	cmake -S . -B $(BUILD)/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARLIN_SANITIZE=thread -DMARLIN_BENCH=OFF
	cmake --build $(BUILD)/tsan -j $(JOBS) --target tsan_tests
	cd $(BUILD)/tsan && TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan.supp halt_on_error=1" \
	  ctest --output-on-failure -j $(JOBS) -L tsan

# A short libFuzzer run of every content reader (clang), each on a scratch copy of its corpus;
# FUZZ_SECONDS per target, FUZZ_PARALLEL at once. A longer run: see README (Fuzzing).
FUZZ_SECONDS ?= 12
FUZZ_PARALLEL ?= 4
test-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -G Ninja -DMARLIN_FUZZ=ON -DMARLIN_TESTS=OFF -DMARLIN_BENCH=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzz_targets
	scripts/run-fuzzers $(BUILD)/fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

bench: build
	scripts/run-benchmarks $(BUILD)/release

clean:
	rm -rf $(BUILD)
