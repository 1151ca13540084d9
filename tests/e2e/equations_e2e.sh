#!/usr/bin/env bash
# The equation library in the real program on a virtual X display, with
# real equation files in a directory of their own:
#   - an equation of a file read at start-up is called from the field;
#   - F11, the read only filter switched on from the pop-up menu, "add" at a
#     right-click on empty space, Enter, a click on the new row and "OK" type
#     'XXX( )' into the field, and "user.eqn" holds 'XXX 1 a';
#   - after a restart the filter is still on and 'XXX(7)' is called; "delete"
#     on the new row and "Save" remove "user.eqn", the file of its last
#     record; a read-only file stays byte for byte and untouched;
#   - run as a user who may not write the directory, a save reports the
#     file it could not write and leaves the old files whole.
#
#   equations_e2e.sh VORNIC_EXECUTABLE SOURCE_DIR
#
# The field is read by copying it (Home, Shift+End, Ctrl+Insert) and reading
# the clipboard back with xclip. Every check prints what it expected and saw;
# the first failing check ends the script with exit code 1.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 VORNIC_EXECUTABLE SOURCE_DIR" >&2
    exit 2
fi
vornic=$(realpath "$1")
source_dir=$(realpath "$2")

# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh" vornic-equations
require_tools Xvfb xdotool xclip xwininfo setpriv timeout stat import convert compare

start_display

# The library's directory: the help library, a writable and a read-only
# equation file. The profiles live beside it.
lib="$work/lib"
mkdir -p "$lib"
cp "$source_dir/qz.hlp" "$lib/"
printf 'AREA 2 A*B\n' >"$lib/math.eqn"
printf 'RO 1 A+100\n' >"$lib/ro.eqn"
chmod 0444 "$lib/ro.eqn"
export USER_INI="$work/user.ini" SYSTEM_INI="$work/system.ini"
touch -d '2001-01-01 00:00:00' "$lib/ro.eqn"
ro_before=$(stat -c '%Y %s' "$lib/ro.eqn")

# start_vornic DIR [COMMAND PREFIX...]: the program in the directory.
start_vornic() {
    local dir=$1
    shift
    (cd "$dir" && exec "$@" "$vornic") >"$work/vornic.log" 2>&1 &
    vornic_pid=$!
    if ! window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Vornic$'); then
        kill -0 "$vornic_pid" 2>/dev/null || fail "vornic ended before its window was shown"
        fail "no visible window named \"Vornic\" within 10 s"
    fi
    window=$(head -n 1 <<<"$window")
    timeout 5 xdotool windowfocus --sync "$window" || fail "no keyboard focus for the window"
}

# Closes the window as the user does (Alt+F4), which saves the settings.
close_vornic() {
    timeout 5 xdotool windowfocus --sync "$window" || true
    xdotool key alt+F4
    for _ in $(seq 100); do
        kill -0 "$vornic_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$vornic_pid" 2>/dev/null && fail "vornic still runs after Alt+F4"
    wait "$vornic_pid" 2>/dev/null || true
    vornic_pid=
}

kill_vornic() {
    kill -KILL "$vornic_pid" 2>/dev/null || true
    wait "$vornic_pid" 2>/dev/null || true
    vornic_pid=
}

# read_field: the field's whole text in field, "(empty)" for none.
read_field() {
    local sentinel="nothing-copied-$$-$RANDOM"
    printf '%s' "$sentinel" | xclip -selection clipboard -i >/dev/null 2>&1
    for _ in $(seq 100); do
        [ "$(xclip -selection clipboard -o 2>/dev/null || true)" == "$sentinel" ] && break
        sleep 0.05
    done
    xdotool key --delay 30 Home shift+End ctrl+Insert
    field="(empty)"
    for _ in $(seq 60); do
        copied=$(xclip -selection clipboard -o 2>/dev/null || true)
        if [ "$copied" != "$sentinel" ]; then
            field=$copied
            break
        fi
        sleep 0.05
    done
    xdotool key End
}

# evaluate EXPRESSION: Clr (Escape), the expression, Enter; sets field.
evaluate() {
    xdotool key Escape
    xdotool type --delay 30 "$1"
    xdotool key Return
    sleep 0.2
    read_field
}

# A shot of the dialog into FILE once it has settled.
dialog_shot() { settled_shot "$dialog" "$1" "the Equations dialog"; }

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

# The dialog: its window, position and size, and the places of its rows and
# buttons, all measured on the dialog itself, so that they hold whatever
# font the container's face resolves to.
#   - The title bar: the run of its dark blue down a column inside the
#     border.
#   - The buttons: by the template's dialog units, measured from the size of
#     the area under the title bar, which the template gives as 220 by 150
#     units inside the 3-pixel border.
#   - The rows: Home puts the cursor on the first row, Down selects the
#     second and Up the first again; the pixels that change between the
#     last two shots are those two rows, each filled with the selection's
#     colour from edge to edge in one of them, so their band gives the first
#     row's top, the rows' left edge and the height of a row. Down selects
#     the second row again.
readonly border=3 titleBlue=000080
open_dialog() {
    xdotool key F11
    dialog=$(timeout 5 xdotool search --sync --onlyvisible --name '^Equations$' | head -n 1) ||
        fail "no visible window named \"Equations\" within 5 s after F11"
    local info first="$work/first-row.png" second="$work/second-row.png" third="$work/third-row.png"
    local band band_w band_h title
    info=$(xwininfo -id "$dialog")
    dlg_x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    dlg_y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    dlg_w=$(awk '/^  Width:/ {print $2}' <<<"$info")
    dlg_h=$(awk '/^  Height:/ {print $2}' <<<"$info")
    xdotool key Home
    dialog_shot "$first"
    xdotool key Down
    dialog_shot "$second"
    xdotool key Up
    dialog_shot "$third"
    xdotool key Down
    dialog_shot "$work/now.png"
    title=$(convert "$first" -crop "1x$dlg_h+$((border + 1))+$border" +repage txt:- |
        awk -v c="#$titleBlue" 'NR == 1 || done {next} substr($3, 1, 7) == c {n++; next} {done = 1}
            END {print n + 0}')
    check_that "the dialog's title bar" "a run of #$titleBlue" "$title px" test "$title" -ge 10
    # Pixels per 100 dialog units across and up.
    unit_x=$(((dlg_w - 2 * border) * 100 / 220))
    unit_y=$(((dlg_h - 2 * border - title) * 100 / 150))
    band=$(convert "$second" "$third" -compose difference -composite -threshold 0 \
        -format '%@' info:)
    read -r band_w band_h row_left row_top <<<"$(tr 'x+' '  ' <<<"$band")"
    row=$((band_h / 2))
    check_that "the first two rows, selected in turn" "a band of two equal rows" "$band" \
        test $((band_h % 2)) -eq 0 -a "$row" -ge 6 -a "$band_w" -gt 30 -a "$row_top" -gt "$title"
    # The view's own colour where no row is selected, beside the text.
    background=$(pixel "$second" $((row_left + 1)) $((row_top + row / 2)))
    echo "dialog $dialog at $dlg_x,$dlg_y size ${dlg_w}x$dlg_h, title $title px," \
        "rows from y $row_top, $row px high"
}
# click_button UNITS-X: a click in the middle of a button whose left edge is
# at UNITS-X (the buttons are 40 by 14 units, 4 units above the bottom).
click_button() {
    local x=$((dlg_x + border + ($1 + 20) * unit_x / 100))
    local y=$((dlg_y + dlg_h - border - 11 * unit_y / 100))
    xdotool mousemove --sync "$x" "$y" click 1
}
click_ok() { click_button 6; }
click_save() { click_button 49; }
# row_point N: x and y, the screen point in the middle of the Nth row
# shown, in the "Abbrev" column.
row_point() {
    x=$((dlg_x + row_left + 30))
    y=$((dlg_y + row_top + ($1 - 1) * row + row / 2))
}
# empty_space N: x and y, the screen point two rows under the Nth and last
# row shown, checked on a fresh shot to be the view's empty background
# inside the container.
empty_space() {
    local at_x=$((row_left + 30)) at_y=$((row_top + ($1 + 1) * row + row / 2)) seen
    [ "$at_y" -lt $((dlg_h - border - 22 * unit_y / 100)) ] ||
        fail "no room under $1 rows: y $at_y is below the container"
    dialog_shot "$work/now.png"
    seen=$(pixel "$work/now.png" "$at_x" "$at_y")
    check "the view's background under $1 rows (x $at_x, y $at_y)" "$background" "$seen"
    x=$((dlg_x + at_x))
    y=$((dlg_y + at_y))
}
# menu_at X Y KEYS...: a right-click at the point, then the keys in the
# pop-up menu.
shot=0
snap() {
    [ -n "${E2E_SHOTS:-}" ] || return 0
    shot=$((shot + 1))
    import -window root "$E2E_SHOTS/shot$shot.png"
}
menu_at() {
    local x=$1 y=$2
    shift 2
    xdotool mousemove --sync "$x" "$y" click 3
    sleep 0.3
    snap
    xdotool key --delay 80 "$@"
    sleep 0.3
}
wait_dialog_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Equations$' >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "the Equations dialog is still open"
}

# ------------------------------------------------ the library at start-up

start_vornic "$lib"
evaluate 'AREA(3;4)'
check "AREA(3;4) from math.eqn" "12." "$field"

# --------------------------------------------- add, Enter, click, OK

open_dialog
# Up from no item chooses the last one, "read only filter". With the
# filter on, AREA is the one row shown.
row_point 1
menu_at "$x" "$y" Up Return
empty_space 1
menu_at "$x" "$y" Down Return
snap
xdotool key Return
row_point 2
xdotool mousemove --sync "$x" "$y" click 1
sleep 0.2
snap
click_ok
wait_dialog_gone
read_field
check "the field after OK on the new row" "XXX( )" "$field"
check "user.eqn after OK" "XXX 1 a" "$(cat "$lib/user.eqn" 2>/dev/null || echo '(none)')"
close_vornic
check "the filter in the profile" yes "$(grep -q 'filter' "$USER_INI" && echo yes || echo no)"

# ---------------------------------- a restart: the call, the filter, delete

start_vornic "$lib"
evaluate 'XXX(7)'
check "XXX(7) after a restart" "7." "$field"
open_dialog
# The filter shows the writable rows only: AREA, RO hidden, XXX. "delete"
# is enabled on a writable row only, so the third item is "delete" there.
row_point 2
menu_at "$x" "$y" Down Down Down Return
click_save
sleep 0.5
check "user.eqn after delete and Save" "(none)" "$(cat "$lib/user.eqn" 2>/dev/null || echo '(none)')"
check "math.eqn after the save" "AREA 2 A*B" "$(cat "$lib/math.eqn")"
check "ro.eqn after the saves" "RO 1 A+100" "$(cat "$lib/ro.eqn")"
check "ro.eqn's time and size" "$ro_before" "$(stat -c '%Y %s' "$lib/ro.eqn")"
xdotool key Escape
wait_dialog_gone
kill_vornic

# ------------------------------------------- a save that cannot write

# A directory of root's, open to read; the program runs as nobody, who may
# read its files and write none of them. Its profiles lie where nobody may
# write them.
locked="$work/locked"
mkdir -p "$locked" "$work/nobody/runtime"
chmod 0755 "$work" "$locked"
chmod 0777 "$work/nobody"
chmod 0700 "$work/nobody/runtime"
cp "$source_dir/qz.hlp" "$locked/"
printf 'W 1 A*2\n' >"$locked/w.eqn"
chmod 0644 "$locked/w.eqn" "$locked/qz.hlp"
w_before=$(cat "$locked/w.eqn")
if [ "$(id -u)" -eq 0 ]; then
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534:65534 "$work/nobody/runtime"
else
    # Not root: the directory is ours, so it is made unwritable for us.
    as_nobody=()
    chmod 0555 "$locked"
fi
USER_INI="$work/nobody/user.ini" SYSTEM_INI="$work/nobody/system.ini" \
    XDG_RUNTIME_DIR="$work/nobody/runtime" start_vornic "$locked" "${as_nobody[@]}"
open_dialog
# Every row is shown and fills the view; "add", the first item, is there on
# any row.
row_point 1
menu_at "$x" "$y" Down Return
xdotool key Return
click_save
box=
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Equation Warning$' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.05
done
check "a warning after the save that could not write" shown "$([ -n "$box" ] && echo shown || echo none)"
xdotool windowfocus --sync "$box" key Return || true
check "w.eqn after the failed save" "$w_before" "$(cat "$locked/w.eqn")"
check "files of the locked directory" "qz.hlp w.eqn" "$(ls "$locked" | tr '\n' ' ' | sed 's/ $//')"
kill_vornic
chmod 0755 "$locked"
echo "all equation checks passed"
