#!/bin/bash
# Two machines, one book: two real Syncthing instances on loopback carry one
# program folder between machine A and machine B, and VinTora runs on one of
# them or on both (two copies on one X server, each with its own program
# folder, runtime folder and state folder). Each scenario ends with every
# side's text in the live book on both machines, and no file beside it.
source "$(dirname "$0")/lib/x11.bash"
source "$(dirname "$0")/lib/syncthing.bash"
for tool in syncthing curl jq; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps test)"
done
start_x

A=$E2E_TMP/a
B=$E2E_TMP/b
for dir in "$A" "$B"; do
    mkdir -p "$dir"
    cp "$VINTORA_BUILD/vintora" "$dir/"
    # Only the book and the conflict copies travel; the program, its settings
    # and the test's own files stay on their machine.
    printf '!/vintora.txt\n!/vintora.sync-conflict-*\n*\n' >"$dir/.stignore"
done
st_start A "$E2E_TMP/st-a" B "$E2E_TMP/st-b" || fail "syncthing did not start"
st_share A B "$A" "$B" || fail "the folder was not shared"
# A filtered event stream keeps events only from its first request on.
EVENTS="/rest/events?events=LocalChangeDetected,RemoteChangeDetected&since=0&timeout=0"
for side in A B; do st_api "$side" GET "$EVENTS" >/dev/null; done

# A complete book: page I (1..10) holds the line given as argument I, if any.
book() {
    local i
    printf 'VintoraText=0\r\n'
    for i in 1 2 3 4 5 6 7 8 9 10; do
        printf '\f\r\n%s\r\n' "$([ $i = 10 ] && echo 10 || echo "P$i")"
        [ -n "${!i:-}" ] && printf '%s\r\n' "${!i}"
    done
    return 0
}

# Another editor on that machine: FILE again, with TEXT as page PAGE's first
# line, written beside and renamed over.
add_line() {
    local file=$1 page=$2 text=$3
    awk -v page="$page" -v text="$text" 'BEGIN { ORS = "" }
        { print $0 "\n" }
        index($0, "\f") { marker++; caption = 1; next }
        caption { caption = 0; if (marker == page) print text "\r\n" }' "$file" >"$file.edit"
    mv "$file.edit" "$file"
}

# Both machines scan now, so a change travels at once.
scan() { for side in A B; do st_api "$side" POST "/rest/db/scan?folder=$ST_FOLDER" >/dev/null; done; }

# Whether both books hold every TEXT and are the same bytes.
both_hold() {
    local text
    cmp -s "$A/vintora.txt" "$B/vintora.txt" || return 1
    for text; do grep -qF -- "$text" "$A/vintora.txt" || return 1; done
}

# Waits (up to 40 s) until both books hold every TEXT, the same, and no
# conflict copy is left on either machine.
settle() {
    for _ in $(seq 100); do
        scan
        if both_hold "$@" && ! ls "$A" "$B" | grep -q 'sync-conflict'; then
            st_wait_synced A B 30 && both_hold "$@" && return 0
        fi
        sleep 0.4
    done
    echo "A: $(tr -d '\r\f' <"$A/vintora.txt" | tr '\n' '|')" >&2
    echo "B: $(tr -d '\r\f' <"$B/vintora.txt" | tr '\n' '|')" >&2
    ls -a "$A" "$B" >&2
    ls -R "$A.state" "$B.state" 2>/dev/null >&2
    cat "$A/stderr" "$B/stderr" 2>/dev/null >&2
    tail -n 15 "$E2E_TMP/st-a/syncthing.log" "$E2E_TMP/st-b/syncthing.log" >&2
    fail "the books did not settle holding: $*"
}

# Nothing beside the book on either machine but the test's own files and
# Syncthing's (its temporaries come and go with its transfers).
nothing_beside() {
    local dir extra
    for dir in "$A" "$B"; do
        extra=$(ls -A "$dir" | grep -vxE 'vintora|vintora\.txt|VINTORA\.INI|\.stignore|\.stfolder|\.runtime|stdout|stderr' |
            grep -vE '^(\.syncthing\..*|~syncthing~.*)\.tmp$')
        [ -z "$extra" ] || fail "beside the book in $dir: $extra"
    done
}

# A fresh book on both machines, with nothing running.
new_book() {
    book "$@" >"$A/vintora.txt.new" && mv "$A/vintora.txt.new" "$A/vintora.txt"
    for _ in $(seq 100); do
        scan
        cmp -s "$A/vintora.txt" "$B/vintora.txt" && return 0
        sleep 0.2
    done
    fail "the fresh book did not reach B"
}

# Starts VinTora on machine SIDE (A or B); sets PID_SIDE and WIN_SIDE.
run_on() {
    local dir=${!1}
    start_vintora "$dir"
    printf -v "PID_$1" %s "$VINTORA_PID"
    printf -v "WIN_$1" %s "$(wait_window "$VINTORA_PID" '[0-9]')" || fail "no window on $1"
}

# Types TEXT into machine SIDE's window, after KEYS (xdotool key names), if any.
# Two windows share the X server: the keys go only once that one is active.
type_on() {
    local win="WIN_$1"
    win=${!win}
    for _ in $(seq 50); do
        activate
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] && break
        sleep 0.1
    done
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] || fail "the window on $1 did not become active"
    [ -z "${3:-}" ] || xdotool key --delay 50 $3
    xdotool type --delay 20 "$2"
}

# Ends VinTora on machine SIDE as a logout does, and checks that it ended well.
end_on() {
    local pid="PID_$1"
    kill -TERM "${!pid}"
    wait_exit "${!pid}"
    [ "$EXIT_CODE" = 0 ] || fail "VinTora on $1 ended with $EXIT_CODE: $(cat "${!1}/stderr")"
}

echo "== A runs with nothing typed, B edits page 3, A ends"
new_book base1
run_on A
add_line "$B/vintora.txt" 3 "B1 on page 3"
settle "B1 on page 3"
end_on A
settle "B1 on page 3" base1

echo "== A types on page 1 and its background save reaches B; B edits page 3; A ends"
new_book base2
run_on A
type_on A "A2-typed "
settle "A2-typed"
add_line "$B/vintora.txt" 3 "B2 on page 3"
scan
end_on A
settle "A2-typed" "B2 on page 3"

echo "== B's edit arrives, then A types and presses Ctrl+S"
new_book base3
run_on A
add_line "$B/vintora.txt" 3 "B3 on page 3"
settle "B3 on page 3"
type_on A "A3-typed "
xdotool key ctrl+s
settle "A3-typed" "B3 on page 3"
end_on A
settle "A3-typed" "B3 on page 3"
nothing_beside

echo "== VinTora on both machines: A types on page 1, B on page 2"
new_book base4
run_on A
run_on B
type_on A "A4-typed "
type_on B "B4-typed " ctrl+Tab
settle "A4-typed" "B4-typed"
nothing_beside
end_on A
end_on B
settle "A4-typed" "B4-typed"
nothing_beside

# Cuts the link between the machines, runs the command given, and joins
# them again: whatever both did meanwhile comes together as a conflict.
while_cut_off() {
    st_api A POST "/rest/system/pause?device=${ST_ID[B]}" >/dev/null
    for _ in $(seq 100); do st_connected B A || break; sleep 0.1; done
    "$@"
    scan
    st_api A POST "/rest/system/resume?device=${ST_ID[B]}" >/dev/null
}

# The conflict copies VinTora merged and removed, kept in the state folders.
merged_copies() { ls "$A.state"/vintora/*/ "$B.state"/vintora/*/ 2>/dev/null | grep -c '^conflict-copy-'; }

both_save_line_one() {
    type_on A "A5-typed "
    xdotool key ctrl+s
    type_on B "B5-typed "
    xdotool key ctrl+s
    for _ in $(seq 300); do
        grep -q A5-typed "$A/vintora.txt" && grep -q B5-typed "$B/vintora.txt" && return 0
        sleep 0.1
    done
    fail "the two saves made while cut off did not both happen:" \
        "A [$(grep -a typed "$A/vintora.txt")] B [$(grep -a typed "$B/vintora.txt")]"
}

echo "== A and B save the same line at once: Syncthing's conflict copy is merged"
new_book "base5"
run_on A
run_on B
copies=$(merged_copies)
while_cut_off both_save_line_one
settle "A5-typed" "B5-typed"
[ "$(merged_copies)" -gt "$copies" ] || {
    ls -R "$A.state" "$B.state" >&2
    iconv -f CP932 -t UTF-8 "$A/vintora.txt" >&2
    fail "no conflict copy was merged"
}
iconv -f CP932 -t UTF-8 "$A/vintora.txt" | grep -q '^▼▼▼ ここから、ほかで変更された内容です' ||
    fail "the same line changed on both machines is not kept twice between markers"
end_on A
end_on B
settle "A5-typed" "B5-typed"
nothing_beside

both_edit_page_four() {
    add_line "$A/vintora.txt" 4 "A6 on page 4"
    add_line "$B/vintora.txt" 4 "B6 on page 4"
}

echo "== A conflict copy made while VinTora was not running is merged at the next start"
new_book base6
copies=$(merged_copies)
while_cut_off both_edit_page_four
for _ in $(seq 100); do
    scan
    ls "$A" | grep -q 'sync-conflict' && break
    sleep 0.2
done
ls "$A" | grep -q 'sync-conflict' || fail "Syncthing made no conflict copy"
run_on A
settle "A6 on page 4" "B6 on page 4"
[ "$(merged_copies)" -gt "$copies" ] || fail "no conflict copy was merged"
end_on A
nothing_beside

echo "== Syncthing never saw a save's temporary"
for side in A B; do
    seen=$(st_api "$side" GET "$EVENTS" |
        jq -r '.[] | .data.path // .data.item // empty' | sort -u)
    ! grep -q '^\.vintora\.txt\.' <<<"$seen" || fail "$side saw a temporary: $seen"
    grep -qx 'vintora.txt' <<<"$seen" || fail "$side's events name no book: $seen"
done
echo "sync merge: all passed"
