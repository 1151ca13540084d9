#!/usr/bin/env bash
# Start-up time and resident memory of vornic on a virtual X display (Xvfb).
#
#   bench/startup.sh [BUILD_DIR [RUNS]]      (defaults: build, 20)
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

work=$(mktemp -d "${TMPDIR:-/tmp}/vornic-startup-sh.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# A display of our own, on a number the server picks and reports when ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "startup.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# The benchmark gives the program profiles of its own in a fresh directory.
"$bench" "$build_dir/vornic" "$source_dir" "$runs"
