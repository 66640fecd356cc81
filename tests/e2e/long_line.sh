#!/bin/bash
# A page that is one line of 16 MB on a real X server: the window comes within a few seconds,
# a search and typing in the middle of the line work, and SIGTERM ends the program within a
# few seconds with the typing saved: the file differs from the book only in the typed
# characters and the shown page.
source "$(dirname "$0")/lib/x11.bash"
start_x

# half N: N repeats of a word of CP932 Japanese and ASCII, 9 bytes each.
half() { yes $'\x82\xa0\x82\xa2 abc ' | tr -d '\n' | head -c $(($1 * 9)); }
# book SHOWN MIDDLE: CR LF; page 1 holds the long line with MIDDLE halfway, page 2 a short one.
page() {
    case $1 in
        1) half 932000 && printf '%s' "$2" && half 932000 && printf '\r\n' ;;
        2) printf 'short\r\n' ;;
    esac
}
book() { memo_book "$1" page "${@:2}"; }
now() { date +%s%N; }
find_box_shown() { xdotool search --all --onlyvisible --pid "$pid" --name '検索' >/dev/null 2>&1; }
find_box_gone() { ! find_box_shown; }

dir=$(new_program_dir)
book 0 MIDDLE >"$dir/vintora.txt"
book 1 'MIDtypedDLE' >"$dir/expected"
[ "$(stat -c %s "$dir/vintora.txt")" -gt 16000000 ] || fail "the book is too small"

started=$(now)
start_vintora "$dir"
pid=$VINTORA_PID
win=$(wait_window "$pid" 'VinTora|[0-9]') || fail "no window"
shown=$((($(now) - started) / 1000000))
echo "the window came after $shown ms"
[ "$shown" -lt 5000 ] || fail "the window took $shown ms"
activate

# The search puts the caret halfway: "DLE" is typed over, as the hit is selected.
xdotool key ctrl+f
within 50 find_box_shown || fail "Ctrl+F opened no find box"
xdotool type --delay 20 DLE
xdotool key Return Escape
within 50 find_box_gone || fail "the find box stayed"
activate
xdotool type --delay 50 typedDLE
# The tab moves after the typing, so once the caption names P2 the typing is in.
xdotool key ctrl+Tab
within 100 title_matches '\| P2$' || fail "the page did not change"

signalled=$(now)
kill -TERM "$pid"
wait_exit "$pid"
ended=$((($(now) - signalled) / 1000000))
echo "the program ended $ended ms after SIGTERM"
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE"
[ "$ended" -lt 5000 ] || fail "the program took $ended ms to end"
cmp "$dir/vintora.txt" "$dir/expected" || fail "the saved bytes differ"
echo "long line: all passed"
