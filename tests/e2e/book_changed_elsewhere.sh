#!/bin/bash
# The real program on a real X server while something else changes its book,
# as a sync service does (write beside, rename over): the outside version is
# kept beside byte for byte before a save replaces it, once with a box, later
# silently, and at an ending by signal the box's text goes to standard error.
# Also: a second copy with another runtime folder still exits 1.
source "$(dirname "$0")/lib/x11.bash"
start_x

# A complete book whose page 3 (shown) holds LINE.
book() {
    printf 'VintoraText=2\r\n\f\r\nP1\r\n\f\r\nP2\r\n\f\r\nP3\r\n%s\r\n' "$1"
    printf '\f\r\nP%s\r\n' 4 5 6 7 8 9
    printf '\f\r\n10\r\n'
}

# What a sync service does: the new version is written beside, then renamed over.
sync_in() {
    book "$2" >"$1/.vintora.txt.sync-tmp"
    mv "$1/.vintora.txt.sync-tmp" "$1/vintora.txt"
}

# Prints the kept copies, oldest first.
kept_copies() { ls -tr "$1"/vintora.txt.changed-* 2>/dev/null; }

# Waits (up to 20 s) for a visible window of PID titled exactly TITLE, other
# than the main window MAIN; prints its id.
wait_box() {
    local pid=$1 title=$2 main=$3 id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null |
            grep -vx "$main" | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits (up to 10 s) until FILE holds TEXT.
wait_for_text() {
    for _ in $(seq 100); do
        grep -qF "$2" "$1" && return 0
        sleep 0.1
    done
    return 1
}

notice='はほかで変更されていました'

echo "== a synced-in book is kept before the background save; the box comes once"
dir=$(new_program_dir)
book "written here" >"$dir/vintora.txt"
start_vintora "$dir"
pid=$VINTORA_PID
win=$(wait_window "$pid" '[0-9]') || fail "no window"
sync_in "$dir" "written on the laptop"
cp "$dir/vintora.txt" "$dir/outside-1"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
xdotool type --delay 20 "typed here "
box=$(wait_box "$pid" VinTora "$win") || fail "no box about the kept file"
[ "$(kept_copies "$dir" | wc -l)" = 1 ] || fail "not one kept copy: $(kept_copies "$dir")"
cmp "$(kept_copies "$dir")" "$dir/outside-1" || fail "the kept copy differs from the synced-in book"
wait_for_text "$dir/vintora.txt" "typed here written here" || fail "the typing was not saved"
# Pressed in the active box: a key sent to a window that closes on its press
# would never be released, and X would repeat it into the next window.
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --pid "$pid" --name '^VinTora$' | grep -qvx "$win" || break
    sleep 0.1
done

echo "== another synced-in book, then SIGTERM: kept again, without a second notice"
sync_in "$dir" "written on the laptop again"
cp "$dir/vintora.txt" "$dir/outside-2"
kill -TERM "$pid"
wait_exit "$pid"; [ "$EXIT_CODE" = 0 ] || fail "SIGTERM did not end with 0 but $EXIT_CODE"
[ "$(kept_copies "$dir" | wc -l)" = 2 ] || fail "not two kept copies: $(kept_copies "$dir")"
cmp "$(kept_copies "$dir" | tail -1)" "$dir/outside-2" || fail "the second kept copy differs"
grep -qF "typed here written here" "$dir/vintora.txt" || fail "the end did not save the typing"
! grep -qF "$notice" "$dir/stderr" || fail "a later keep was told again"

echo "== the first keep at an ending by signal is told on standard error"
dir=$(new_program_dir)
book "written here" >"$dir/vintora.txt"
cp "$dir/vintora.txt" "$dir/ours"
start_vintora "$dir"
pid=$VINTORA_PID
wait_window "$pid" '[0-9]' >/dev/null || fail "no window"
mkdir -m 700 "$dir/.other-runtime"
XDG_RUNTIME_DIR="$dir/.other-runtime" timeout 10 "$dir/vintora"
rc=$?
[ $rc = 1 ] || fail "a second copy with another runtime folder did not exit with 1 but $rc"
[ ! -e "$dir/VINTORA.INI" ] || fail "the second copy wrote settings"
sync_in "$dir" "written on the laptop"
cp "$dir/vintora.txt" "$dir/outside"
kill -TERM "$pid"
wait_exit "$pid"; [ "$EXIT_CODE" = 0 ] || fail "SIGTERM did not end with 0 but $EXIT_CODE"
cmp "$(kept_copies "$dir")" "$dir/outside" || fail "the kept copy differs from the synced-in book"
cmp "$dir/vintora.txt" "$dir/ours" || fail "the save at the end did not write this run's book"
grep -qF "VinTora: $dir/vintora.txt $notice" "$dir/stderr" ||
    fail "the notice is not on standard error: $(cat "$dir/stderr")"
echo "book changed elsewhere: all passed"
