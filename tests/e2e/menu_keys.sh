#!/bin/bash
# The menu bar by keyboard alone on a real X server: every box opened from it gives the keys
# back to the page when it closes, F10 opens the first menu, and Alt+digit shows a page as a
# click on its tab does. What was typed is read back from the saved book.
source "$(dirname "$0")/lib/x11.bash"
start_x

# book: CP932, CR LF, ten empty pages named P1 .. 10, page 1 shown.
book() {
    local i
    printf 'VintoraText=0\r\n'
    for i in 1 2 3 4 5 6 7 8 9 10; do
        printf '\f\r\n%s\r\n' "$([ $i = 10 ] && echo 10 || echo P$i)"
        printf '%b' "${pages[$i]:-}"
    done
}

box_shown() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" >/dev/null 2>&1; }
box_gone() { ! box_shown "$1"; }
window_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]; }
# opens NAME KEYS...: the keys open the box named NAME.
opens() {
    local name=$1
    shift
    xdotool key --delay 80 "$@"
    within 50 box_shown "$name" || fail "$* opened no box named $name"
}
# closes NAME KEY: KEY closes it, and the window is active again.
closes() {
    xdotool key "$2"
    within 50 box_gone "$1" || fail "$2 left the box $1 open"
    within 50 window_active || fail "the window is not active after the box $1"
}

dir=$(new_program_dir)
pages=()
book >"$dir/vintora.txt"
start_vintora "$dir"
pid=$VINTORA_PID
win=$(wait_window "$pid" 'VinTora|[0-9]') || fail "no window"
activate

echo "== About and Help from the menu bar by keyboard"
opens 'ヴィントラ' alt+v Right Return
closes 'ヴィントラ' Return
xdotool type --delay 30 'a1'
opens 'ヘルプ' alt+v Right Right Return
closes 'ヘルプ' Return
xdotool type --delay 30 'h2'

echo "== the find box and the rename box from their menus"
opens '検索' alt+e f
closes '検索' Escape
xdotool type --delay 30 'f3'
opens 'タグ名' alt+e m
xdotool key ctrl+a
xdotool type --delay 30 'Named'
closes 'タグ名' Return
xdotool type --delay 30 'r4'

echo "== F10, then the keyboard in the menus"
opens 'タグ名' F10 Right m
closes 'タグ名' alt+c
xdotool type --delay 30 'g5'

echo "== Alt+digit shows a page and stores the one left"
xdotool key alt+3
xdotool type --delay 30 'three'
xdotool key alt+0
xdotool type --delay 30 'ten'
xdotool key alt+1
xdotool type --delay 30 '!'

xdotool key ctrl+s
pages=([1]='!a1h2f3r4g5\r\n' [3]='three\r\n' [10]='ten\r\n')
book | sed 's/^P1\r$/Named\r/' >"$dir/expected"
within 50 cmp -s "$dir/vintora.txt" "$dir/expected" ||
    { cmp "$dir/vintora.txt" "$dir/expected"; od -c "$dir/vintora.txt" | head -20; fail "the book is not the one typed"; }
kill -TERM "$pid"
wait_exit "$pid"
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE"
echo "menu keys: all passed"
