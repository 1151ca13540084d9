#!/usr/bin/env bash
# Sets up the machine (Debian 12), builds the calculator and starts it in the
# top of the tree, where its help library qz.hlp is. The build goes into
# build/, or into $VORNIC_BUILD_DIR.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VORNIC_BUILD_DIR:-$top/build}

"$top/scripts/install-deps.sh"

generator=()
if [ ! -f "$build/CMakeCache.txt" ]; then
    generator=(-G Ninja)
fi
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target vornic
cd "$top"
exec "$build/vornic"
