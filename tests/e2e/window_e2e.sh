#!/usr/bin/env bash
# The real program on a virtual X display: the window comes up where it
# belongs, the title-bar mode keys switch the layout, Alt+F4 saves the
# position and layout, and the next start restores them.
#
#   window_e2e.sh VORNIC_EXECUTABLE SOURCE_DIR
#
# Screenshots go next to the executable (the top of the build directory):
# e2e-window-sci.png, e2e-window-base.png, e2e-window-mini.png and
# e2e-window-restart.png. Every check prints what it expected and what it saw;
# the first failing check ends the script with exit code 1.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 VORNIC_EXECUTABLE SOURCE_DIR" >&2
    exit 2
fi
vornic=$(realpath "$1")
source_dir=$(realpath "$2")
out_dir=$(dirname "$vornic")

# Colours of the window.
readonly titleBlue=000080 paleGray=CCCCCC white=FFFFFF
# The frame's border is 3 pixels wide on every side.
readonly border=3
# The ornament's black strip at the left end of the title bar.
readonly ornamentWidth=45
# Row 2 of the keypad, the expression field with the Eqns key, is as high as
# the Eqns key: its 24-pixel bitmap plus the bevel. The keypad keeps a 4-pixel
# margin above and below it.
readonly expressionRow=28 margin=4

# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh" vornic-e2e
require_tools Xvfb xdotool xwininfo import convert compare timeout

start_display

# A fresh user and system profile for every run of the test.
export USER_INI="$work/user.ini" SYSTEM_INI="$work/system.ini"

root_height=$(xwininfo -root | awk '/^  Height:/ {print $2}')
root_width=$(xwininfo -root | awk '/^  Width:/ {print $2}')
check "screen size" 1024x768 "${root_width}x${root_height}"

start_vornic() {
    (cd "$source_dir" && exec "$vornic") >"$work/vornic.log" 2>&1 &
    vornic_pid=$!
    local found
    if ! found=$(timeout 10 xdotool search --sync --onlyvisible --name '^Vornic$'); then
        kill -0 "$vornic_pid" 2>/dev/null || fail "vornic ended before its window was shown"
        fail "no visible window named \"Vornic\" within 10 s"
    fi
    # The missing-help message box would be a second window of that name.
    sleep 0.3
    found=$(xdotool search --onlyvisible --name '^Vornic$' || true)
    check "visible windows named \"Vornic\"" 1 "$(echo "$found" | grep -c .)"
    window=$found
}

# Sets win_x, win_y (top-left, X coordinates), win_w, win_h and win_bottom,
# the distance of the window's lower edge from the screen's lower edge.
read_geometry() {
    local info
    info=$(xwininfo -id "$window") || fail "xwininfo on window $window failed"
    win_x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    win_y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    win_w=$(awk '/^  Width:/ {print $2}' <<<"$info")
    win_h=$(awk '/^  Height:/ {print $2}' <<<"$info")
    win_bottom=$((root_height - win_y - win_h))
}

# Waits until the window's size differs from WxH, at most 5 s.
wait_for_resize() {
    for _ in $(seq 50); do
        read_geometry
        [ "${win_w}x${win_h}" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Screenshot of the window into FILE once it has settled at the window's
# current size.
screenshot() {
    settled_shot "$window" "$1" "the window" "${win_w}x${win_h}"
    echo "      screenshot $1 (${win_w}x${win_h})"
}

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

# Pixels of one row (or column) of an image as "position colour" lines.
row_colours() {
    convert "$1" -crop "$(identify -format %w "$1")x1+0+$2" +repage txt:- |
        awk 'NR > 1 {split($1, at, ","); print at[1], $3}'
}
column_colours() {
    convert "$1" -crop "1x$(identify -format %h "$1")+$2+0" +repage txt:- |
        awk 'NR > 1 {split($1, at, ","); sub(":", "", at[2]); print at[2], $3}'
}

click_mode_key() {
    # The mode keys stand side by side, each h by h, right before the
    # minimise button: "Sci" 4h to 3h, "Base" 3h to 2h, "Mini" 2h to h
    # left of the border.
    local index=$1 x y
    x=$((win_w - border - (4 - index) * h + h / 2))
    y=$((border + h / 2))
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

echo "== first start: no profile"
start_vornic
read_geometry
check "window position, lower-left corner from the screen's lower-left" "10,10" \
    "$win_x,$win_bottom"
sci_w=$win_w sci_h=$win_h
screenshot "$out_dir/e2e-window-sci.png"
shot="$out_dir/e2e-window-sci.png"

# The title-bar height h. In the top row of the title bar (inside the border)
# the dark blue of the active title runs from the ornament's separator to the
# mode keys' separator; right of that separator lie the three mode keys and
# the minimise button, four squares of side h, then the border:
#   width = last blue x + 1 (separator) + 1 + 4h + border.
blue_row=$(row_colours "$shot" "$border" | awk -v c="#$titleBlue" '$2 == c {print $1}')
[ -n "$blue_row" ] || fail "title bar: expected a run of #$titleBlue in row $border, saw none"
first_blue=$(head -n 1 <<<"$blue_row")
last_blue=$(tail -n 1 <<<"$blue_row")
check "title bar row $border: one unbroken run of #$titleBlue" \
    $((last_blue - first_blue + 1)) "$(grep -c . <<<"$blue_row")"
right_part=$((win_w - border - last_blue - 2))
check_that "mode keys and minimise button: four squares" "a multiple of 4" "$right_part px" \
    test $((right_part % 4)) -eq 0
h=$((right_part / 4))
check_that "title-bar height h" "at least 18 px" "$h px" test "$h" -ge 18
echo "      h = $h (title-bar height, the side of each mode key)"
# The same h must be the height of the blue title area ...
blue_column=$(column_colours "$shot" "$last_blue" | awk -v c="#$titleBlue" -v top="$border" \
    '$1 >= top && $2 == c {n++} $1 >= top && $2 != c {exit} END {print n + 0}')
check "height of the title bar's blue at x $last_blue" "$h" "$blue_column"
# ... and, at the left end, the system-menu button (h wide), the ornament's
# black strip and its separator come before the title area.
check "first x of the title's blue" $((border + h + ornamentWidth + 1)) "$first_blue"
check "separator left of the mode keys (x $((last_blue + 1)))" 000000 \
    "$(pixel "$shot" $((last_blue + 1)) $((border + h / 2)))"

title_centre=$(((first_blue + last_blue) / 2))
check "title bar near the title's centre (x $title_centre, y $((border + 1)))" "$titleBlue" \
    "$(pixel "$shot" "$title_centre" $((border + 1)))"
white_in_title=$(convert "$shot" -crop "$((last_blue - first_blue + 1))x$h+$first_blue+$border" \
    +repage -fill black +opaque "#$white" -fill white -opaque "#$white" \
    -format '%[fx:round(mean*w*h)]' info:)
check_that "white title text in the title area" "some #$white pixels" "$white_in_title" \
    test "$white_in_title" -gt 20
client_top=$((border + h))
check "keypad margin (x $((border + 1)), y $((client_top + 1)))" "$paleGray" \
    "$(pixel "$shot" $((border + 1)) $((client_top + 1)))"
field_y=$((client_top + margin + expressionRow / 2))
check "expression field (x $((win_w / 3)), y $field_y)" "$white" \
    "$(pixel "$shot" $((win_w / 3)) "$field_y")"
[ -e "$USER_INI" ] && fail "user profile: expected none before the first close, saw $USER_INI"
echo "ok:   user profile: expected none before the first close, saw none"

echo "== the \"Base\" mode key"
click_mode_key 1
wait_for_resize "${sci_w}x${sci_h}" || fail "window size: expected a change after \"Base\", saw ${win_w}x${win_h}"
base_w=$win_w base_h=$win_h
check_that "base window smaller than sci" "< ${sci_w}x${sci_h}" "${base_w}x${base_h}" \
    test "$base_w" -lt "$sci_w" -a "$base_h" -lt "$sci_h"
check "lower-left corner after \"Base\"" "10,10" "$win_x,$win_bottom"
screenshot "$out_dir/e2e-window-base.png"
shot="$out_dir/e2e-window-base.png"
check "title bar in base (x $((first_blue + 1)), y $((border + 1)))" "$titleBlue" \
    "$(pixel "$shot" $((first_blue + 1)) $((border + 1)))"
# Columns 2 to 6 take no space in base: the "0" key in the last row begins
# right after the 4-pixel margin at the left.
key_y=$((win_h - border - margin - 6))
check "base: keypad margin at x $((border + margin - 1)), y $key_y" "$paleGray" \
    "$(pixel "$shot" $((border + margin - 1)) "$key_y")"
check_that "base: a key begins at x $((border + margin)), y $key_y" "not #$paleGray" \
    "#$(pixel "$shot" $((border + margin)) "$key_y")" \
    test "$(pixel "$shot" $((border + margin)) "$key_y")" != "$paleGray"
# Row 5 takes no space either: the first key row begins after the 4-pixel gap
# under the expression row.
key_x=$((border + margin + 5)) key_top=$((client_top + margin + expressionRow + margin))
check "base: gap under the expression row at x $key_x, y $((key_top - 1))" "$paleGray" \
    "$(pixel "$shot" "$key_x" $((key_top - 1)))"
check_that "base: a key begins at x $key_x, y $key_top" "not #$paleGray" \
    "#$(pixel "$shot" "$key_x" "$key_top")" \
    test "$(pixel "$shot" "$key_x" "$key_top")" != "$paleGray"

echo "== the \"Mini\" mode key"
click_mode_key 2
wait_for_resize "${base_w}x${base_h}" || fail "window size: expected a change after \"Mini\", saw ${win_w}x${win_h}"
mini_w=$win_w mini_h=$win_h
check "lower-left corner after \"Mini\"" "10,10" "$win_x,$win_bottom"
# Mini keeps the expression field as wide as sci made it; the client area is
# the margin, the expression row and the margin.
check "mini window width (that of sci)" "$sci_w" "$mini_w"
check "mini window height (border, title bar, $margin + $expressionRow + $margin, border)" \
    $((2 * border + h + 2 * margin + expressionRow)) "$mini_h"
check_that "mini window smaller than base" "height < $base_h" "$mini_h" \
    test "$mini_h" -lt "$base_h"
screenshot "$out_dir/e2e-window-mini.png"
shot="$out_dir/e2e-window-mini.png"
check "title bar in mini (x $title_centre, y $((border + 1)))" "$titleBlue" \
    "$(pixel "$shot" "$title_centre" $((border + 1)))"
check "expression field in mini (x $((win_w / 3)), y $field_y)" "$white" \
    "$(pixel "$shot" $((win_w / 3)) "$field_y")"

echo "== Alt+F4"
close_with_alt_f4
[ -f "$USER_INI" ] || fail "user profile: expected $USER_INI after the close, saw no file"
echo "ok:   user profile: expected a file after the close, saw $(wc -c <"$USER_INI") bytes"
check "user profile holds \"mini\"" yes "$(grep -aq mini "$USER_INI" && echo yes || echo no)"

echo "== second start: the settings survived"
start_vornic
read_geometry
check "window after the restart" "${mini_w}x${mini_h} at 10,10" \
    "${win_w}x${win_h} at $win_x,$win_bottom"
screenshot "$out_dir/e2e-window-restart.png"
check "title bar after the restart (x $title_centre, y $((border + 1)))" "$titleBlue" \
    "$(pixel "$out_dir/e2e-window-restart.png" "$title_centre" $((border + 1)))"

echo "== the \"Sci\" mode key from mini"
click_mode_key 0
wait_for_resize "${mini_w}x${mini_h}" || fail "window size: expected a change after \"Sci\", saw ${win_w}x${win_h}"
check "window after \"Sci\"" "${sci_w}x${sci_h} at 10,10" "${win_w}x${win_h} at $win_x,$win_bottom"

echo "== Alt+F4 again"
close_with_alt_f4
check "user profile holds \"sci\" and no \"mini\"" yes \
    "$(grep -aq sci "$USER_INI" && ! grep -aq mini "$USER_INI" && echo yes || echo no)"

echo "PASS"
