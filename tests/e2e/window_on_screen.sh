#!/bin/bash
# The window stays on a 1366 x 768 screen: at scale factor 2 its designed
# place (286, 100) would put its lower part off the screen, and a settings
# file may name a place on a monitor that is gone. Either way the window is
# brought wholly onto the screen, and the settings file keeps the place it
# named.
source "$(dirname "$0")/lib/x11.bash"
start_x 1366x768

clock='^[0-9]{2}-[0-9]{2}-[0-9]{2}\(.+\) [0-9]{2}:[0-9]{2}\.[0-9]{2}'
title="^VinTora\$|$clock"

# Sets X Y WIDTH HEIGHT to the window's outer geometry in screen pixels.
geometry() { eval "$(xdotool getwindowgeometry --shell "$win")"; }
on_screen() {
    geometry
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1366 ] && [ $((Y + HEIGHT)) -le 768 ]
}
within() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
    "$@"
}
stop() {
    kill -TERM "$VINTORA_PID"
    wait_exit "$VINTORA_PID"
    [ "$EXIT_CODE" = 0 ] || fail "did not end with 0 but $EXIT_CODE"
}

echo "== at scale factor 2 the window opens wholly on the screen"
dir=$(new_program_dir)
export QT_SCALE_FACTOR=2
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" "$title") || fail "no window"
sleep 0.5
within 20 on_screen || fail "the window is at $X,$Y ${WIDTH}x$HEIGHT"
[ "$HEIGHT" -gt 700 ] || fail "not drawn at scale factor 2: ${WIDTH}x$HEIGHT"
stop
unset QT_SCALE_FACTOR

echo "== a place on a monitor that is gone: on the screen, and still in the file"
sed -i 's/^NorLeft=.*/NorLeft=3000/' "$dir/VINTORA.INI"
grep -q '^NorLeft=3000' "$dir/VINTORA.INI" || fail "no NorLeft in the settings file"
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" "$title") || fail "no window"
sleep 0.5
within 20 on_screen || fail "the window is at $X,$Y ${WIDTH}x$HEIGHT"
[ $((X + WIDTH)) = 1366 ] || fail "not against the right edge: $X,$Y ${WIDTH}x$HEIGHT"
stop
grep -q '^NorLeft=3000' "$dir/VINTORA.INI" || fail "the settings file lost NorLeft=3000"
echo "window on screen: all passed"
