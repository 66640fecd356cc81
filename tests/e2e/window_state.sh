#!/bin/bash
# The title bar and the window-manager hints on a real X server with a window
# manager: the window-state test program, which checks the X server's view of
# its windows and drives the title bar with real mouse events.
source "$(dirname "$0")/lib/x11.bash"
program="$VINTORA_BUILD/ui_window_state_test"
[ -x "$program" ] || fail "$program is not built (the UI is off?)"
start_x
mkdir -m 700 "$E2E_TMP/runtime"
XDG_RUNTIME_DIR="$E2E_TMP/runtime" VINTORA_TEST_X11=1 QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
    "$program" || fail "window state checks under X"
echo "window state: all passed"
