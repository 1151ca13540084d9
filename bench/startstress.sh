#!/usr/bin/env bash
# Starts vornic many times on virtual X displays (Xvfb) while the machine is
# loaded, and counts the starts that end cleanly: the main window "Vornic"
# appears, and the program ends with exit code 0 after Alt+F4. Any other end
# (a signal such as SIGABRT, another exit code, no window within the time)
# is a failed start; its output is kept in the report directory.
#
#   bench/startstress.sh [BUILD_DIR [STARTS [LOAD [STARTS_PER_DISPLAY]]]]
#                        (defaults: build, 200, half the cores, 10)
#
# LOAD busy loops run beside the program for the whole run (0 for none).
# Each display serves STARTS_PER_DISPLAY starts and is then replaced by a
# fresh one, so that first starts on a fresh display are among them. Every
# other start runs in a directory with one small equation file, the others
# in one without. The splash is left to itself: three starts in four are
# closed as soon as the window is there, with the splash still up, and one
# in four once the splash has closed by itself after its ten seconds;
# VORNIC_STRESS_QUICK=1 closes every start at once, a run of 200 starts then
# taking about half a minute instead of ten.
#
# The displays do not start over when their last client goes (Xvfb
# -noreset, as for the end-to-end tests): VORNIC_STRESS_RESET=1 lets them,
# and then a start that connects while its display starts over is refused
# it, and aborts ("could not connect to display").
#
# The report goes to $VORNIC_STRESS_REPORT (default: startstress-report in
# the build directory): one line per start in starts.txt, and the output of
# every failed start as failed-N.log. The script ends with exit code 1 when
# a start failed. A build with the sanitizers (build-asan) reports its
# findings in the failed starts' output.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath "${1:-$source_dir/build}")
starts=${2:-200}
load=${3:-$(($(nproc) / 2))}
per_display=${4:-10}
report=${VORNIC_STRESS_REPORT:-$build_dir/startstress-report}
vornic="$build_dir/vornic"

[ -x "$vornic" ] || {
    echo "startstress.sh: build first: cmake --build $build_dir --target vornic" >&2
    exit 1
}
for tool in Xvfb xdotool xwininfo timeout; do
    command -v "$tool" >/dev/null || {
        echo "startstress.sh: $tool is not installed (scripts/install-deps.sh installs it)" >&2
        exit 1
    }
done

# A work directory and a display of our own, gone when the script ends; the
# busy loops end with it too.
# shellcheck source=../tests/e2e/common.sh
. "$source_dir/tests/e2e/common.sh" vornic-startstress
[ -n "${VORNIC_STRESS_RESET:-}" ] && xvfb_reset=
load_pids=()
stop_load() {
    local pid
    for pid in "${load_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    load_pids=()
}
trap 'stop_load; cleanup' EXIT

mkdir -p "$report"
rm -f "$report"/starts.txt "$report"/failed-*.log

plain="$work/plain"
library="$work/library"
mkdir -p "$plain" "$library"
cp "$source_dir/qz.hlp" "$plain/"
cp "$source_dir/qz.hlp" "$library/"
printf 'W 1 A*2\n' >"$library/w.eqn"
export USER_INI="$work/user.ini" SYSTEM_INI="$work/system.ini"

for ((i = 0; i < load; ++i)); do
    (while :; do :; done) &
    load_pids+=($!)
done

new_display() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
    rm -f "$work/display"
    start_display >/dev/null
}

# ending RC: how a process with the exit status RC ended.
ending() {
    if [ "$1" -gt 128 ]; then
        echo "signal $(($1 - 128)) ($(kill -l "$(($1 - 128))" 2>/dev/null || echo '?'))"
    else
        echo "exit $1"
    fi
}

# one_start N: starts the program once; prints "N DIR RESULT".
one_start() {
    local n=$1 dir=$plain rc=0 result log="$work/start.log" window=
    [ $((n % 2)) -eq 1 ] && dir=$library
    rm -f "$USER_INI" "$SYSTEM_INI"
    (cd "$dir" && exec "$vornic") >"$log" 2>&1 &
    vornic_pid=$!
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name '^Vornic$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$vornic_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$window" ]; then
        if kill -0 "$vornic_pid" 2>/dev/null; then
            kill -KILL "$vornic_pid" 2>/dev/null || true
            wait "$vornic_pid" 2>/dev/null || true
            result="no window within 10 s"
        else
            wait "$vornic_pid" || rc=$?
            result="ended before its window: $(ending "$rc")"
        fi
    else
        if [ -z "${VORNIC_STRESS_QUICK:-}" ] && [ $((n % 4)) -eq 3 ]; then
            sleep 10.5
        fi
        # As a user closes it: the keyboard to the window, then Alt+F4.
        timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool key alt+F4 2>/dev/null || true
        for _ in $(seq 100); do
            kill -0 "$vornic_pid" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$vornic_pid" 2>/dev/null; then
            kill -KILL "$vornic_pid" 2>/dev/null || true
            wait "$vornic_pid" 2>/dev/null || true
            result="still running 5 s after Alt+F4"
        else
            wait "$vornic_pid" || rc=$?
            result=clean
            [ "$rc" -eq 0 ] || result="$(ending "$rc") after Alt+F4"
        fi
    fi
    vornic_pid=
    if [ "$result" != clean ]; then
        {
            cat "$log"
            echo "--- the X server of $DISPLAY (pid $xvfb_pid):"
            kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo "not running"
            cat "$work/xvfb.log"
        } >"$report/failed-$n.log"
    fi
    echo "$n $(date +%T.%N | cut -c1-12) $DISPLAY $(basename "$dir") $result"
}

clean=0
started=$(date +%s)
for ((n = 1; n <= starts; ++n)); do
    if [ $(((n - 1) % per_display)) -eq 0 ]; then
        new_display
    fi
    line=$(one_start "$n")
    echo "$line" >>"$report/starts.txt"
    case $line in
        *" clean") clean=$((clean + 1)) ;;
        *) echo "start $line" ;;
    esac
done
stop_load
echo "startstress: $clean of $starts starts clean in $(($(date +%s) - started)) s" \
    "(load: $load busy loops; $per_display starts per display; report in $report)"
[ "$clean" -eq "$starts" ]
