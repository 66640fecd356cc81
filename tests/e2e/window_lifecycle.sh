#!/bin/bash
# The real program on a real X server: every way of ending it saves the book and exits 0, with
# or without typing the background save has not written yet; a final save that fails after a
# signal exits 1, after closing the window 0 once its box is closed; it runs once per user,
# saves typing in the background, keeps a damaged file, and ends cleanly on a signal during
# start-up.
#
# The books start with LF line breaks, which a save turns into CR LF: so a check of the bytes
# after the end fails when nothing was saved.
source "$(dirname "$0")/lib/x11.bash"
start_x

# A session manager of our own, so that the end of the session is a real one: every program
# started here registers with it, and SIGUSR1 ends the session.
cc -o "$E2E_TMP/session_manager" "$(dirname "$0")/lib/session_manager.c" -lSM -lICE ||
    fail "cannot build the session manager"
"$E2E_TMP/session_manager" >"$E2E_TMP/session" &
session_manager=$!
E2E_PIDS+=($session_manager)
for _ in $(seq 50); do [ -s "$E2E_TMP/session" ] && break; sleep 0.1; done
SESSION_MANAGER=$(head -1 "$E2E_TMP/session")
[ -n "$SESSION_MANAGER" ] || fail "the session manager did not start"
export SESSION_MANAGER

# book NL [SHOWN] [TYPED]: a book with Japanese text (CP932) on page 3, shown page SHOWN
# (default 2), its lines ending in NL, TYPED at the start of page 3.
book() {
    local nl=$1 shown=${2:-2} typed=${3:-} i
    printf "VintoraText=%s$nl" "$shown"
    for i in 1 2 3 4 5 6 7 8 9; do
        printf "\f${nl}P%s$nl" "$i"
        [ "$i" = 3 ] && printf "%s\x82\xa0\x82\xa2\x82\xa4 abc$nl${nl}line 3$nl" "$typed"
    done
    printf "\f${nl}10$nl"
}

# Ten empty pages with their designed captions, page 0 shown, as a save writes them.
empty_book() {
    printf 'VintoraText=0\r\n'
    for c in P1 P2 P3 P4 P5 P6 P7 P8 P9 10; do printf '\f\r\n%s\r\n' "$c"; done
}

# Ends the program of window $win and process $pid the way WAY says.
end_by() {
    case $1 in
        close-button)
            eval "$(xdotool getwindowgeometry --shell "$win")"
            xdotool mousemove $((X + WIDTH - 10)) $((Y + 10)) click 1
            ;;
        alt-f4) activate && xdotool key alt+F4 ;;
        exit-menu) activate && xdotool key alt+f && sleep 0.5 && xdotool key x ;;
        SIGTERM | SIGHUP | SIGINT) kill -s "${1#SIG}" "$pid" ;;
        session-end) kill -USR1 "$session_manager" ;;
    esac
}

# One row of the table of endings. Returns 2 when the background save wrote the typing
# before the end came, so that the row proved nothing about the end's own save.
ending_row() {
    local way=$1 typing=$2 dir expected
    dir=$(new_program_dir)
    book '\n' >"$dir/vintora.txt"
    cp "$dir/vintora.txt" "$dir/original"
    start_vintora "$dir"
    pid=$VINTORA_PID
    win=$(wait_window "$pid" 'VinTora|[0-9]') || fail "$way: no window"
    if [ "$typing" = typed ]; then
        activate
        xdotool type --delay 20 "typed"
        # The tab moves after the typing, so once the caption names P4 the typing is in.
        xdotool key ctrl+Tab
        within 30 title_matches '\| P4$' || fail "$way: the page did not change"
        cmp -s "$dir/vintora.txt" "$dir/original" || { kill -KILL "$pid"; wait "$pid"; return 2; }
        book '\r\n' 3 typed >"$dir/expected"
    else
        book '\r\n' >"$dir/expected"
    fi
    end_by "$way"
    wait_exit "$pid"
    [ "$EXIT_CODE" = 0 ] || fail "$way, $typing: exit status $EXIT_CODE"
    cmp "$dir/vintora.txt" "$dir/expected" || fail "$way, $typing: the saved bytes differ"
}

echo "== every ending saves the book and exits 0"
for way in close-button alt-f4 exit-menu SIGTERM SIGHUP SIGINT session-end; do
    for typing in untouched typed; do
        for try in 1 2 3; do
            ending_row "$way" "$typing" && break
            [ $? = 2 ] || exit 1
            echo "$way, $typing: the background save came first (try $try)"
            [ "$try" = 3 ] && fail "$way, $typing: the background save always came first"
        done
    done
done

echo "== a second copy exits 1 and touches nothing"
dir=$(new_program_dir)
book '\r\n' >"$dir/vintora.txt"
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
wait_exit "$first"

echo "== typing is saved in the background before a crash"
dir=$(new_program_dir)
book '\r\n' >"$dir/vintora.txt"
start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "no window"
activate
xdotool type --delay 20 "typed"
sleep 4
kill -KILL "$VINTORA_PID"
grep -q "typed" "$dir/vintora.txt" || fail "typing was lost by kill -9"
grep -qa "line 3" "$dir/vintora.txt" || fail "page 3 was lost"

echo "== a signal during the damage warning lets start-up finish, saves, keeps the damaged file"
dir=$(new_program_dir)
printf 'VintoraText=0\r\nP1\r\n' >"$dir/vintora.txt" # second line is no marker
cp "$dir/vintora.txt" "$dir/damaged"
empty_book >"$dir/expected"
start_vintora "$dir"
wait_window "$VINTORA_PID" '^警告$' >/dev/null || fail "no warning box"
kill -TERM "$VINTORA_PID"
wait_exit "$VINTORA_PID"
[ "$EXIT_CODE" = 0 ] || fail "did not end with 0"
kept=$(ls "$dir"/vintora.txt.damaged-* 2>/dev/null | head -1)
[ -n "$kept" ] || fail "damaged file not kept"
cmp "$kept" "$dir/damaged" || fail "kept copy differs"
cmp "$dir/vintora.txt" "$dir/expected" || fail "no new book written"

echo "== a failed final save: reported; status 1 after a signal, 0 after closing and its box"
if id nobody >/dev/null 2>&1; then
    chmod 755 "$E2E_TMP"
    for way in SIGTERM session-end close-button; do
        dir=$(new_program_dir)
        book '\r\n' >"$dir/vintora.txt"
        cp "$dir/vintora.txt" "$dir/expected"
        chmod 755 "$dir" "$dir/vintora"
        chmod 644 "$dir/vintora.txt"
        rt=$(mktemp -d "$E2E_TMP/rt.XXXXXX") && chown nobody "$rt" && chmod 700 "$rt"
        start_as_user nobody "$rt.out" "$rt.err" env XDG_RUNTIME_DIR="$rt" DISPLAY="$DISPLAY" \
            SESSION_MANAGER="$SESSION_MANAGER" "$dir/vintora"
        runuser=$RUNUSER_PID
        pid=$VINTORA_PID
        win=$(wait_window "$pid" 'VinTora|[0-9]') || fail "$way: no window"
        activate
        xdotool type --delay 20 "x"  # a book that changed nothing is not written at all
        end_by "$way"
        expected_status=1
        if [ "$way" = close-button ]; then
            box=$(wait_window "$pid" '^VinTora$') || fail "$way: the failed save showed no box"
            xdotool windowactivate --sync "$box" 2>/dev/null
            xdotool key Return
            expected_status=0
        fi
        wait_exit "$runuser"
        [ "$EXIT_CODE" = "$expected_status" ] ||
            fail "$way: exit status $EXIT_CODE, not $expected_status"
        [ "$way" = close-button ] || grep -q "を作成できません" "$rt.err" ||
            fail "$way: the failed save was not reported"
        cmp "$dir/vintora.txt" "$dir/expected" || fail "$way: old file changed"
    done
fi
echo "window lifecycle: all passed"
