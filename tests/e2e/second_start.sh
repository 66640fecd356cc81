#!/bin/bash
# A second start ends with 1 at once and touches no file, and the running
# copy comes to the front and becomes the active window: behind another
# window, minimized, in bar mode, after a killed copy, and from another program
# folder whose book is a link to the running copy's, with a runtime folder of
# its own. The runtime folder's path is longer than a socket's path may be.
source "$(dirname "$0")/lib/x11.bash"
start_x

# new_program_dir's folder, moved down to where its runtime folder's path is 130 bytes long.
deep_program_dir() {
    local from deep=$E2E_TMP
    from=$(new_program_dir)
    while [ ${#deep} -lt $((130 - ${#from} + ${#E2E_TMP} - 9)) ]; do deep="$deep/deeper"; done
    mkdir -p "$deep"
    mv "$from" "$deep/"
    echo "$deep/${from##*/}"
}
dir=$(deep_program_dir)
[ ${#dir} -gt 108 ] || fail "the program folder is not deep enough: $dir"
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "no window"

active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*')"; }
on_top() { printf '%d' "$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -1)"; }
# Waits (up to 10 s) until window $1 is the active one and, unless $2 is
# "active", above the others.
wait_in_front() {
    for _ in $(seq 100); do
        [ "$(active)" = "$1" ] && { [ "${2:-}" = active ] || [ "$(on_top)" = "$1" ]; } && return 0
        sleep 0.1
    done
    return 1
}
height() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }

# Another program's window over VinTora's, active.
xmessage -geometry 700x600+100+50 "another program" &
E2E_PIDS+=($!)
other=$(wait_window $! 'xmessage') || fail "no other window"
# Activates the other window, which covers VinTora's unless the bar keeps
# VinTora's on top ($2 "active").
put_behind() {
    xdotool windowactivate --sync "$other"
    wait_in_front "$other" "${2:-}" || fail "$1: the other window did not come to the front"
}

# The second start: exit status 1 within 10 s, nothing in the folder changed.
second_start() {
    local before after rc
    before=$(find "$dir" -printf "%p %m %s %T@ %C@\\n" | sort)
    XDG_RUNTIME_DIR="$dir/.runtime" timeout 10 "$dir/vintora" >"$E2E_TMP/second.out" 2>&1
    rc=$?
    [ $rc = 1 ] || fail "$1: the second start ended with $rc"
    [ ! -s "$E2E_TMP/second.out" ] || fail "$1: the second start said $(cat "$E2E_TMP/second.out")"
    after=$(find "$dir" -printf "%p %m %s %T@ %C@\\n" | sort)
    [ "$before" = "$after" ] || fail "$1: the second start touched files: $(diff <(echo "$before") <(echo "$after"))"
}

case_name="behind another window"
put_behind "$case_name"
second_start "$case_name"
wait_in_front "$win" || fail "$case_name: VinTora did not come to the front"
echo "ok: $case_name"

case_name="minimized"
xdotool windowminimize --sync "$win"
second_start "$case_name"
wait_in_front "$win" || fail "$case_name: VinTora did not come to the front"
xwininfo -id "$win" | grep -q IsViewable || fail "$case_name: still minimized"
echo "ok: $case_name"

case_name="bar mode"
normal=$(height "$win")
xdotool key ctrl+b
for _ in $(seq 50); do [ "$(height "$win")" -lt "$normal" ] && break; sleep 0.1; done
bar=$(height "$win")
[ "$bar" -lt "$normal" ] || fail "$case_name: Ctrl+B did not enter bar mode"
put_behind "$case_name" active
second_start "$case_name"
wait_in_front "$win" || fail "$case_name: VinTora did not come to the front"
[ "$(height "$win")" = "$bar" ] || fail "$case_name: left bar mode"
echo "ok: $case_name"

case_name="after a killed copy"
kill -KILL "$VINTORA_PID"
wait "$VINTORA_PID" 2>/dev/null
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "$case_name: no window"
put_behind "$case_name"
second_start "$case_name"
wait_in_front "$win" || fail "$case_name: VinTora did not come to the front"
echo "ok: $case_name"
case_name="another program folder on the same book, its own runtime folder"
sharing=$(new_program_dir)
ln -s "$dir/vintora.txt" "$sharing/vintora.txt"
mkdir -m 700 "$sharing/.runtime"
put_behind "$case_name"
XDG_RUNTIME_DIR="$sharing/.runtime" timeout 10 "$sharing/vintora" >"$E2E_TMP/second.out" 2>&1
rc=$?
[ $rc = 1 ] || fail "$case_name: the second start ended with $rc: $(cat "$E2E_TMP/second.out")"
wait_in_front "$win" || fail "$case_name: VinTora did not come to the front"
[ ! -e "$sharing/VINTORA.INI" ] || fail "$case_name: the second copy wrote its settings"
echo "ok: $case_name"
echo "second start: all passed"
