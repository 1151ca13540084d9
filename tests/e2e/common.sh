# What the end-to-end tests and the start-up benchmark share: a work
# directory removed at the end, the checks that print what they expected and
# saw, and an X server of their own.
#
#   . common.sh NAME    (NAME names the work directory)
#
# The script that sources it sets vornic_pid to the program it starts; the
# program and the X server end with the script, however it ends.

work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
# The toolkit keeps its run-time files in $XDG_RUNTIME_DIR, or else in a
# directory of its own in the temporary directory: here they go with the
# work directory.
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
xvfb_pid=
vornic_pid=

cleanup() {
    if [ -n "$vornic_pid" ] && kill -0 "$vornic_pid" 2>/dev/null; then
        kill -KILL "$vornic_pid" 2>/dev/null || true
        wait "$vornic_pid" 2>/dev/null || true
    fi
    # The xclip processes that serve the clipboard end with the X server.
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# A test run that is stopped still takes its X server and program with it.
trap 'exit 130' INT TERM HUP

fail() {
    echo "FAIL: $*"
    if [ -s "$work/vornic.log" ]; then
        echo "--- output of vornic:"
        cat "$work/vornic.log"
    fi
    exit 1
}

# check WHAT EXPECTED SEEN
check() {
    if [ "$2" == "$3" ]; then
        echo "ok:   $1: expected $2, saw $3"
    else
        fail "$1: expected $2, saw $3"
    fi
}

# check_that WHAT EXPECTED-TEXT SEEN-TEXT TEST...
check_that() {
    local what=$1 expected=$2 seen=$3
    shift 3
    if "$@"; then
        echo "ok:   $what: expected $expected, saw $seen"
    else
        fail "$what: expected $expected, saw $seen"
    fi
}

# require_tools TOOL...: fails unless every tool is installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null ||
            fail "$tool is not installed (scripts/install-deps.sh installs it)"
    done
}

# An X server of our own: -displayfd makes it pick a free display and report
# its number once it accepts connections. -noreset keeps it from starting
# over each time its last client goes: a client that connects while it
# starts over is refused, and the program, refused its display, aborts (as
# a start right after the program before it or an xdotool call ended
# sometimes did on a loaded machine). A script may empty xvfb_reset to see
# that happen.
xvfb_reset=-noreset
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp ${xvfb_reset:+"$xvfb_reset"} \
        3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    echo "display $DISPLAY"
}

# settled_shot WINDOW FILE WHAT [SIZE]: a shot of the window into FILE once
# it has settled: two shots in a row without a differing pixel (and of SIZE,
# WxH, when given). At most 5 s; WHAT names the window when it does not.
settled_shot() {
    local target=$1 file=$2 what=$3 size=${4:-} previous="$work/previous.png"
    local current="$work/current.png" diff
    rm -f "$previous" "$current"
    for _ in $(seq 25); do
        import -window "$target" "$current" 2>/dev/null || true
        if [ -s "$previous" ] && [ -s "$current" ]; then
            diff=$(compare -metric AE "$previous" "$current" null: 2>&1 || true)
            if [ "$diff" == 0 ] &&
                { [ -z "$size" ] || [ "$(identify -format '%wx%h' "$current")" == "$size" ]; }; then
                mv "$current" "$file"
                rm -f "$previous"
                return 0
            fi
        fi
        [ -s "$current" ] && mv "$current" "$previous"
        sleep 0.2
    done
    fail "$what did not settle for a screenshot within 5 s"
}

# bind_characters CHARACTER...: a key of the display's own for each
# character, so that xdotool finds it in the keymap. Without one, xdotool
# maps the character onto a spare key for each keystroke, and a program that
# has not yet read the changed map when the keystroke arrives takes it for
# nothing (seen on a loaded machine). Needs a UTF-8 locale.
bind_characters() {
    local -a free
    local character i=0
    read -r -a free <<<"$(xmodmap -pke | awk 'NF == 3 { print $2 }' | tail -n $# | xargs)"
    [ ${#free[@]} -eq $# ] || fail "the display has no $# free key codes"
    for character in "$@"; do
        xmodmap -e "keycode ${free[i]} = $(printf 'U%04X' "'$character")"
        i=$((i + 1))
    done
}

# Closes the program's window (window, the script's) with Alt+F4 and checks
# that the program ends within 10 s with exit code 0.
close_with_alt_f4() {
    # The keyboard goes to the window first: the X server keeps whatever
    # focus the last program left. The window is gone before the release of
    # the keys arrives, which xdotool may report as an X error: what counts
    # is how the program ends.
    timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key alt+F4 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$vornic_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$vornic_pid" 2>/dev/null && fail "vornic still runs 10 s after Alt+F4"
    local rc=0
    wait "$vornic_pid" || rc=$?
    vornic_pid=
    check "exit code after Alt+F4" 0 "$rc"
}
