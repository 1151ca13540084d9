#!/usr/bin/env bash
# Start-up time and resident memory of vornic on a virtual X display (Xvfb).
#
#   bench/startup.sh [BUILD_DIR [RUNS [PROFILE [equations]]]]
#                                      (defaults: build, 20, none, no equations)
#
# With "equations" the program starts in a directory of 20 equation files
# holding 10,000 equations, names of 2 to 8 letters spread over A to Z, which
# it reads at start-up; with "equations100k" of 20 files holding 100,000;
# with "large" of one equation file of 200 MB of short lines; otherwise in
# the source tree, which holds none.
#
# BUILD_DIR holds vornic and bench/startup_bench (the target startup_bench,
# built when Xlib's development files, libx11-dev, are installed).
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath "${1:-$source_dir/build}")
runs=${2:-20}
library=${4:-}

bench="$build_dir/bench/startup_bench"
if [ ! -x "$build_dir/vornic" ] || [ ! -x "$bench" ]; then
    echo "startup.sh: build first: cmake --build $build_dir --target startup_bench" >&2
    echo "            (startup_bench needs Xlib's development files, libx11-dev)" >&2
    exit 1
fi
command -v Xvfb >/dev/null || {
    echo "startup.sh: Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
}

# A work directory and a display of our own, gone when the script ends.
# shellcheck source=../tests/e2e/common.sh
. "$source_dir/tests/e2e/common.sh" vornic-startup-sh
start_display

start_dir=$source_dir
if [ -n "$library" ]; then
    start_dir="$work/library"
    mkdir -p "$start_dir"
    cp "$source_dir/qz.hlp" "$start_dir/"
fi
if [ "$library" == large ]; then
    awk 'BEGIN { for (i = 0; i < 100000; i++) printf "E%d 1 A+1\n", i }' >"$start_dir/block"
    while [ "$(stat -c %s "$start_dir/large.eqn" 2>/dev/null || echo 0)" -lt 200000000 ]; do
        cat "$start_dir/block" >>"$start_dir/large.eqn"
    done
    rm "$start_dir/block"
elif [ -n "$library" ]; then
    count=10000
    [ "$library" == equations100k ] && count=100000
    awk -v dir="$start_dir" -v count="$count" 'BEGIN {
        srand(7)
        for (i = 0; i < count; i++) {
            n = 2 + int(rand() * 7); name = ""
            for (k = 0; k < n; k++) name = name sprintf("%c", 65 + int(rand() * 26))
            printf "%s %d A*B+C/2-SQRT(A)\n", name, int(rand() * 4) > (dir "/lib" (i % 20) ".eqn")
        }
    }'
fi

# The benchmark gives the program profiles of its own in a fresh directory.
"$bench" "$build_dir/vornic" "$start_dir" "$runs" "${3:-none}"
