# Entry points for people and CI. `make demo` runs the client on the sample game;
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

# A short libFuzzer run of the bundle container reader (clang), on a scratch copy of the corpus.
FUZZ_SECONDS ?= 20
test-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -G Ninja -DMARLIN_FUZZ=ON -DMARLIN_TESTS=OFF -DMARLIN_BENCH=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target asset_bundle_fuzz
	rm -rf $(BUILD)/fuzz/corpus && cp -r platform/engine/fuzz/corpus $(BUILD)/fuzz/corpus
	$(BUILD)/fuzz/platform/engine/fuzz/asset_bundle_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  $(BUILD)/fuzz/corpus > $(BUILD)/fuzz/fuzz.log 2>&1; status=$$?; tail -n 12 $(BUILD)/fuzz/fuzz.log; exit $$status
	$(MAKE) --no-print-directory test-fuzz-network

# The receive side of the game-server connection: framing over arbitrary reads, ByteBuffer reads.
NET_FUZZ_SECONDS ?= 10
test-fuzz-network:
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target frame_reader_fuzz byte_buffer_fuzz
	set -e; for pair in frame_reader_fuzz:frames byte_buffer_fuzz:buffers; do \
	  target=$${pair%%:*}; seeds=$${pair##*:}; \
	  rm -rf $(BUILD)/fuzz/corpus-$$seeds && cp -r network/fuzz/corpus/$$seeds $(BUILD)/fuzz/corpus-$$seeds; \
	  $(BUILD)/fuzz/network/fuzz/$$target -max_total_time=$(NET_FUZZ_SECONDS) -print_final_stats=1 \
	    $(BUILD)/fuzz/corpus-$$seeds > $(BUILD)/fuzz/$$target.log 2>&1 || { tail -n 30 $(BUILD)/fuzz/$$target.log; exit 1; }; \
	  tail -n 3 $(BUILD)/fuzz/$$target.log; \
	done

bench: build
	scripts/run-benchmarks $(BUILD)/release

clean:
	rm -rf $(BUILD)
