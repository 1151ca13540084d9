#!/usr/bin/env bash
# The real program on a virtual X display, driven through its keyboard, its
# keys and the clipboard: expressions typed into the expression field and
# evaluated with Enter, errors and their message box, the history, the
# memory, the angle, exponent and precision modes, the layouts, cut, copy and
# paste, the code page 437 characters on their way to and from the clipboard,
# and the start-up splash, which must leave the keyboard to the field.
#
#   keys_e2e.sh VORNIC_EXECUTABLE SOURCE_DIR
#
# The field is read by copying it: COPY (Ctrl+Insert) with a result shown
# copies the whole field, and while editing it copies the selection, so the
# script selects the whole text first (Home, Shift+End). xclip reads the
# CLIPBOARD selection back. Every check prints what it expected and what it
# saw; the first failing check ends the script with exit code 1.
# shellcheck disable=SC2034 # the tables of cases are read through namerefs
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 VORNIC_EXECUTABLE SOURCE_DIR" >&2
    exit 2
fi
vornic=$(realpath "$1")
source_dir=$(realpath "$2")

# The frame's border is 3 pixels wide on every side; the keypad keeps a
# 4-pixel margin inside the frame.
readonly border=3 margin=4
# The title bar's dark blue; a key's light top and left edge and its dark
# bottom and right edge.
readonly titleBlue=000080 keyLight=FFFFFF keyShadow=808080
# The start-up splash: the logo's size, centred on the 1024 by 768 screen,
# its lower-left corner at ((1024 - 289) / 2, (768 - 191) / 2) = (367, 288)
# from the screen's lower-left corner, so its top is at 768 - 288 - 191 = 289
# in X's coordinates.
readonly splashSize=289x191 splashPlace=367,289
# Milliseconds between two typed keys.
readonly keyDelay=25
# How long a copy may take to reach the clipboard, and how long the script
# waits before it concludes that nothing was copied (milliseconds).
readonly copyTimeout=5000 nothingTimeout=1500

# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh" vornic-keys
require_tools Xvfb xdotool xclip xwininfo xmodmap import convert identify compare timeout od

now_ms() { echo $(($(date +%s%N) / 1000000)); }

start_display

# A fresh user and system profile for every run of the test. With empty
# profiles and the C.UTF-8 locale the decimal separator is "."; the locale's
# UTF-8 lets xdotool type "√", "²" and "π".
export USER_INI="$work/user.ini" SYSTEM_INI="$work/system.ini"
export LC_ALL=C.UTF-8
bind_characters "√" "²" "π" "»"

# Starts the program and sets window to its main window. Nothing is waited
# for beyond the window itself: the keys typed next are typed right after
# start-up.
start_vornic() {
    (cd "$source_dir" && exec "$vornic") >"$work/vornic.log" 2>&1 &
    vornic_pid=$!
    started_at=$(now_ms)
    if ! window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Vornic$'); then
        kill -0 "$vornic_pid" 2>/dev/null || fail "vornic ended before its window was shown"
        fail "no visible window named \"Vornic\" within 10 s"
    fi
    check "visible windows named \"Vornic\" at start-up" 1 "$(grep -c . <<<"$window")"
}

stop_vornic() {
    kill -KILL "$vornic_pid" 2>/dev/null || true
    wait "$vornic_pid" 2>/dev/null || true
    vornic_pid=
}

focus_text() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [ "$focus" == "$window" ] && echo "the main window" || echo "window $focus"
}

# ---------------------------------------------------------------- clipboard

sentinel_count=0

# Puts TEXT on the clipboard from another program (xclip serves it until
# someone else takes the clipboard) and waits until it is served.
offer_clipboard() {
    local text=$1 served
    printf '%s' "$text" | xclip -selection clipboard -i >/dev/null 2>&1
    for _ in $(seq 100); do
        served=$(xclip -selection clipboard -o 2>/dev/null || true)
        [ "$served" == "$text" ] && return 0
        sleep 0.05
    done
    fail "xclip did not serve the clipboard text \"$text\" within 5 s"
}

# copy_with KEYS TIMEOUT-MS: presses KEYS (a copy or a cut) and sets copied
# to what then reaches the clipboard, or to "(nothing copied)" when nothing
# has come within the timeout.
copy_with() {
    local keys=$1 deadline sentinel
    sentinel_count=$((sentinel_count + 1))
    sentinel="nothing-copied-yet-$$-$sentinel_count"
    offer_clipboard "$sentinel"
    press_keys "$keys"
    deadline=$(($(now_ms) + $2))
    while :; do
        copied=$(xclip -selection clipboard -o 2>/dev/null || true)
        [ "$copied" != "$sentinel" ] && return 0
        if [ "$(now_ms)" -gt "$deadline" ]; then
            copied="(nothing copied)"
            return 0
        fi
        sleep 0.05
    done
}

# How long to wait for a copy that should give EXPECTED.
timeout_for() {
    case $1 in
        "(nothing copied)" | "(empty)") echo "$nothingTimeout" ;;
        *) echo "$copyTimeout" ;;
    esac
}

# read_field EXPECTED: sets field to the whole text of the expression field,
# "(empty)" for an empty field. The text is selected first, because COPY while
# editing copies only the selection; End then leaves the cursor at the end of
# the text with nothing selected.
read_field() {
    copy_with "Home shift+End ctrl+Insert" "$(timeout_for "$1")"
    field=$copied
    [ "$field" == "(nothing copied)" ] && field="(empty)"
    xdotool key End
}

# result_of INPUT: Clr, the expression, Enter, and COPY of the shown result
# with nothing selected, which copies the whole field. Sets copied.
result_of() {
    run_steps "eval $1"
    copy_with ctrl+Insert "$copyTimeout"
}

# ----------------------------------------------------------- the message box

# Every visible window named "Vornic" other than the main window.
message_boxes() {
    xdotool search --onlyvisible --name '^Vornic$' 2>/dev/null | grep -vx "$window" || true
}

# close_message_box KEY: an evaluation error shows a modal message box, a
# top-level window of its own with the main window's title. It takes the
# keyboard; KEY (Return or Escape) closes it.
close_message_box() {
    local key=$1 box='' focus=
    for _ in $(seq 100); do
        box=$(message_boxes)
        [ -n "$box" ] && break
        sleep 0.05
    done
    [ -n "$box" ] || fail "message box: expected a second window named \"Vornic\" within 5 s, saw none"
    check "message boxes open" 1 "$(grep -c . <<<"$box")"
    check "title of the message box" Vornic "$(xdotool getwindowname "$box")"
    for _ in $(seq 100); do
        focus=$(xdotool getwindowfocus 2>/dev/null || true)
        [ "$focus" == "$box" ] && break
        sleep 0.05
    done
    check "keyboard focus while the message box is open" "the box" \
        "$([ "$focus" == "$box" ] && echo "the box" || echo "window $focus")"
    xdotool key "$key"
    for _ in $(seq 100); do
        [ -z "$(message_boxes)" ] && break
        sleep 0.05
    done
    check "message box after $key" closed "$([ -z "$(message_boxes)" ] && echo closed || echo open)"
    # With no window manager on this display nobody hands the keyboard back
    # to the main window when the box goes; do what a window manager does.
    timeout 5 xdotool windowfocus --sync "$window" ||
        fail "could not give the keyboard focus back to the main window"
}

# ------------------------------------------------------------- the window

# Sets win_w and win_h, the window's current size.
read_geometry() {
    local info
    info=$(xwininfo -id "$window") || fail "xwininfo on window $window failed"
    win_w=$(awk '/^  Width:/ {print $2}' <<<"$info")
    win_h=$(awk '/^  Height:/ {print $2}' <<<"$info")
}

# Screenshot of the window into FILE once it has settled.
screenshot() { settled_shot "$window" "$1" "the window"; }

# Pixels of one row (or column) of an image as "position colour" lines, the
# colour as six hex digits.
row_colours() {
    convert "$1" -crop "$(identify -format %w "$1")x1+0+$2" +repage txt:- |
        awk 'NR > 1 {split($1, at, ","); sub("#", "", $3); print at[1], substr($3, 1, 6)}'
}
column_colours() {
    convert "$1" -crop "1x$(identify -format %h "$1")+$2+0" +repage txt:- |
        awk 'NR > 1 {split($1, at, ","); sub(":", "", at[2]); sub("#", "", $3);
                     print at[2], substr($3, 1, 6)}'
}

# Positions where a key begins: a key's light top or left edge right after
# the dark bottom or right edge of the key before it.
key_starts() {
    awk -v light="$keyLight" -v shadow="$keyShadow" \
        '$2 == light && previous == shadow {print $1} {previous = $2}'
}

# Finds, in the "sci" layout, the title-bar height h (the side of each mode
# key) and the centres of two keys of the left key block in the last but one
# key row: x√y (the block's third key) and √ (its fourth).
measure_window() {
    local shot="$work/sci.png" blue_row last_blue right_part rows row_top row_height starts
    local width
    read_geometry
    screenshot "$shot"
    # In the title bar's top row the dark blue runs up to the separator left
    # of the three mode keys and the minimise button, four squares of side h.
    blue_row=$(row_colours "$shot" "$border" | awk -v c="$titleBlue" '$2 == c {print $1}')
    [ -n "$blue_row" ] || fail "title bar: expected #$titleBlue in row $border, saw none"
    last_blue=$(tail -n 1 <<<"$blue_row")
    right_part=$((win_w - border - last_blue - 2))
    h=$((right_part / 4))
    check_that "right of the title: mode keys and minimise button" \
        "four squares of 18 px or more" "$right_part px" \
        test $((right_part % 4)) -eq 0 -a "$h" -ge 18
    # The key rows, seen down the first key column: the last start is the
    # bottom row, the one before it the row of x√y and √.
    rows=$(column_colours "$shot" $((border + margin + 5)) | key_starts)
    [ "$(grep -c . <<<"$rows")" -ge 2 ] || fail "key rows: expected 2 or more, saw: $rows"
    row_top=$(tail -n 2 <<<"$rows" | head -n 1)
    row_height=$(($(tail -n 1 <<<"$rows") - row_top))
    key_y=$((row_top + row_height / 2))
    # The left key block: its first key begins at the margin, the next three
    # each where the one before ends.
    starts=$(row_colours "$shot" "$key_y" | key_starts | head -n 3)
    [ "$(grep -c . <<<"$starts")" == 3 ] || fail "keys in row y $key_y: saw starts $starts"
    width=$(($(head -n 1 <<<"$starts") - border - margin))
    root_key_x=$(($(sed -n 2p <<<"$starts") + width / 2))
    sqrt_key_x=$(($(sed -n 3p <<<"$starts") + width / 2))
    echo "      h = $h; keys x√y at ($root_key_x, $key_y), √ at ($sqrt_key_x, $key_y)"
}

# A keypad key posts its command when the mouse button is released; the
# short pause lets it arrive before the next typed key.
click_at() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.2
}

# The mode keys stand side by side, each h by h, right before the minimise
# button: "Sci" 4h to 3h, "Base" 3h to 2h, "Mini" 2h to h left of the border.
# A click switches the layout, which changes the window's size.
click_mode_key() {
    local index=$1 before
    read_geometry
    before="${win_w}x${win_h}"
    xdotool mousemove --window "$window" $((win_w - border - (4 - index) * h + h / 2)) \
        $((border + h / 2)) click 1
    for _ in $(seq 50); do
        read_geometry
        [ "${win_w}x${win_h}" != "$before" ] && return 0
        sleep 0.1
    done
    fail "window size: expected a change from $before after mode key $index, saw none"
}

# The splash: "visible WxH at X,Y" for each visible top-level window of the
# logo's size, else "none".
splash_state() {
    local id info found=
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ && $0 ~ / '"$splashSize"'\+/ {print $1}'); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        found+="visible $splashSize at $(awk '/Absolute upper-left X:/ {x = $4}
            /Absolute upper-left Y:/ {y = $4} END {print x "," y}' <<<"$info")"
    done
    echo "${found:-none}"
}

# ------------------------------------------------------------------- steps

type_text() { xdotool type --delay "$keyDelay" -- "$1"; }

# press_keys "KEY KEY ...": xdotool key names, pressed one after the other.
press_keys() {
    local -a keys
    read -r -a keys <<<"$1"
    xdotool key --delay "$keyDelay" "${keys[@]}"
}

# repeat WORD N: WORD N times, blank-separated.
repeat() {
    local i out=
    for ((i = 0; i < $2; ++i)); do out+="$1 "; done
    echo "${out% }"
}

# run_steps "STEP ; STEP ; ...", each STEP one of
#   type TEXT     types TEXT into the field (letters, digits, operators, √ ...)
#   key KEYS      presses the keys (xdotool key names)
#   eval TEXT     Clr (F6), TEXT, Enter
#   paste TEXT    another program puts TEXT on the clipboard; then PST
#   click KEY     clicks the keypad key "root" (x√y) or "sqrt" (√), or the
#                 mode key "sci", "base" or "mini"
#   box KEY       waits for the error's message box and closes it with KEY
run_steps() {
    local step verb argument
    local -a parts
    IFS=';' read -r -a parts <<<"$1"
    for step in "${parts[@]}"; do
        step=${step#"${step%%[![:space:]]*}"}
        step=${step%"${step##*[![:space:]]}"}
        verb=${step%% *}
        argument=${step#* }
        [ "$verb" == "$step" ] && argument=
        case $verb in
            type) type_text "$argument" ;;
            key) press_keys "$argument" ;;
            eval)
                xdotool key F6
                type_text "$argument"
                xdotool key Return
                ;;
            paste)
                offer_clipboard "$argument"
                xdotool key shift+Insert
                ;;
            click)
                case $argument in
                    root) click_at "$root_key_x" "$key_y" ;;
                    sqrt) click_at "$sqrt_key_x" "$key_y" ;;
                    sci) click_mode_key 0 ;;
                    base) click_mode_key 1 ;;
                    mini) click_mode_key 2 ;;
                    *) fail "no key \"$argument\" to click" ;;
                esac
                ;;
            box) close_message_box "$argument" ;;
            *) fail "unknown step \"$step\"" ;;
        esac
    done
}

# run_expression_cases TABLE: rows "INPUT|SHOWN", the text COPY takes from
# the shown result.
run_expression_cases() {
    local -n cases=$1
    local row input expected
    for row in "${cases[@]}"; do
        input=${row%|*}
        expected=${row##*|}
        result_of "$input"
        check "result of $input" "$expected" "$copied"
    done
}

# run_field_cases TABLE: rows "STEPS|FIELD"; after the steps the expression
# field holds FIELD, "(empty)" for an empty field.
run_field_cases() {
    local -n cases=$1
    local row steps expected
    for row in "${cases[@]}"; do
        steps=${row%|*}
        expected=${row##*|}
        run_steps "$steps"
        read_field "$expected"
        check "field after [$steps]" "$expected" "$field"
    done
}

# run_clipboard_cases TABLE: rows "STEPS|KEYS|CLIPBOARD"; after the steps,
# KEYS put CLIPBOARD on the clipboard, "(nothing copied)" when nothing.
run_clipboard_cases() {
    local -n cases=$1
    local row steps keys expected
    for row in "${cases[@]}"; do
        IFS='|' read -r steps keys expected <<<"$row"
        run_steps "$steps"
        copy_with "$keys" "$(timeout_for "$expected")"
        check "clipboard after [$steps] and $keys" "$expected" "$copied"
    done
}

# ------------------------------------------------------------------ tables

# Arithmetic, precedence and the number display.
arithmetic=(
    "2+3|5."
    "2+3*4|14."
    "(2+3)*4|20."
    "8-3-2|3."
    "2^3^2|64."
    "-2^2|4."
    "0-2^2|-4."
    "7-10|-3."
    "1/4|0.25"
    "2/3|0.666667"
    "1/2PI|1.570796"
    "1,5*2|3."
    "5!|120."
    "5!-3|117."
    "1+2<4|2."
    "2 3|23."
    "1.5E-3*1000|1.5"
    "1e8|100000000."
    "1e8+1|1.E+8"
    "-2e9|-2.E+9"
    "1E100|1.E+100"
    "0.00000001|0."
    "2+3~|5."
)

# Functions by their names, in lower or upper case; roots and powers.
functions=(
    "SIN 90|1."
    "sin 30+1|1.5"
    "-SIN 30|-0.5"
    "COS 0|1."
    "tan 45|1."
    "ASIN 1|90."
    "acos -1|180."
    "ATAN 1|45."
    "SINH 0|0."
    "cosh 0|1."
    "TANH 1000|1."
    "EXP 0|1."
    "ln 1|0."
    "LOG 1000|3."
    "log 0.01|-2."
    "ABS -3|3."
    "-ABS 3|-3."
    "SQRT 16|4."
    "RT 9|3."
    "√9|3."
    "-√9|-3."
    "3√8|2."
    "2√(3*3)|3."
    "3²|9."
    "3²+1|10."
    "10^-2|0.01"
    "pi|3.141593"
    "2π|6.283185"
    "IF(2>1)THEN 5 ELSE 6|5."
    "IF(1>2)THEN 5 ELSE 6|6."
)

# What a shown result becomes when the next key comes: an operator key takes
# it as its left operand; a digit, a letter, "(" or any other character typed
# starts anew; "=" leaves it; Backspace edits it in place and it stays a
# shown result.
after_a_result=(
    "eval 2+3 ; type +1 ; key Return|6."
    "eval 2+3 ; type *2 ; key Return|10."
    "eval 2+3 ; type -1 ; key Return|4."
    "eval 2+3 ; type ! ; key Return|120."
    "eval 2+3 ; type 7 ; key Return|7."
    "eval 2+3 ; type (1) ; key Return|1."
    "eval 2+3 ; type abs -2 ; key Return|2."
    "eval 3 ; type ² ; key Return ; box Return|²"
    "eval 2+3 ; type =|5."
    "eval 2+3 ; key F6|(empty)"
    "eval 2+3 ; key BackSpace|5"
    "type 1 ; key Return|1."
)

# The history: Up and Down step through the evaluated expressions, F2, Left
# and Right bring back the one that gave the shown result.
history=(
    "eval 7*2 ; eval 1+1 ; eval 2*3|6."
    "key Up|2*3"
    "key Up|1+1"
    "key Down|2*3"
    "key Down|2*3"
    "key Return|6."
    "key Up ; key Up ; type 0|1+10"
    "key Up|7*2"
    "key Down|1+1"
    "key Down ; key Down|1+10"
    "key Down|1+10"
    "key Return|11."
    "key F2|1+10"
    "key alt+BackSpace|2*3"
    "key Return|6."
    "key Left ; type 5|2*53"
    "key Return|106."
    "key Right ; type 0|2*530"
    "eval 3+4 ; key Up ; key Return|7."
    "eval 2+3~ ; key Up|2+3"
    "key F6 ; key Return|(empty)"
)

# The memory: x»M (F7), RM (F8), M+ (F9). With a result shown, x»M and M+
# take its value, not the text shown (at precision 0, 2/3 shows as 1).
memory=(
    "eval 6*7 ; key F7|42."
    "key F6 ; type 1+ ; key F8|1+42."
    "key Return|43."
    "key F9 ; key F8|85."
    "key F6 ; type 2*5 ; key F9|10."
    "key F8|95."
    "key F6 ; type 100- ; key F8 ; key Return|5."
    "key F6 ; type 3*3 ; key F7|9."
    "key F6 ; key F8|9."
    "key F6 ; key F7 ; key F8|0."
    "eval 2/3 ; key F5 ; key F7|1"
    "key $(repeat F5 17) ; key F6 ; key F8|0.666667"
    "key F6 ; key F7 ; eval 2/3 ; key F5 ; key F9|1"
    "key $(repeat F5 17) ; key F6 ; key F8 ; type *3 ; key Return|2.000001"
)

# Errors: a beep and a message box; the expression stays for correction, and
# the value after an error is 0.
errors=(
    "eval 1/0 ; box Return|1/0"
    "key BackSpace ; type 4 ; key Return|0.25"
    "eval ln 0 ; box Escape|ln 0"
    "eval ASIN 2 ; box Return|ASIN 2"
    "eval SQRT -4 ; box Escape|SQRT -4"
    "eval 2*/3 ; box Return|2*/3"
    "eval (1+2 ; box Return|(1+2"
    "type ) ; key Return|3."
    "eval 6*7 ; key F7 ; eval 1/0 ; box Return ; key F7 ; box Return ; key F6 ; key F8|0."
)

# The angle mode (F3): degrees, radians, grads, degrees.
angles=(
    "eval SIN 90|1."
    "key F3 ; eval SIN 90|0.893997"
    "eval ASIN 1|1.570796"
    "key F3 ; eval SIN 100|1."
    "eval ASIN 1|100."
    "eval SIN 90|0.987688"
    "key F3 ; eval SIN 90|1."
)

# The exponent display (F4) and the precision (F5: free, 0 to 16, free)
# redisplay a shown result.
display=(
    "eval 1250|1250."
    "key F4|1.25E+3"
    "key $(repeat F5 4)|1.250E+03"
    "key F4|1250.000"
    "eval 2/3|0.667"
    "key $(repeat F5 13)|0.6666666666666666"
    "key F5|0.666667"
    "key F5|1"
    "key F5|0.7"
    "eval 13.4|13.4"
    "key $(repeat F5 16)|13.4"
    "key F5|13"
    "key F4|1E+01"
    "key $(repeat F5 17)|1.34E+1"
    "eval 0|0.E+0"
    "key F4 ; eval 0|0."
)

# The three layouts, switched by the mode keys of the title bar: the field
# keeps its text and the keyboard.
layouts=(
    "eval 6*7 ; click base|42."
    "type +1 ; key Return|43."
    "click mini|43."
    "type *2 ; key Return|86."
    "click sci|86."
    "type -6 ; key Return|80."
)

# The keypad's x√y and √ keys type the same character; x√y keeps a shown
# result as its left operand, √ starts anew.
root_keys=(
    "eval 3 ; click root ; type 8 ; key Return|2."
    "eval 3 ; click sqrt ; type 16 ; key Return|4."
    "key F6 ; click sqrt|√"
)

# The editing keys: Left, Right, Delete, and Insert, whose first press
# switches insert mode on and the next one to overtype.
editing=(
    "key F6 ; type 1234 ; key Left Left Delete|124"
    "key Home ; key Right ; key Insert ; type 9|1924"
    "key Home ; key Insert ; type 8|8924"
    "key Home ; key Insert ; type 7|78924"
)

# Text another program put on the clipboard, pasted with PST (Shift+Insert).
pasting=(
    "eval 6*7 ; paste 2+2|2+2"
    "key Return|4."
    "key F6 ; type 1+ ; paste 2*3 ; key Return|7."
    "paste √16 ; key Return|4."
    "paste 3√8 ; key Return|2."
    "paste 2π ; key Return|6.283185"
)

# Code page 437 characters typed as Unicode, kept in the field and copied
# back as UTF-8.
characters=(
    "key F6 ; type 3√8|3√8"
    "key F6 ; type 3²|3²"
    "key F6 ; type 2π|2π"
)

# COPY (Ctrl+Insert) and CUT (Shift+Delete): with a result shown and nothing
# selected the whole field, otherwise the selection. The last row leaves
# 42. on the clipboard for the check after the table.
clipboard_rules=(
    "eval 6*7|ctrl+Insert|42."
    "eval 6*7 ; key shift+Left|ctrl+Insert|."
    "eval 6*7 ; key shift+Home|ctrl+Insert|42."
    "key F6 ; type 12+3|ctrl+Insert|(nothing copied)"
    "key F6 ; type 12+3 ; key shift+Left shift+Left|ctrl+Insert|+3"
    "key F6 ; type 12+3 ; key shift+Left shift+Left|shift+Delete|+3"
    "key F6 ; type √9 ; key Home shift+End|ctrl+Insert|√9"
    "eval 6*7|shift+Delete|42."
)

# At start-up the field shows the result 0. and the history holds "0."
# alone: Up and Down only beep, F2 brings "0." back for editing. The first
# row runs right after start-up, the rest while the splash is still up.
at_start=(
    "key F2 ; type 5 ; key Return|0.5"
)
while_splash=(
    "key Down ; type 7 ; key Return|7."
    "key Up Up Up Up|0."
    "key Return|0."
    "key F2|7"
)

# ------------------------------------------------------------------- run

echo "== first start"
start_vornic
# Keys typed right after start-up go to the field.
result_of "2+3*4"
check "keys typed right after start-up: result of 2+3*4" "14." "$copied"
check "keyboard focus" "the main window" "$(focus_text)"
measure_window

for table in arithmetic functions; do
    echo "== $table"
    run_expression_cases "$table"
done
for table in after_a_result history memory errors angles display layouts root_keys editing \
    pasting characters; do
    echo "== $table"
    run_field_cases "$table"
done

echo "== clipboard_rules"
run_clipboard_cases clipboard_rules
# After CUT of a shown result the field is empty; what was cut pastes back.
run_steps "type 5 ; key shift+Insert ; key Return"
copy_with ctrl+Insert "$copyTimeout"
check "5, PST of the cut 42., Enter" "542." "$copied"

echo "== code page 437 and UTF-8 on the clipboard"
run_steps "key F6 ; click sqrt ; key Home shift+End"
copy_with ctrl+Insert "$copyTimeout"
check "UTF-8 bytes of the √ key's character" "e2 88 9a" \
    "$(printf '%s' "$copied" | od -An -tx1 | xargs)"
run_steps "key F6 ; paste $(printf '2\xcf\x80\xc2\xb2\xe2\x88\x9a') ; key Home shift+End"
copy_with ctrl+Insert "$copyTimeout"
check "UTF-8 bytes of 2π²√ pasted and copied" "32 cf 80 c2 b2 e2 88 9a" \
    "$(printf '%s' "$copied" | od -An -tx1 | xargs)"
stop_vornic

echo "== second start: the history at start-up, keys while the splash shows"
start_vornic
run_field_cases at_start
splash_first=$(splash_state)
run_field_cases while_splash
splash_then=$(splash_state)
seconds=$((($(now_ms) - started_at) / 1000))
check "keyboard focus" "the main window" "$(focus_text)"
check "splash after the first keys" "visible $splashSize at $splashPlace" "$splash_first"
check "splash after the other keys, $seconds s after the start" \
    "visible $splashSize at $splashPlace" "$splash_then"
while [ "$(splash_state)" != none ] && [ $(($(now_ms) - started_at)) -lt 20000 ]; do
    sleep 0.1
done
# Its timer may fire a little early (timers keep to 5 % of their period) and
# late on a loaded machine.
gone=$(($(now_ms) - started_at))
check_that "splash gone by itself after ten seconds" "9.5 to 20 s after the start" \
    "$((gone / 1000)).$((gone / 100 % 10)) s" test "$gone" -ge 9500 -a "$gone" -le 20000
run_steps "eval 6*7"
copy_with ctrl+Insert "$copyTimeout"
check "result of 6*7 after the splash" "42." "$copied"
stop_vornic

echo "PASS"
