#!/usr/bin/env bash
# Sets up the machine (Debian 12), builds everything and runs every test.
# The build goes into build/ at the top of the tree, or into $VORNIC_BUILD_DIR.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VORNIC_BUILD_DIR:-$top/build}
jobs=$(nproc)

"$top/scripts/install-deps.sh"

generator=()
if [ ! -f "$build/CMakeCache.txt" ]; then
    generator=(-G Ninja)
fi
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
