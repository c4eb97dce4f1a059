# make run   installs what is missing, builds, and starts the program (under Xvfb with a
#            screenshot when there is no display).
# make test  the same set-up, then every test (and the sanitizer tests in their own build).
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test test-sanitize format clean

all: build

setup:
	@tools/setup/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@tools/run.sh $(BUILD)/dist $(FILE)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	$(MAKE) test-sanitize

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DTAVLO_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

$(TSAN_BUILD)/build.ninja:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DTAVLO_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

# Only the tests that ask for a sanitizer are built in these two builds.
test-sanitize: setup $(ASAN_BUILD)/build.ninja $(TSAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target sanitize_tests
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 --no-tests=ignore
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target sanitize_tests
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 --no-tests=ignore

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
