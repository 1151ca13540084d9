#!/usr/bin/env bash
# The real program with user profiles as users keep them: a valid profile of
# 10 MiB (about 430,000 keys in the window's own application, or 580,000
# applications before it), a user.ini that is a symbolic link into another
# directory, and a user.ini without write permission. Each time the window
# must come up with the stored settings, and Alt+F4 must end the program with
# exit code 0 and leave the profile whole.
#
#   profile_e2e.sh VORNIC_EXECUTABLE SOURCE_DIR
#
# The time the window takes with the large profiles is measured by
# bench/startup.sh; here it only has to appear at all within 10 s.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 VORNIC_EXECUTABLE SOURCE_DIR" >&2
    exit 2
fi
vornic=$(realpath "$1")
source_dir=$(realpath "$2")

# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh" vornic-profile-e2e
require_tools Xvfb xdotool xwininfo timeout awk cmp

start_display
export USER_INI="$work/user.ini" SYSTEM_INI="$work/system.ini"
root_height=$(xwininfo -root | awk '/^  Height:/ {print $2}')

# The window's settings: "x" 200 and "y" 150 as four bytes, least
# significant first, and the "base" layout.
settings='x=\xC8\x00\x00\x00\ny=\x96\x00\x00\x00\nview=base\n'
readonly keyCount=430000 applicationCount=580000

start_vornic() {
    (cd "$source_dir" && exec "$vornic") >"$work/vornic.log" 2>&1 &
    vornic_pid=$!
    if ! window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Vornic$'); then
        kill -0 "$vornic_pid" 2>/dev/null || fail "vornic ended before its window was shown"
        fail "no visible window named \"Vornic\" within 10 s"
    fi
    window=$(head -n 1 <<<"$window")
}

# The lower-left corner of the window, from the screen's lower-left corner.
window_position() {
    local info x y h
    info=$(xwininfo -id "$window") || fail "xwininfo on window $window failed"
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    h=$(awk '/^  Height:/ {print $2}' <<<"$info")
    echo "$x,$((root_height - y - h))"
}

# The number of lines of FILE that match the extended regular expression.
lines_matching() { grep -acE "$2" "$1" || true; }

echo "== 10 MiB: $keyCount keys in the window's own application"
{
    echo "# Vornic profile 1"
    echo "[Vornpad]"
    awk -v n="$keyCount" 'BEGIN { for (i = 0; i < n; i++) printf "key%06d=value%010d\n", i, i }'
    printf '%b' "$settings"
} >"$USER_INI"
echo "      $(wc -c <"$USER_INI") bytes"
start_vornic
check "window position from the profile" "200,150" "$(window_position)"
close_with_alt_f4
check "keys kept by the close" "$keyCount" "$(lines_matching "$USER_INI" '^key[0-9]{6}=')"
check "layout saved" 1 "$(lines_matching "$USER_INI" '^view=base$')"

echo "== 10 MiB: $applicationCount applications before the window's"
{
    echo "# Vornic profile 1"
    awk -v n="$applicationCount" 'BEGIN { for (i = 0; i < n; i++) printf "[app%06d]\nk=%d\n\n", i, i % 10 }'
    echo "[Vornpad]"
    printf '%b' "$settings"
} >"$USER_INI"
echo "      $(wc -c <"$USER_INI") bytes"
start_vornic
check "window position from the profile" "200,150" "$(window_position)"
close_with_alt_f4
check "applications kept by the close" "$applicationCount" \
    "$(lines_matching "$USER_INI" '^\[app[0-9]{6}\]$')"

echo "== user.ini a symbolic link into another directory"
rm -f "$USER_INI"
mkdir "$work/dotfiles"
{
    echo "# Vornic profile 1"
    echo "[Vornpad]"
    printf '%b' "$settings"
    echo "[Other]"
    echo "kept=yes"
} >"$work/dotfiles/vornic.ini"
ln -s dotfiles/vornic.ini "$USER_INI"
start_vornic
check "window position from the linked profile" "200,150" "$(window_position)"
close_with_alt_f4
check "user.ini still a link" yes "$([ -L "$USER_INI" ] && echo yes || echo no)"
check "the link's text" dotfiles/vornic.ini "$(readlink "$USER_INI")"
check "files beside the link's target" vornic.ini "$(ls "$work/dotfiles" | xargs)"
check "other settings kept in the target" 1 "$(lines_matching "$work/dotfiles/vornic.ini" '^kept=yes$')"
check "layout saved in the target" 1 "$(lines_matching "$work/dotfiles/vornic.ini" '^view=base$')"

echo "== user.ini without write permission"
rm -f "$USER_INI"
{
    echo "# Vornic profile 1"
    echo "[Vornpad]"
    printf '%b' "$settings"
} >"$USER_INI"
chmod 0444 "$USER_INI"
cp -p "$USER_INI" "$work/read-only.copy"
start_vornic
close_with_alt_f4
seen=$(cmp "$USER_INI" "$work/read-only.copy" 2>&1 || true)
check_that "user.ini byte for byte as it was" "no difference" "${seen:-no difference}" \
    cmp -s "$USER_INI" "$work/read-only.copy"
check "mode of user.ini" 444 "$(stat -c %a "$USER_INI")"
check "temporary files left beside user.ini" 0 "$(ls "$work" | grep -c '^user\.ini\.' || true)"

echo "PASS"
