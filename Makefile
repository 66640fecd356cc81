# The two commands a new user needs: `make run` and `make test`.
BUILD := build
CMAKE_FLAGS ?=
# Per user: the notes live beside the program, so it goes where the user writes.
PREFIX ?= $(HOME)/.local

.PHONY: all deps test-deps build test run install uninstall format clean check-sanitize fuzz

all: build

deps: $(BUILD)/.deps-run

# Looked at again only when the package list or the installed packages change.
$(BUILD)/.deps-run: scripts/install-deps $(wildcard /var/lib/dpkg/status)
	@scripts/install-deps run
	@mkdir -p $(BUILD) && touch $@

test-deps:
	@scripts/install-deps run test

$(BUILD)/build.ninja: | $(BUILD)/.deps-run
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# The two programs alone: no tests, no benchmarks.
build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target vintora vintora-calc

# Configured again so that what test-deps has just installed is found.
test: test-deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j2
	$(MAKE) fuzz FUZZ_SECONDS=10

install: build
	@scripts/install-vintora install "$(PREFIX)" "$(BUILD)"

uninstall:
	@scripts/install-vintora uninstall "$(PREFIX)"

run: install
	"$(PREFIX)/bin/vintora"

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
check-sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DVINTORA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD)
	scratch=$$(mktemp -d -t vintora-sanitizer.XXXXXX) && chmod 755 $$scratch && \
	mkdir -m 1777 $$scratch/reports && cp tests/lsan.supp $$scratch/ && \
	cd $(SANITIZE_BUILD) && \
	ASAN_OPTIONS=log_path=$$scratch/reports/asan:log_exe_name=1:detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$$scratch/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=log_path=$$scratch/reports/ubsan:halt_on_error=1:print_stacktrace=1 \
	ctest --output-on-failure -j2; status=$$?; \
	if [ -n "$$(ls -A $$scratch/reports)" ]; then \
	    head -n 10000 $$scratch/reports/*; echo "sanitizer reports above"; status=1; fi; \
	rm -rf $$scratch; exit $$status

# libFuzzer targets built with clang: each runs over its seeds, then FUZZ_SECONDS of new inputs.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
fuzz: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVINTORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD)
	cd $(FUZZ_BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -j2
