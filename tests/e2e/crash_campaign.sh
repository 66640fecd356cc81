#!/bin/bash
# Kills the program with SIGKILL at random moments while it is being typed into and while it
# saves a 20 MB book (also in the middle of writing it), starts it again, and checks after
# every kill: the memo file is a complete book, the old or the new; what was typed longer ago
# than the background-save delay plus the time a save takes is in it; at most one temporary
# file lies beside it; the next start shows no damage warning.
# CRASH_ROUNDS rounds (default 10); CRASH_SEED makes the moments repeatable.
source "$(dirname "$0")/lib/x11.bash"
start_x

rounds=${CRASH_ROUNDS:-10}
RANDOM=${CRASH_SEED:-$$}
echo "crash campaign: $rounds rounds, seed ${CRASH_SEED:-$$}"
dir=$(new_program_dir)
memo=$dir/vintora.txt

# Pages 2 to 10 hold the 20 MB and are never shown; the typing goes to page 1. Every save
# therefore writes the header, page 1's marker and caption, what was typed, then these bytes.
filler=$E2E_TMP/filler
line=$(printf 'filler %s\r' "$(printf '%.0s0123456789' 1 2 3 4 5)")
for i in 2 3 4 5 6 7 8 9 10; do
    caption=P$i
    [ "$i" = 10 ] && caption=10
    printf '\f\r\n%s\r\n' "$caption"
    yes "$line" | head -n 38000
done >"$filler"
head=$'VintoraText=0\r\n\f\r\nP1\r\n'
{ printf '%s' "$head"; cat "$filler"; } >"$memo"
filler_size=$(stat -c %s "$filler")

now() { date +%s.%N; }
pause_tenths() { sleep "$(awk -v t="$1" 'BEGIN { print t / 10 }')"; }
later_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Whether process PID shows the damage warning. Compared by name: xdotool's pattern for it
# matches other windows too.
warned() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = 警告 ] && return 0
    done
    return 1
}

# Starts the program and waits for its window; fails on a damage warning.
start() {
    start_vintora "$dir"
    pid=$VINTORA_PID
    for _ in $(seq 300); do
        warned "$pid" && fail "round $round: the memo file was damaged"
        win=$(xdotool search --onlyvisible --pid "$pid" --name 'VinTora|[0-9]' 2>/dev/null | head -1)
        [ -n "$win" ] && break
        kill -0 "$pid" 2>/dev/null || fail "round $round: the program ended at start"
        sleep 0.1
    done
    [ -n "$win" ] || fail "round $round: no window"
    activate
}

# The file is the header, page 1 (no marker in it), then the filler untouched.
check_book() {
    local size typed
    size=$(stat -c %s "$memo")
    [ "$size" -ge $((${#head} + filler_size)) ] || fail "round $round: the memo file is cut ($size bytes)"
    head -c ${#head} "$memo" | cmp -s - <(printf '%s' "$head") ||
        fail "round $round: the header is damaged"
    tail -c "$filler_size" "$memo" | cmp -s - "$filler" || fail "round $round: the pages are damaged"
    typed=$((size - ${#head} - filler_size))
    head -c $((${#head} + typed)) "$memo" | tail -c "$typed" | grep -q $'\f' &&
        fail "round $round: a page marker inside page 1"
    return 0
}

# How long a save of this book takes, as the time from Ctrl+S to the new file (a book that
# changed nothing would not be written).
round=0
start
before=$(stat -c %i "$memo")
xdotool type "s"
t0=$(now)
xdotool key ctrl+s
for _ in $(seq 600); do [ "$(stat -c %i "$memo")" != "$before" ] && break; sleep 0.05; done
save_time=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { print b - a }')
# The background save comes 2 s after the first change and then takes as long as a save;
# twice that time, and a second more, for a machine that is busy.
must_be_saved_after=$(awk -v s="$save_time" 'BEGIN { print 2 + 2 * s + 1 }')
echo "a save takes ${save_time}s; typing older than ${must_be_saved_after}s must survive a kill"
kill -KILL "$pid"
wait "$pid" 2>/dev/null

declare -A typed_at kills
inside_writes=0
count_temporaries() { find "$dir" -maxdepth 1 -name '.vintora.txt.*' | wc -l; }

for round in $(seq "$rounds"); do
    stale=$(count_temporaries)
    start
    marker="R${round}x"
    xdotool type --delay 10 "$marker "
    typed_at[$marker]=$(now)
    case $((RANDOM % 3)) in
        0) # while typing
            xdotool type --delay 40 "typing goes on and on while the kill comes " &
            typist=$!
            pause_tenths $((RANDOM % 30))
            moment=typing
            ;;
        1) # before, during or after the background save
            pause_tenths $((15 + RANDOM % 30))
            moment=background
            ;;
        2) # inside the save that Ctrl+S starts
            xdotool key ctrl+s
            sleep "$(awk -v s="$save_time" -v r=$RANDOM 'BEGIN { print s * (r % 100) / 100 }')"
            moment=save
            ;;
    esac
    kill -KILL "$pid"
    killed=$(now)
    wait "$pid" 2>/dev/null
    [ "$moment" = typing ] && { kill "$typist" 2>/dev/null; wait "$typist" 2>/dev/null; }

    check_book
    for m in "${!typed_at[@]}"; do
        grep -q "$m" "$memo" && continue
        later_than "$killed" "$(awk -v t="${typed_at[$m]}" -v d="$must_be_saved_after" \
            'BEGIN { printf "%.3f", t + d }')" &&
            fail "round $round ($moment): $m, typed long before the kill, was lost"
        unset "typed_at[$m]" # typed too shortly before the kill to count
    done
    kills[$moment]=$((${kills[$moment]:-0} + 1))
    temporaries=$(count_temporaries)
    [ "$temporaries" -gt "$stale" ] && inside_writes=$((inside_writes + 1))
    [ "$temporaries" -le 1 ] ||
        fail "round $round ($moment): $temporaries temporary files beside the memo file"
done

round=last
start
kill -TERM "$pid"
wait_exit "$pid"
[ "$EXIT_CODE" = 0 ] || fail "the last start did not end with 0 but $EXIT_CODE"
check_book
echo "crash campaign: $rounds rounds passed; kills while typing ${kills[typing]:-0}," \
    "around the background save ${kills[background]:-0}, after Ctrl+S ${kills[save]:-0};" \
    "$inside_writes inside a write"
