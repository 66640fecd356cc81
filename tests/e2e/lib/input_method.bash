# A Japanese input method for the end-to-end scripts, after x11.bash's start_x:
# Fcitx 5 with Mozc on a session bus of its own, for an ordinary user (Mozc
# will not run as root: root makes a user for it), and VinTora typed through it.

# Runs COMMAND as the input method's user in its session.
as_im_user() { "${IM_RUN[@]}" "${IM_ENV[@]}" "$@"; }

# Ends the processes of this session (the bus, Fcitx and the Mozc server it
# started, which lives on by itself), known by the home folder they were given.
end_input_method() {
    local p
    for p in $(grep -lzxF "HOME=$IM_HOME" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
        kill -TERM "$p" 2>/dev/null
    done
}

# Sets IM_USER, IM_HOME, IM_RUN (how to run as IM_USER) and IM_ENV (the
# session's environment), starts the bus and Fcitx with Mozc after the US
# keyboard, and waits until Fcitx answers.
start_input_method() {
    if [ "$(id -u)" = 0 ]; then
        new_user
        IM_USER=$NEW_USER
        IM_HOME="$E2E_TMP/$IM_USER"
        IM_RUN=(runuser -u "$IM_USER" --)
    else
        IM_USER=$(id -un)
        IM_HOME="$E2E_TMP/home"
        IM_RUN=()
        mkdir -p "$IM_HOME"
    fi
    trap 'end_input_method; e2e_cleanup' EXIT
    mkdir -p "$IM_HOME/.config/fcitx5" "$IM_HOME/.runtime"
    chmod 700 "$IM_HOME/.runtime"
    printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=mozc' '' \
        '[Groups/0/Items/0]' 'Name=keyboard-us' '' '[Groups/0/Items/1]' 'Name=mozc' '' \
        '[GroupOrder]' '0=Default' >"$IM_HOME/.config/fcitx5/profile"
    [ "$(id -u)" != 0 ] || chown -R "$IM_USER:" "$IM_HOME"
    IM_ENV=("${BARE_ENV[@]}" HOME="$IM_HOME" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$IM_HOME/.runtime")
    local bus
    bus=$(as_im_user dbus-daemon --session --fork --print-address=1 --nopidfile) ||
        fail "no session bus"
    IM_ENV+=(DBUS_SESSION_BUS_ADDRESS="$bus")
    # Only what typing needs: no tray, clipboard or other frontends.
    "${IM_RUN[@]}" "${IM_ENV[@]}" fcitx5 -D --disable=notificationitem,kimpanel,clipboard,quickphrase,unicode,emoji,wayland,waylandim,fcitx4frontend,ibusfrontend \
        >"$E2E_TMP/fcitx5.log" 2>&1 &
    E2E_PIDS+=("$!")
    within 300 as_im_user fcitx5-remote >/dev/null 2>&1 ||
        fail "Fcitx did not answer: $(cat "$E2E_TMP/fcitx5.log")"
}

# Starts DIR/vintora (DIR in IM_HOME) as the input method's user, typed
# through Fcitx; sets VINTORA_PID, RUNUSER_PID (the process to wait for) and win.
start_vintora_with_im() {
    local dir=$1
    [ "$(id -u)" != 0 ] || chown -R "$IM_USER:" "$dir"
    "${IM_RUN[@]}" "${IM_ENV[@]}" QT_IM_MODULE=fcitx "$dir/vintora" >"$dir/stdout" 2>"$dir/stderr" &
    RUNUSER_PID=$!
    E2E_PIDS+=("$RUNUSER_PID")
    VINTORA_PID=$RUNUSER_PID
    # As root, runuser's child.
    if [ "$(id -u)" = 0 ]; then
        for _ in $(seq 50); do
            VINTORA_PID=$(pgrep -P "$RUNUSER_PID" -x vintora) && break
            sleep 0.1
        done
    fi
    win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "no window: $(cat "$dir/stderr")"
}

# Switches the input method on for the focused window, once its input
# context is there: fcitx5-remote says 2 for an active one.
input_method_on() {
    im_on() { as_im_user fcitx5-remote -o >/dev/null 2>&1; [ "$(as_im_user fcitx5-remote)" = 2 ]; }
    within 100 im_on || fail "the input method did not switch on: $(as_im_user fcitx5-remote)"
}
