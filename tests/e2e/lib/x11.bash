# Shared by the end-to-end scripts: a private X server with a window manager,
# a program folder of its own for each run, and waiting for windows.
# Needs: VINTORA_BUILD (the build folder).

set -u
E2E_TMP=$(mktemp -d -t vintora-e2e.XXXXXX)
E2E_PIDS=()
E2E_USERS=()

e2e_cleanup() {
    local p u
    # TERM lets Xvfb remove its lock file and socket.
    for p in "${E2E_PIDS[@]}"; do kill -TERM "$p" 2>/dev/null; done
    wait 2>/dev/null
    for u in "${E2E_USERS[@]}"; do
        rm -rf "/tmp/vintora-$(id -u "$u")"
        # A program of the user's may still be ending, another test may be changing users.
        for _ in $(seq 100); do userdel "$u" 2>"$E2E_TMP/userdel.err" && break; sleep 0.1; done
        ! id "$u" >/dev/null 2>&1 || echo "cannot remove user $u: $(cat "$E2E_TMP/userdel.err")" >&2
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# "env -i" for a session of its own, keeping the sanitizer run's settings so
# that its reports land with all the others.
BARE_ENV=(env -i PATH="$PATH")
for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!v:-}" ] || BARE_ENV+=("$v=${!v}")
done

# Starts Xvfb with one screen of SIZE (default 1280x1024) on a display it
# picks itself (so parallel tests never share one) and openbox; exports DISPLAY.
start_x() {
    local n size=${1:-1280x1024}
    Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp >"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log" &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do
        n=$(head -1 "$E2E_TMP/display" 2>/dev/null)
        [ -n "$n" ] && break
        sleep 0.05
    done
    [ -n "$n" ] || fail "Xvfb did not start"
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not answer"
    local try
    for try in 1 2 3; do
        HOME=$E2E_TMP openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
        E2E_PIDS+=($!)
        for _ in $(seq 200); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            sleep 0.05
        done
        echo "openbox did not start (try $try):" >&2
        cat "$E2E_TMP/openbox.log" >&2
    done
    fail "openbox did not start"
}

# Makes a user account of its own for this test, with its home folder in $E2E_TMP (which others
# may then enter), and sets NEW_USER to its name; removed again at the end. Needs root.
new_user() {
    local name="vt$$-${#E2E_USERS[@]}"
    chmod 755 "$E2E_TMP"
    # Tests running side by side may hold the lock on the user database for a moment.
    for _ in $(seq 50); do
        useradd -M -d "$E2E_TMP/$name" -s /bin/sh -U "$name" 2>/dev/null && break
        sleep 0.1
    done
    id "$name" >/dev/null 2>&1 || fail "useradd $name failed"
    E2E_USERS+=("$name")
    mkdir -m 755 "$E2E_TMP/$name"
    chown "$name:" "$E2E_TMP/$name"
    NEW_USER=$name
}

# new_users VARIABLE...: makes a user (new_user) for each VARIABLE and sets it to its name.
new_users() {
    local variable
    for variable in "$@"; do
        new_user
        printf -v "$variable" %s "$NEW_USER"
    done
}

# A fresh folder holding a copy of the program; prints its path.
new_program_dir() {
    local d
    d=$(mktemp -d "$E2E_TMP/prog.XXXXXX")
    cp "$VINTORA_BUILD/vintora" "$d/"
    echo "$d"
}

# Starts DIR/vintora with its own runtime folder, and its own state folder
# beside DIR (never the user's); sets VINTORA_PID.
start_vintora() {
    local dir=$1
    mkdir -p "$dir/.runtime" && chmod 700 "$dir/.runtime"
    XDG_RUNTIME_DIR="$dir/.runtime" XDG_STATE_HOME="$dir.state" "$dir/vintora" \
        >"$dir/stdout" 2>"$dir/stderr" &
    VINTORA_PID=$!
    E2E_PIDS+=($VINTORA_PID)
}

# start_as_user USER OUT ERR COMMAND...: starts COMMAND, which runs vintora, as USER, its
# standard output and error to OUT and ERR; sets RUNUSER_PID, the process to wait for, and
# VINTORA_PID, the program's own.
start_as_user() {
    local user=$1 out=$2 err=$3
    shift 3
    runuser -u "$user" -- "$@" >"$out" 2>"$err" &
    RUNUSER_PID=$!
    E2E_PIDS+=($RUNUSER_PID)
    for _ in $(seq 50); do
        VINTORA_PID=$(pgrep -P "$RUNUSER_PID" -x vintora) && break
        sleep 0.1
    done
}

# Waits (up to 20 s) for a window of process PID whose title matches REGEX; prints its id.
wait_window() {
    local pid=$1 regex=$2 id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --pid "$pid" --name "$regex" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits (up to 30 s) for the child PID to end; sets EXIT_CODE ("still-running"
# when it had to be killed).
wait_exit() {
    local pid=$1
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        wait "$pid"
        EXIT_CODE=still-running
        return
    fi
    wait "$pid"
    EXIT_CODE=$?
}

# Runs the window test program ui_NAME on this X server with VINTORA_TEST_X11
# set, so that it checks the X server's view too; returns its status.
run_ui_test() {
    local program="$VINTORA_BUILD/ui_$1"
    [ -x "$program" ] || fail "$program is not built (the UI is off?)"
    mkdir -p -m 700 "$E2E_TMP/runtime"
    XDG_RUNTIME_DIR="$E2E_TMP/runtime" VINTORA_TEST_X11=1 QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
        "$program"
}

# The window $win: make it active; whether its title matches REGEX.
# Waits (up to 30 s) until process $1 catches SIGTERM: a SIGTERM before that
# kills it instead of ending it in order.
wait_catches_term() {
    local mask
    for _ in $(seq 300); do
        mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)
        [ -n "$mask" ] || return 1
        (((0x$mask >> 14) & 1)) && return 0
        sleep 0.1
    done
    return 1
}

# memo_book SHOWN PAGE [ARGS...]: a memo file (CR LF) showing page SHOWN (0-9), the captions
# as designed; `PAGE N ARGS...` prints the lines of page N (1-10).
memo_book() {
    local shown=$1 page=$2 i
    shift 2
    printf 'VintoraText=%s\r\n' "$shown"
    for i in 1 2 3 4 5 6 7 8 9 10; do
        printf '\f\r\n%s\r\n' "$([ $i = 10 ] && echo 10 || echo P$i)"
        "$page" "$i" "$@"
    done
}

activate() { xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"; }
# Starts the program on DIR and makes its window active; sets pid and win.
open_book() {
    start_vintora "$1"
    pid=$VINTORA_PID
    win=$(wait_window "$pid" 'VinTora|[0-9]') || fail "no window"
    activate
}
title_matches() { xdotool getwindowname "$win" | grep -Eq "$1"; }

# Runs a check every tenth of a second until it holds, for at most N tenths.
within() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
    "$@"
}
