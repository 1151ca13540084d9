#!/usr/bin/env bash
# Start-up time and resident memory of vornic on a virtual X display (Xvfb).
#
#   bench/startup.sh [BUILD_DIR [RUNS [PROFILE]]]   (defaults: build, 20, none)
#
# BUILD_DIR holds vornic and bench/startup_bench (the target startup_bench,
# built when Xlib's development files, libx11-dev, are installed).
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath "${1:-$source_dir/build}")
runs=${2:-20}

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

# The benchmark gives the program profiles of its own in a fresh directory.
"$bench" "$build_dir/vornic" "$source_dir" "$runs" "${3:-none}"
