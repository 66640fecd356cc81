#!/bin/bash
# Bar mode and the two View switches on the real program under a window
# manager: a double click on the title bar makes an always-on-top clock bar
# and another brings the window back where it was; a moved bar reopens where
# it was left; Ctrl+B in bar mode changes nothing and Ctrl+S saves without
# leaving it; a key restores the window and is then typed; "メモは常に手前" and
# "タスクバー非表示" show up as _NET_WM_STATE_ABOVE and _NET_WM_STATE_SKIP_TASKBAR;
# positions and switches come back after a restart.
source "$(dirname "$0")/lib/x11.bash"
start_x

clock='^[0-9]{2}-[0-9]{2}-[0-9]{2}\(.+\) [0-9]{2}:[0-9]{2}\.[0-9]{2}'
title="^VinTora\$|$clock"  # an empty pattern can find the root window

# Sets X Y WIDTH HEIGHT to the window's outer geometry.
geometry() { eval "$(xdotool getwindowgeometry --shell "$win")"; }
where() { geometry; echo "$X,$Y ${WIDTH}x$HEIGHT"; }
is_at() { [ "$(where)" = "$1" ]; }
has_state() { xprop -id "$win" _NET_WM_STATE | grep -q "$1"; }
lacks_state() { ! has_state "$1"; }

# Presses held like a hand's, so that the window manager could take the
# pointer in between: a double click in the middle of the title bar.
double_click_title() {
    geometry
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 10)) sleep 0.1 \
        mousedown 1 sleep 0.08 mouseup 1 sleep 0.08 mousedown 1 sleep 0.08 mouseup 1
}

# Drags the title bar by about DX DY; the window manager moves the window
# from the point where the drag started.
drag_title() {
    geometry
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 10)) sleep 0.1 mousedown 1 sleep 0.1 \
        mousemove_relative 3 0 sleep 0.2 \
        mousemove_relative -- $(($1 / 2)) $(($2 / 2)) sleep 0.2 \
        mousemove_relative -- $(($1 / 2)) $(($2 / 2)) sleep 0.2 mouseup 1
}

# Clicks item N (from 1) of the View menu ("表示(&V)") by keyboard.
view_item() {
    activate
    xdotool key alt+v
    sleep 0.3
    for ((i = 1; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
}
taskbar_switch() { view_item 2; }
on_top_switch() { view_item 3; }

in_bar() { geometry; [ "$WIDTH" = "$NW" ] && [ "$HEIGHT" -lt "$NH" ]; }

dir=$(new_program_dir)
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" "$title") || fail "no window"
activate
within 30 title_matches "$clock \| 10\$" || fail "no clock caption with the page: $(xdotool getwindowname "$win")"
geometry
NX=$X NY=$Y NW=$WIDTH NH=$HEIGHT
normal="$NX,$NY ${NW}x$NH"

echo "== a double click on the title bar makes an always-on-top clock bar; another restores"
lacks_state _NET_WM_STATE_ABOVE || fail "on top before bar mode"
double_click_title
within 20 in_bar || fail "no bar after a double click: $(where)"
[ "$HEIGHT" -lt 80 ] || fail "the bar is $HEIGHT pixels high"
BH=$HEIGHT
within 10 has_state _NET_WM_STATE_ABOVE || fail "the bar is not on top"
within 15 title_matches "$clock\$" || fail "the bar shows more than the clock: $(xdotool getwindowname "$win")"
double_click_title
within 20 is_at "$normal" || fail "the window did not come back: $(where), not $normal"
within 10 lacks_state _NET_WM_STATE_ABOVE || fail "still on top after leaving the bar"
within 15 title_matches "$clock \| 10\$" || fail "no page name after leaving the bar"

echo "== a bar moved in between reopens at its moved position"
double_click_title
within 20 in_bar || fail "no bar"
bar_before=$(where)
drag_title 160 120
within 20 eval '[ "$(where)" != "$bar_before" ]' || fail "the bar did not move"
sleep 0.3
geometry
moved="$X,$Y ${NW}x$BH"
double_click_title
within 20 is_at "$normal" || fail "the window did not come back: $(where), not $normal"
double_click_title
within 20 is_at "$moved" || fail "the bar reopened at $(where), not at $moved"

echo "== in bar mode Ctrl+B changes nothing and Ctrl+S saves without leaving the bar"
activate
xdotool key ctrl+b
sleep 0.5
is_at "$moved" || fail "Ctrl+B changed the bar: $(where)"
rm -f "$dir/VINTORA.INI"
xdotool key ctrl+s
within 20 test -s "$dir/VINTORA.INI" || fail "Ctrl+S did not save in bar mode"
is_at "$moved" || fail "Ctrl+S left the bar: $(where)"

echo "== a key restores the window and is then typed"
xdotool type --delay 50 "z"
within 20 is_at "$normal" || fail "a key did not restore the window: $(where)"
xdotool type --delay 50 "qx7"
xdotool key ctrl+s
within 20 grep -qa "zqx7" "$dir/vintora.txt" || fail "the restoring key was not typed"

echo "== メモは常に手前 keeps the window on top in both modes"
on_top_switch
within 10 has_state _NET_WM_STATE_ABOVE || fail "the switch did not put the window on top"
double_click_title
within 20 in_bar || fail "no bar"
double_click_title
within 20 is_at "$normal" || fail "the window did not come back"
sleep 0.3
has_state _NET_WM_STATE_ABOVE || fail "leaving the bar dropped the switch's on-top"

echo "== タスクバー非表示 hides the taskbar button within a second, and back"
taskbar_switch
within 15 has_state _NET_WM_STATE_SKIP_TASKBAR || fail "the taskbar button stayed"
lacks_state _NET_WM_STATE_SKIP_PAGER || fail "the pager entry went too"
taskbar_switch
within 15 lacks_state _NET_WM_STATE_SKIP_TASKBAR || fail "the taskbar button did not come back"
taskbar_switch
within 15 has_state _NET_WM_STATE_SKIP_TASKBAR || fail "the taskbar button stayed"

echo "== positions and switches come back after a restart"
kill -TERM "$VINTORA_PID"
wait_exit "$VINTORA_PID"
[ "$EXIT_CODE" = 0 ] || fail "did not end with 0 but $EXIT_CODE"
grep -q "MemoStayOnTop=1" "$dir/VINTORA.INI" || fail "the on-top switch was not saved"
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" "$title") || fail "no window after the restart"
within 20 is_at "$normal" || fail "the window opened at $(where), not $normal"
within 15 has_state _NET_WM_STATE_ABOVE || fail "not on top after the restart"
within 15 has_state _NET_WM_STATE_SKIP_TASKBAR || fail "taskbar button back after the restart"
activate
double_click_title
within 20 is_at "$moved" || fail "the bar opened at $(where), not at $moved"
kill -TERM "$VINTORA_PID"
wait_exit "$VINTORA_PID"
echo "bar mode: all passed"
