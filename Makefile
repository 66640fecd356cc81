# The two commands a new user needs: `make run` and `make test`.
BUILD := build
CMAKE_FLAGS ?=

.PHONY: all deps build test run format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

run: build
	./$(BUILD)/vintora

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Build outputs only: the memo and settings files beside build/vintora stay.
clean:
	[ ! -f $(BUILD)/build.ninja ] || cmake --build $(BUILD) --target clean
