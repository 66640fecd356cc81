#!/bin/bash
# Restoring a page from the history by keyboard alone on a real X server. A note on page 1 is
# typed over, the background save writes it, the page is switched and the program ended: the
# note is gone from the book. Started again, ﾌｧｲﾙ → 履歴から復元, the oldest version, page 1
# chosen in the box, Alt+R and Ctrl+S put it back into the file; page 2 is untouched.
source "$(dirname "$0")/lib/x11.bash"
start_x

# book SHOWN: CP932, CR LF; page 1 holds an old note (with Japanese), page 2 another.
old_note='\x8c\xc3\x82\xa2\x83\x81\x83\x82 old note'  # 古いメモ
page() {
    case $1 in
        1) printf '%b\r\n' "$old_note" ;;
        2) printf 'page two\r\n' ;;
    esac
}
book() { memo_book "$1" page "${@:2}"; }
history_box_shown() { xdotool search --all --onlyvisible --pid "$pid" --name '履歴から復元' >/dev/null 2>&1; }
end_book() {
    wait_catches_term "$pid" || fail "the program does not catch SIGTERM"
    kill -TERM "$pid"
    wait_exit "$pid"
    [ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE"
}
has() { grep -q "$(printf '%b' "$1")" "$dir/vintora.txt"; }

dir=$(new_program_dir)
book 0 >"$dir/vintora.txt"
book 0 >"$dir/original"

echo "== type over page 1, let the background save write it, switch pages, end"
open_book "$dir"
xdotool key Home shift+End
xdotool type --delay 20 "typed over"
within 100 has 'typed over' || fail "the background save did not write the page"
! has "$old_note" || fail "the old note is still in the book"
xdotool key ctrl+Tab
within 50 title_matches '\| P2$' || fail "Ctrl+Tab did not show page 2"
end_book
! has "$old_note" || fail "the old note came back by itself"
ls "$dir.state"/vintora/*/replaced-* >/dev/null || fail "no history in the state folder"

echo "== start again, restore page 1 by keyboard, save"
open_book "$dir"
within 50 title_matches '\| P2$' || fail "the book did not open on page 2"
xdotool key alt+f
sleep 0.5
xdotool key h
within 50 history_box_shown || fail "履歴から復元 opened no box"
# The list has the keyboard: the oldest version; then the page, and the button.
xdotool key End Tab Home alt+r
within 50 title_matches '\| P1$' || fail "the restore did not show page 1"
history_box_shown && fail "the box stayed open after the restore"
xdotool key ctrl+s
within 50 has "$old_note" || fail "the restored note was not saved"
! has 'typed over' || fail "the typed text is still in the book"
has 'page two' || fail "page 2 lost its text"
end_book
cmp <(sed 1d "$dir/vintora.txt") <(sed 1d "$dir/original") || fail "the book is not as it was"
echo "history_restore: all passed"
