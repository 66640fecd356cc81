#!/bin/bash
# The title bar and the window-manager hints on a real X server with a window
# manager: the window-state test program, which checks the X server's view of
# its windows and drives the title bar with real mouse events.
source "$(dirname "$0")/lib/x11.bash"
start_x
run_ui_test window_state_test || fail "window state checks under X"
echo "window state: all passed"
