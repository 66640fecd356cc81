# The two commands a new user needs: `make run` and `make test`.
BUILD := build
CMAKE_FLAGS ?=
# Per user: the notes live beside the program, so it goes where the user writes.
PREFIX ?= $(HOME)/.local

.PHONY: all deps test-deps build test run install uninstall format clean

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
