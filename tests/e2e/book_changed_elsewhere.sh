#!/bin/bash
# The real program on a real X server while another program changes its book:
# a version renamed into place, as sync services save, and one rewritten in
# place in two pieces a second and a half apart, as some editors and shared
# drives write, are merged into the live book once whole, while the user
# types. The half-written book is never merged nor written over, nothing is
# kept beside the book, no box comes, and the file ends holding every side's
# text. Also: a second copy with another runtime folder still exits 1.
source "$(dirname "$0")/lib/x11.bash"
start_x

# A complete book whose page 3 (shown) holds LINE, and page 5 LINE5 if given.
book() {
    printf 'VintoraText=2\r\n\f\r\nP1\r\n\f\r\nP2\r\n\f\r\nP3\r\n%s\r\n' "$1"
    printf '\f\r\nP4\r\n\f\r\nP5\r\n'
    [ -z "${2:-}" ] || printf '%s\r\n' "$2"
    printf '\f\r\nP%s\r\n' 6 7 8 9
    printf '\f\r\n10\r\n'
}

# Waits (up to 20 s) until FILE holds every TEXT.
wait_for_text() {
    local file=$1 text
    shift
    for _ in $(seq 200); do
        for text; do grep -qF -- "$text" "$file" || { sleep 0.1; continue 2; }; done
        return 0
    done
    return 1
}

dir=$(new_program_dir)
book "written here" >"$dir/vintora.txt"
start_vintora "$dir"
pid=$VINTORA_PID
win=$(wait_window "$pid" '[0-9]') || fail "no window"

echo "== a book renamed into place is merged while the user types"
activate
xdotool type --delay 20 "typed here "
book "written here" "from the laptop" >"$dir/.vintora.txt.sync-tmp"
mv "$dir/.vintora.txt.sync-tmp" "$dir/vintora.txt"
wait_for_text "$dir/vintora.txt" "typed here written here" "from the laptop" ||
    fail "the merge was not saved: $(tr -d '\r\f' <"$dir/vintora.txt" | tr '\n' '|')"
title_matches 'ほかでの変更を取り込みました' || fail "the title bar does not tell of the merge"

echo "== a book rewritten in place in two pieces is merged once whole"
sed 's/^from the laptop\r$/from the laptop\r\nrewritten in place\r/' "$dir/vintora.txt" >"$dir/whole"
grep -q 'rewritten in place' "$dir/whole" || fail "the test's edit did not apply"
size=$(stat -c %s "$dir/whole")
head -c $((size / 2)) "$dir/whole" >"$dir/vintora.txt"  # truncated, then half written
activate
xdotool type --delay 20 "typed meanwhile "
sleep 1.5
grep -qF "typed meanwhile" "$dir/vintora.txt" && fail "a half-written book was written over"
tail -c +$((size / 2 + 1)) "$dir/whole" | dd of="$dir/vintora.txt" bs=1M seek=$((size / 2)) \
    oflag=seek_bytes conv=notrunc status=none
wait_for_text "$dir/vintora.txt" "typed here typed meanwhile written here" "rewritten in place" ||
    fail "the whole book was not merged: $(tr -d '\r\f' <"$dir/vintora.txt" | tr '\n' '|')"

echo "== a second copy with another runtime folder exits 1"
mkdir -m 700 "$dir/.other-runtime"
XDG_RUNTIME_DIR="$dir/.other-runtime" timeout 10 "$dir/vintora"
rc=$?
[ $rc = 1 ] || fail "a second copy with another runtime folder did not exit with 1 but $rc"

echo "== SIGTERM ends with the merged book saved, nothing beside it, no box"
cp "$dir/vintora.txt" "$dir/before-end"
kill -TERM "$pid"
wait_exit "$pid"; [ "$EXIT_CODE" = 0 ] || fail "SIGTERM did not end with 0 but $EXIT_CODE"
cmp -s "$dir/vintora.txt" "$dir/before-end" || fail "the end wrote a book that changed nothing"
extra=$(ls -A "$dir" | grep -vxE 'vintora|vintora\.txt|VINTORA\.INI|\.runtime|\.other-runtime|stdout|stderr|whole|before-end')
[ -z "$extra" ] || fail "beside the book: $extra"
[ ! -s "$dir/stderr" ] || fail "the run told something: $(cat "$dir/stderr")"
echo "book changed elsewhere: all passed"
