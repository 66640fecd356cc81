# The two commands a new user needs: `make run` and `make test`.
BUILD := build
CMAKE_FLAGS ?=

.PHONY: all deps build test run format clean check-sanitize fuzz

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j2
	$(MAKE) fuzz FUZZ_SECONDS=10

run: build
	./$(BUILD)/vintora

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Build outputs only: the memo and settings files beside build/vintora stay.
clean:
	[ ! -f $(BUILD)/build.ninja ] || cmake --build $(BUILD) --target clean

# The whole test suite again with address and undefined-behaviour sanitizers. Every report
# of every process (the programs the end-to-end tests start too, also as another user) lands
# in one folder and fails the run; tests/lsan.supp names the few leaks of other libraries
# that are let pass.
SANITIZE_BUILD := build-sanitize
check-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DVINTORA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD)
	scratch=$$(mktemp -d -t vintora-sanitizer.XXXXXX) && chmod 755 $$scratch && \
	mkdir -m 1777 $$scratch/reports && cp tests/lsan.supp $$scratch/ && \
	cd $(SANITIZE_BUILD) && \
	ASAN_OPTIONS=log_path=$$scratch/reports/asan:detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$$scratch/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=log_path=$$scratch/reports/ubsan:halt_on_error=1:print_stacktrace=1 \
	ctest --output-on-failure -j2; status=$$?; \
	if [ -n "$$(ls -A $$scratch/reports)" ]; then \
	    cat $$scratch/reports/*; echo "sanitizer reports above"; status=1; fi; \
	rm -rf $$scratch; exit $$status

# libFuzzer targets built with clang: each runs over its seeds, then FUZZ_SECONDS of new inputs.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVINTORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD)
	cd $(FUZZ_BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -j2
