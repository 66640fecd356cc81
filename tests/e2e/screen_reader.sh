#!/bin/bash
# What a screen reader sees: the program on a private X server with a private
# session bus and accessibility bus, read through AT-SPI as a reader reads it
# (lib/screen_reader.py): the main window is a frame titled with the clock;
# the shown page's tab is the selected one and a page switch says so; the
# title bar's clock is named with the time, told of a new page at once but not
# of every second; the rename box's field is named and labelled by its prompt,
# and its title strip is named after the box, without hidden buttons; bar mode
# hides the edit area and the tabs from the reader and shows them again.
source "$(dirname "$0")/lib/x11.bash"
start_x

dbus-daemon --session --nofork --print-address=3 3>"$E2E_TMP/bus" >/dev/null 2>"$E2E_TMP/dbus.log" &
E2E_PIDS+=($!)
within 100 test -s "$E2E_TMP/bus" || fail "no session bus: $(cat "$E2E_TMP/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$E2E_TMP/bus")

launcher=$(dpkg -L at-spi2-core | grep '/at-spi-bus-launcher$') || fail "at-spi2-core is not installed"
# Its socket goes into a runtime folder of this test's own.
mkdir -m 700 "$E2E_TMP/a11y"
XDG_RUNTIME_DIR="$E2E_TMP/a11y" "$launcher" --launch-immediately >"$E2E_TMP/launcher.log" 2>&1 &
E2E_PIDS+=($!)
a11y_bus() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>/dev/null | grep -q 'unix:'
}
within 100 a11y_bus || fail "no accessibility bus: $(cat "$E2E_TMP/launcher.log")"

# The reader listens before the program starts, as a running screen reader would.
/usr/bin/python3 "$(dirname "$0")/lib/screen_reader.py" "$E2E_TMP/listening" >"$E2E_TMP/rows" 2>&1 &
reader=$!
E2E_PIDS+=("$reader")
within 100 test -e "$E2E_TMP/listening" || fail "the reader does not listen: $(cat "$E2E_TMP/rows")"

dir=$(new_program_dir)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_vintora "$dir"
win=$(wait_window "$VINTORA_PID" 'VinTora|[0-9]') || fail "no window"
activate
wait "$reader"
status=$?
cat "$E2E_TMP/rows"
[ "$status" = 0 ] || fail "the screen reader saw the rows marked FAIL"
echo "screen reader: all rows passed"
