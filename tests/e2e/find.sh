#!/bin/bash
# Finding by keyboard alone on a real X server. The book holds "ＡＢＣ" in full width on page
# 7; "abc" typed into the find box finds it. A search alone, away to page 7 and back to page 1,
# leaves the file's bytes as they were after the end's save. Then Ctrl+F, abc, Enter, Escape,
# typing over the hit and Ctrl+S: the file differs only in the shown page and the word.
source "$(dirname "$0")/lib/x11.bash"
start_x

# book SHOWN WORD: CP932, CR LF; page 2 holds half-width katakana and a byte that is no
# character, page 7 "買い物: WORD牛乳" (WORD as bytes).
page() {
    case $1 in
        1) printf 'first page\r\n' ;;
        2) printf '\xb6\xde\xbd\x91\xe3 \x80 odd\r\n' ;;
        7) printf '\x94\x83\x82\xa2\x95\xa8: %b\x8b\x8d\x93\xfb\r\n' "$2" ;;
    esac
}
book() { memo_book "$1" page "${@:2}"; }
full_width_abc='\x82\x60\x82\x61\x82\x62'

find_box_shown() { xdotool search --all --onlyvisible --pid "$pid" --name '検索' >/dev/null 2>&1; }
find_box_gone() { ! find_box_shown; }
window_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]; }
# Ctrl+F, "abc" and Enter: the hit on page 7 is shown.
find_abc() {
    xdotool key ctrl+f
    within 50 find_box_shown || fail "Ctrl+F opened no find box"
    xdotool type --delay 20 abc
    xdotool key Return
    within 50 title_matches '\| P7$' || fail "the hit on page 7 was not shown"
}

echo "== a search alone changes no byte"
dir=$(new_program_dir)
book 0 "$full_width_abc" >"$dir/vintora.txt"
cp "$dir/vintora.txt" "$dir/original"
open_book "$dir"
find_abc
xdotool key ctrl+a type --delay 20 first
xdotool key Return
within 50 title_matches '\| P1$' || fail "the hit on page 1 was not shown"
xdotool key Escape
within 50 window_active || fail "Escape did not give the keyboard back"
kill -TERM "$pid"
wait_exit "$pid"
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE"
cmp "$dir/vintora.txt" "$dir/original" || fail "a search changed the book"

# The taskbar button hidden: window managers give the keyboard back to no such window by
# themselves when a box closes.
echo "== find, close the box, type over the hit, save"
dir=$(new_program_dir)
book 0 "$full_width_abc" >"$dir/vintora.txt"
book 6 XYZ >"$dir/expected"
printf '[Options]\r\nVisibleTaskBar=1\r\n' >"$dir/VINTORA.INI"
open_book "$dir"
find_abc
xdotool key Escape
within 50 window_active || fail "Escape did not give the keyboard back"
within 50 find_box_gone || fail "Escape left the find box open"
xdotool type --delay 20 XYZ
xdotool key ctrl+s
# Only a save writes the settings file, after the book; the background write does not.
within 50 grep -q '^FindMatchWidth=0' "$dir/VINTORA.INI" || fail "Ctrl+S did not save"
cmp "$dir/vintora.txt" "$dir/expected" || fail "the book is not the one typed over"
kill -TERM "$pid"
wait_exit "$pid"
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE"
echo "find: all passed"
