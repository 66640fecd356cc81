#!/bin/bash
# A FIFO or a device node where the book or VINTORA.INI belongs: VinTora starts, says why it
# cannot read it, ends on SIGTERM, and leaves the node where it was. A FIFO INI that appears
# while VinTora runs does not hold up its end. A book cut short in place while it loads does
# not crash the start.
source "$(dirname "$0")/lib/x11.bash"
start_x

# run_and_end DIR: starts VinTora on DIR, waits until it is up and still running a second
# later, ends it with SIGTERM; fails when it does not come up or end, or crashed.
run_and_end() {
    start_vintora "$1"
    wait_catches_term "$VINTORA_PID" || fail "no start: $(cat "$1/stderr")"
    sleep 1
    kill -0 "$VINTORA_PID" 2>/dev/null ||
        fail "ended by itself: status $(wait "$VINTORA_PID"; echo $?), said: $(cat "$1/stderr")"
    kill -TERM "$VINTORA_PID"
    wait_exit "$VINTORA_PID"
    [ "$EXIT_CODE" != still-running ] || fail "SIGTERM did not end it"
    [ "$EXIT_CODE" -le 1 ] || fail "exit status $EXIT_CODE, said: $(cat "$1/stderr")"
}

echo "== a FIFO as the book or as VINTORA.INI"
for name in vintora.txt VINTORA.INI; do
    dir=$(new_program_dir)
    mkfifo "$dir/$name"
    run_and_end "$dir"
    [ -p "$dir/$name" ] || fail "$name is no longer a FIFO"
done
grep -qF "通常のファイルではありません" "$dir/stderr" ||
    fail "nothing said about the FIFO INI: $(cat "$dir/stderr")"

echo "== a FIFO INI made while VinTora runs"
dir=$(new_program_dir)
start_vintora "$dir"
wait_window "$VINTORA_PID" 'VinTora|[0-9]' >/dev/null || fail "no window"
rm -f "$dir/VINTORA.INI"
mkfifo "$dir/VINTORA.INI"
kill -TERM "$VINTORA_PID"
wait_exit "$VINTORA_PID"
[ "$EXIT_CODE" != still-running ] || fail "the FIFO held up the end"
[ -p "$dir/VINTORA.INI" ] || fail "VINTORA.INI is no longer a FIFO"

if [ "$(id -u)" = 0 ]; then
    echo "== a device node as the book"
    for device in "1 3" "1 5"; do # as /dev/null, as /dev/zero
        dir=$(new_program_dir)
        mknod "$dir/vintora.txt" c $device
        run_and_end "$dir"
        [ -c "$dir/vintora.txt" ] || fail "the device node $device was replaced"
    done
else
    echo "skipped the device node: only root can make one"
fi

echo "== a book cut short while it loads"
dir=$(new_program_dir)
{
    printf 'VintoraText=0\r\n'
    for i in 1 2 3 4 5 6 7 8 9 10; do printf '\f\r\nP%s\r\n' $i; done
    head -c 64000000 /dev/zero | tr '\0' 'x'
    printf '\r\n'
} >"$dir/vintora.txt"
# Cut short the moment the program opens it, before it has read it all.
(inotifywait -qq -e open "$dir/vintora.txt" && truncate -s 100 "$dir/vintora.txt") &
cutter=$!
E2E_PIDS+=($cutter)
sleep 0.5 # inotifywait is watching
run_and_end "$dir"
wait "$cutter" || fail "the book was not cut short"
echo "FIFOs and device files: all passed"
