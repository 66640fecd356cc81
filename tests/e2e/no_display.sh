#!/bin/bash
# With no display to open, the program says so on one line and ends with 1:
# no core dump and no file touched, not even the lock. The offscreen platform
# needs no display and still runs.
source "$(dirname "$0")/lib/x11.bash"

message="vintora: no display could be opened (DISPLAY, WAYLAND_DISPLAY) / ディスプレイを開けませんでした"
dir=$(new_program_dir)
runtime="$E2E_TMP/runtime"
mkdir -m 700 "$runtime"
[ ! -e /tmp/.X11-unix/X4321 ] || fail "display :4321 is in use"

# refused NAME VARIABLE=VALUE...: the program started with only those
# variables (and PATH, HOME) refuses to start.
refused() {
    local name=$1
    shift
    "${BARE_ENV[@]}" HOME="$E2E_TMP" XDG_RUNTIME_DIR="$runtime" "$@" "$dir/vintora" \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    local rc=$?
    [ $rc = 1 ] || fail "$name: exit status $rc"
    [ "$(cat "$E2E_TMP/err")" = "$message" ] || fail "$name: said '$(cat "$E2E_TMP/err")'"
    [ ! -s "$E2E_TMP/out" ] || fail "$name: wrote on standard output"
    [ "$(ls -A "$dir")" = vintora ] || fail "$name: touched the program folder: $(ls -A "$dir")"
    [ -z "$(ls -A "$runtime")" ] || fail "$name: touched the runtime folder: $(ls -A "$runtime")"
    echo "ok: $name"
}

refused "neither DISPLAY nor WAYLAND_DISPLAY"
refused "X server gone" DISPLAY=:4321
refused "no compositor at WAYLAND_DISPLAY" WAYLAND_DISPLAY=wayland-none
refused "neither answers" DISPLAY=:4321 WAYLAND_DISPLAY=wayland-none XDG_SESSION_TYPE=wayland
refused "xcb chosen, X server gone" QT_QPA_PLATFORM=xcb DISPLAY=:4321
refused "wayland chosen, no compositor" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-none

"${BARE_ENV[@]}" HOME="$E2E_TMP" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    "$dir/vintora" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
pid=$!
E2E_PIDS+=($pid)
wait_catches_term $pid || fail "offscreen: never got ready for SIGTERM: $(cat "$E2E_TMP/err")"
kill -TERM $pid
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "offscreen: exit status $EXIT_CODE: $(cat "$E2E_TMP/err")"
[ -f "$dir/vintora.txt" ] || fail "offscreen: no book saved"
echo "ok: offscreen needs no display"
