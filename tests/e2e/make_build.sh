#!/bin/bash
# `make build`, the step `make run` takes before it installs and starts the
# program, in a fresh build folder where only the packages for running are
# there (GoogleTest and Google Benchmark are hidden from CMake): it
# configures and builds the two programs, and no test or benchmark. A
# stand-in for the compiler and the linker makes only the files they would
# make, so this takes seconds.
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$tmp/no-compiler" <<'SCRIPT'
#!/bin/sh
# Makes the files a compiler, linker or ranlib call would make: -o, -MF.
out= dep= previous=
for arg; do
    case $previous in -o) out=$arg ;; -MF) dep=$arg ;; esac
    previous=$arg
done
[ -z "$out" ] || : >"$out"
[ -z "$dep" ] || printf '%s:\n' "$out" >"$dep"
SCRIPT
chmod +x "$tmp/no-compiler"

build="$tmp/build"
flags="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"
flags="$flags -DCMAKE_CXX_COMPILER_LAUNCHER=$tmp/no-compiler"
flags="$flags -DCMAKE_CXX_LINKER_LAUNCHER=$tmp/no-compiler -DCMAKE_RANLIB=$tmp/no-compiler"
make -C "${VINTORA_SOURCE:?}" BUILD="$build" CMAKE_FLAGS="$flags" build >"$tmp/log" 2>&1 ||
    fail "make build: $(tail -20 "$tmp/log")"
for program in vintora vintora-calc; do
    [ -f "$build/$program" ] || fail "$program was not built"
done
extra=$(find "$build" -type f \( -name 'core_*_tests' -o -name 'ui_*_test' -o -name '*_bench' \
    -o -name '*_qbench' \) | sed "s|^$build/||")
[ -z "$extra" ] || fail "make build built tests or benchmarks: $extra"
echo "make build: only vintora and vintora-calc"
