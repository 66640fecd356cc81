#!/bin/bash
# The real program on a real X server: it saves the book byte for byte when
# it is told to end, runs once per user, saves typing in the background,
# keeps a damaged file, and ends cleanly on a signal during start-up.
source "$(dirname "$0")/lib/x11.bash"
start_x

# A book with Japanese text (CP932) on page 3, shown page 2.
book() {
    printf 'VintoraText=2\r\n'
    for i in 1 2 3 4 5 6 7 8 9; do
        printf '\f\r\nP%s\r\n' "$i"
        [ "$i" = 3 ] && printf '\x82\xa0\x82\xa2\x82\xa4 abc\r\n\r\nline 3\r\n'
    done
    printf '\f\r\n10\r\n'
}

echo "== SIGTERM saves the same bytes; a second copy exits 1 and touches nothing"
dir=$(new_program_dir)
book >"$dir/vintora.txt"
cp "$dir/vintora.txt" "$dir/expected"
start_vintora "$dir"
first=$VINTORA_PID
wait_window "$first" 'VinTora|[0-9]' >/dev/null || fail "no window"
before=$(stat -c %Y.%s "$dir/vintora.txt")
XDG_RUNTIME_DIR="$dir/.runtime" timeout 10 "$dir/vintora"
rc=$?
[ $rc = 1 ] || fail "second copy did not exit with 1 but $rc"
[ "$(stat -c %Y.%s "$dir/vintora.txt")" = "$before" ] || fail "second copy touched the memo file"
[ ! -e "$dir/VINTORA.INI" ] || fail "second copy wrote settings"
kill -TERM "$first"
wait_exit "$first"; [ "$EXIT_CODE" = 0 ] || fail "SIGTERM did not end with 0"
cmp "$dir/vintora.txt" "$dir/expected" || fail "saved bytes differ"

echo "== typing is saved in the background before a crash"
dir=$(new_program_dir)
book >"$dir/vintora.txt"
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "no window"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
xdotool type --delay 20 "typed"
sleep 4
kill -KILL "$VINTORA_PID"
grep -q "typed" "$dir/vintora.txt" || fail "typing was lost by kill -9"
grep -qa "line 3" "$dir/vintora.txt" || fail "page 3 was lost"

echo "== Alt+F, X closes the window and saves what was typed"
dir=$(new_program_dir)
book >"$dir/vintora.txt"
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "no window"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
xdotool type --delay 20 "closing"
xdotool key alt+f
sleep 0.5
xdotool key x
wait_exit "$VINTORA_PID"; [ "$EXIT_CODE" = 0 ] || fail "Alt+F, X did not end with 0"
grep -q "closing" "$dir/vintora.txt" || fail "closing did not save"

echo "== a signal during the damage warning lets start-up finish, saves, keeps the damaged file"
dir=$(new_program_dir)
printf 'VintoraText=0\r\nP1\r\n' >"$dir/vintora.txt"   # second line is no marker
cp "$dir/vintora.txt" "$dir/damaged"
start_vintora "$dir"
wait_window "$VINTORA_PID" '^警告$' >/dev/null || fail "no warning box"
kill -TERM "$VINTORA_PID"
wait_exit "$VINTORA_PID"; [ "$EXIT_CODE" = 0 ] || fail "did not end with 0"
kept=$(ls "$dir"/vintora.txt.damaged-* 2>/dev/null | head -1)
[ -n "$kept" ] || fail "damaged file not kept"
cmp "$kept" "$dir/damaged" || fail "kept copy differs"
head -c 15 "$dir/vintora.txt" | grep -q '^VintoraText=0' || fail "no new book written"

echo "== an unwritable program folder reports and keeps the old file"
if id nobody >/dev/null 2>&1; then
    dir=$(new_program_dir)
    book >"$dir/vintora.txt"
    cp "$dir/vintora.txt" "$dir/expected"
    chmod 755 "$dir" "$dir/vintora"
    chmod 644 "$dir/vintora.txt"
    rt=$(mktemp -d) && chown nobody "$rt" && chmod 700 "$rt"
    chmod 755 "$E2E_TMP"
    runuser -u nobody -- env XDG_RUNTIME_DIR="$rt" DISPLAY="$DISPLAY" "$dir/vintora" \
        >"$E2E_TMP/ro.out" 2>"$E2E_TMP/ro.err" &
    pid=$!
    E2E_PIDS+=($pid)
    sleep 2
    kill -TERM "$pid"
    wait "$pid"
    grep -q "を作成できません" "$E2E_TMP/ro.err" || fail "the failed save was not reported"
    cmp "$dir/vintora.txt" "$dir/expected" || fail "old file changed"
    rm -rf "$rt"
fi
echo "window lifecycle: all passed"
