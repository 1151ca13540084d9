#!/usr/bin/env bash
# Sets up the machine (Debian 12), builds everything and runs every test;
# then builds the program and its tests once more with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test again, so that a memory
# fault or undefined behaviour fails the run even where a test's own checks
# pass. The builds go into build/ and build-asan/ at the top of the tree, or
# into $VORNIC_BUILD_DIR and $VORNIC_SANITIZE_BUILD_DIR.
#
# The sanitizer build leaves out the fuzz target, which every build already
# makes with both sanitizers and runs in the first pass, and the benchmarks.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VORNIC_BUILD_DIR:-$top/build}
sanitized=${VORNIC_SANITIZE_BUILD_DIR:-$top/build-asan}
jobs=$(nproc)

"$top/scripts/install-deps.sh"

# configure DIR OPTION...
configure() {
    local dir=$1 generator=()
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        generator=(-G Ninja)
    fi
    cmake -S "$top" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

configure "$build"
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

echo "== the same tests with AddressSanitizer and UndefinedBehaviorSanitizer"
# Every finding ends the process with an error; the leaks let pass are the
# objects kept on purpose until the end, named in tests/lsan.supp.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
configure "$sanitized" -DVORNIC_SANITIZE=ON -DVORNIC_FUZZ=OFF -DVORNIC_BENCH=OFF
cmake --build "$sanitized" -j"$jobs"
ctest --test-dir "$sanitized" --output-on-failure -j"$jobs"
