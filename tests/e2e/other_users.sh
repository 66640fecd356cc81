#!/bin/bash
# Another user can keep no one's VinTora from starting: a lock held on the program folder,
# which anyone may open, changes nothing, and a /tmp/vintora-UID that another user made first
# is not used: VinTora says so and starts. Root's copy (sudo vintora) on a user's book keeps
# the user's copy out, which says so.
source "$(dirname "$0")/lib/x11.bash"
[ "$(id -u)" = 0 ] || { echo "skipped: only root can make users"; exit 0; }
start_x
new_users owner other
uid=$(id -u "$owner")
[ ! -e "/run/user/$uid" ] || fail "/run/user/$uid exists: the fallback folder cannot be tested"
dir="$E2E_TMP/$owner/prog"
mkdir -m 755 "$dir"
cp "$VINTORA_BUILD/vintora" "$dir/"
chown -R "$owner:" "$dir"

# start_as_owner VARIABLE=VALUE...: starts the owner's VinTora with only those variables (and
# PATH, DISPLAY) and waits for its window.
start_as_owner() {
    start_as_user "$owner" "$E2E_TMP/out" "$E2E_TMP/err" \
        "${BARE_ENV[@]}" DISPLAY="$DISPLAY" "$@" "$dir/vintora"
    wait_window "$VINTORA_PID" 'VinTora|[0-9]' >/dev/null ||
        fail "no window: status $(wait "$RUNUSER_PID"; echo $?), said: $(cat "$E2E_TMP/err")"
}
end_owner() {
    kill -TERM "$VINTORA_PID"
    wait_exit "$RUNUSER_PID"
    [ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE, said: $(cat "$E2E_TMP/err")"
}

echo "== another user's /tmp/vintora-$uid is not used, and VinTora says so"
runuser -u "$other" -- mkdir -m 777 "/tmp/vintora-$uid"
start_as_owner
grep -qF "/tmp/vintora-$uid" "$E2E_TMP/err" || fail "nothing said about /tmp/vintora-$uid"
[ -z "$(ls -A "/tmp/vintora-$uid")" ] || fail "used: $(ls -A "/tmp/vintora-$uid")"
end_owner
rm -rf "/tmp/vintora-$uid"

echo "== another user's lock on the program folder keeps nothing from starting"
runtime=$(mktemp -d "$E2E_TMP/runtime.XXXXXX")
chown "$owner:" "$runtime"
# One process, so that ending it ends the lock.
setpriv --reuid="$other" --regid="$other" --init-groups \
    sh -c 'exec 9<"$1" && flock 9 && exec sleep 60' holder "$dir" 2>"$E2E_TMP/holder.err" &
E2E_PIDS+=($!)
within 200 eval '! flock -n "$dir" true' ||
    fail "the other user holds no lock: $(cat "$E2E_TMP/holder.err")"
start_as_owner XDG_RUNTIME_DIR="$runtime"
[ ! -s "$E2E_TMP/err" ] || fail "said: $(cat "$E2E_TMP/err")"
end_owner
echo "== root's copy on the owner's book keeps the owner's copy out, which says why"
mkdir -m 700 "$E2E_TMP/root-runtime"
XDG_RUNTIME_DIR="$E2E_TMP/root-runtime" "$dir/vintora" >"$E2E_TMP/root.out" 2>&1 &
root_pid=$!
E2E_PIDS+=($root_pid)
wait_window "$root_pid" 'VinTora|[0-9]' >/dev/null || fail "root's copy shows no window"
runuser -u "$owner" -- "${BARE_ENV[@]}" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" \
    timeout 10 "$dir/vintora" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
rc=$?
[ $rc = 1 ] || fail "the owner's copy ended with $rc"
grep -q "another VinTora" "$E2E_TMP/err" || fail "the owner's copy said: $(cat "$E2E_TMP/err")"
kill -TERM "$root_pid"
wait_exit "$root_pid"
echo "other users: all passed"
