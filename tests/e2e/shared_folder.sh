#!/bin/bash
# A program folder another user may write: a link they put in place of the book, to a file
# of the owner's in a folder only the owner may enter, is neither read nor written through,
# and no second name of that file lands in the shared folder. Root running the owner's copy
# (sudo vintora) leaves the book, and the files it makes, the owner's.
source "$(dirname "$0")/lib/x11.bash"
[ "$(id -u)" = 0 ] || { echo "skipped: only root can make users"; exit 0; }
start_x
new_users owner other

# book TEXT: a whole book, TEXT on its first page.
book() {
    printf 'VintoraText=0\r\n'
    for i in 1 2 3 4 5 6 7 8 9 10; do printf '\f\r\nP%s\r\n' $i; [ $i = 1 ] && printf '%s\r\n' "$1"; done
}
# end PID: SIGTERM, and the program must end by itself.
end() {
    kill -TERM "$VINTORA_PID"
    wait_exit "$1"
    [ "$EXIT_CODE" != still-running ] || fail "SIGTERM did not end it"
}

echo "== another user's link in place of the book"
home="$E2E_TMP/$owner"
runuser -u "$owner" -- sh -c "mkdir -m 700 '$home/.ssh' && echo 'ssh-ed25519 owner' >'$home/.ssh/authorized_keys'"
keys="$home/.ssh/authorized_keys"
dir="$home/shared"
mkdir -m 777 "$dir"
cp "$VINTORA_BUILD/vintora" "$dir/"
chown -R "$owner:" "$dir"
runuser -u "$other" -- ln -s "$keys" "$dir/vintora.txt"
mkdir -m 700 "$dir.runtime" && chown "$owner:" "$dir.runtime"
start_as_user "$owner" "$E2E_TMP/out" "$E2E_TMP/err" "${BARE_ENV[@]}" DISPLAY="$DISPLAY" \
    XDG_RUNTIME_DIR="$dir.runtime" XDG_STATE_HOME="$dir.state" "$dir/vintora"
wait_catches_term "$VINTORA_PID" || fail "no start: $(cat "$E2E_TMP/err")"
sleep 1
end "$RUNUSER_PID"
[ "$(cat "$keys")" = "ssh-ed25519 owner" ] || fail "written through the link: $(cat "$keys")"
[ "$(stat -c %h "$keys")" = 1 ] || fail "a second name of the private file: $(ls -l "$dir")"
[ -L "$dir/vintora.txt" ] || fail "the link was replaced"

echo "== root on the owner's copy"
dir="$home/prog"
mkdir -m 755 "$dir"
cp "$VINTORA_BUILD/vintora" "$dir/"
book "before" >"$dir/vintora.txt"
chmod 640 "$dir/vintora.txt"
chown -R "$owner:" "$dir"
mkdir -m 700 "$E2E_TMP/root-runtime"
XDG_RUNTIME_DIR="$E2E_TMP/root-runtime" XDG_STATE_HOME="$E2E_TMP/root-state" "$dir/vintora" \
    >"$E2E_TMP/root.out" 2>"$E2E_TMP/root.err" &
VINTORA_PID=$!
E2E_PIDS+=($VINTORA_PID)
win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "no window: $(cat "$E2E_TMP/root.err")"
activate
xdotool type --delay 20 "typed by root"
end "$VINTORA_PID"
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE, said: $(cat "$E2E_TMP/root.err")"
grep -q "typed by root" "$dir/vintora.txt" || fail "the typing was not saved"
[ "$(stat -c '%U %a' "$dir/vintora.txt")" = "$owner 640" ] ||
    fail "the book is now $(stat -c '%U %a' "$dir/vintora.txt")"
[ "$(stat -c %U "$dir/VINTORA.INI")" = "$owner" ] ||
    fail "VINTORA.INI is $(stat -c %U "$dir/VINTORA.INI")'s"
runuser -u "$owner" -- sh -c "echo >>'$dir/vintora.txt'" || fail "the owner cannot write the book"

echo "== root on the owner's copy without a book"
rm "$dir/vintora.txt" "$dir/VINTORA.INI"
XDG_RUNTIME_DIR="$E2E_TMP/root-runtime" XDG_STATE_HOME="$E2E_TMP/root-state" "$dir/vintora" \
    >"$E2E_TMP/root.out" 2>"$E2E_TMP/root.err" &
VINTORA_PID=$!
E2E_PIDS+=($VINTORA_PID)
wait_window "$VINTORA_PID" 'VinTora|[0-9]' >/dev/null || fail "no window: $(cat "$E2E_TMP/root.err")"
end "$VINTORA_PID"
[ "$(stat -c %U "$dir/vintora.txt")" = "$owner" ] ||
    fail "the new book is $(stat -c %U "$dir/vintora.txt")'s"
echo "shared folder: all passed"
