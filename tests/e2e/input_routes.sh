#!/bin/bash
# Every way text enters the book, on a real X server: the route test program
# with the X selection (middle clicks) and the X clipboard, then the real
# program pasting from a clipboard and a selection that nobody owns (the state
# of a fresh session): it lives, and Ctrl+S still writes the book.
source "$(dirname "$0")/lib/x11.bash"
start_x
run_ui_test input_routes_test || fail "input routes under X"

echo "== pasting with nothing on the clipboard or the selection"
dir=$(new_program_dir)
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "no window"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
xdotool type --delay 20 "typed"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool key ctrl+v key shift+Insert mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 2
sleep 0.5
kill -0 "$VINTORA_PID" 2>/dev/null || fail "the program ended on a paste of nothing"
[ ! -e "$dir/VINTORA.INI" ] || fail "settings written before any save"
xdotool key ctrl+s
# Only a save writes the settings file; the background write does not.
for _ in $(seq 50); do [ -e "$dir/VINTORA.INI" ] && break; sleep 0.1; done
[ -e "$dir/VINTORA.INI" ] || fail "Ctrl+S did not save"
grep -q "typed" "$dir/vintora.txt" || fail "Ctrl+S did not write the book"
kill -TERM "$VINTORA_PID"
wait_exit "$VINTORA_PID"; [ "$EXIT_CODE" = 0 ] || fail "did not end with 0 but $EXIT_CODE"
echo "input routes: all passed"
