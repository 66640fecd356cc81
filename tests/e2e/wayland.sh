#!/bin/bash
# In a Wayland session without XWayland (a headless weston, no DISPLAY) the
# program runs on Qt's Wayland platform: its window reaches the compositor, a
# second start ends with 1, and SIGTERM saves the book.
source "$(dirname "$0")/lib/x11.bash"

runtime="$E2E_TMP/runtime"
mkdir -m 700 "$runtime"
session=("${BARE_ENV[@]}" HOME="$E2E_TMP" XDG_RUNTIME_DIR="$runtime")
# Mesa's EGL, started by the Wayland plugin, leaks inside a driver that has no frame pointers:
# the sanitizer needs the slow unwinder to see the library its suppression names.
[ -z "${ASAN_OPTIONS:-}" ] || session+=(ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0")
"${session[@]}" weston --backend=headless-backend.so --socket=wayland-e2e --idle-time=0 \
    >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do [ -S "$runtime/wayland-e2e" ] && break; sleep 0.1; done
[ -S "$runtime/wayland-e2e" ] || fail "weston did not start: $(cat "$E2E_TMP/weston.log")"
session+=(WAYLAND_DISPLAY=wayland-e2e XDG_SESSION_TYPE=wayland)

dir=$(new_program_dir)
# WAYLAND_DEBUG shows the requests the program makes of the compositor.
"${session[@]}" WAYLAND_DEBUG=client "$dir/vintora" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
pid=$!
E2E_PIDS+=($pid)
for _ in $(seq 200); do
    grep -q 'xdg_toplevel@[0-9]*\.set_title("' "$E2E_TMP/err" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
grep -q 'xdg_toplevel@[0-9]*\.set_title("' "$E2E_TMP/err" ||
    fail "no window reached the compositor: $(grep -v '^\[' "$E2E_TMP/err" | tail -5)"

"${session[@]}" timeout 10 "$dir/vintora" >/dev/null 2>&1
rc=$?
[ $rc = 1 ] || fail "a second start ended with $rc"

kill -TERM $pid
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE: $(grep -v '^\[' "$E2E_TMP/err" | tail -5)"
head -c 12 "$dir/vintora.txt" | grep -q '^VintoraText=' || fail "no book saved"
echo "wayland: all passed"
