#!/bin/bash
# Boxes under a window manager: above the window that stays on top and above
# bar mode's clock, and the keyboard back in the window when they close, with
# either View switch in any state (the message-box test program on Xvfb with
# openbox).
source "$(dirname "$0")/lib/x11.bash"
start_x
run_ui_test message_box_test || fail "message boxes under X"
echo "message boxes: all passed"
