#!/bin/bash
# Boxes under a window manager: above the window that stays on top and above
# bar mode's clock, and the keyboard back in the window when they close, with
# either View switch in any state (the message-box test program on Xvfb with
# openbox).
source "$(dirname "$0")/lib/x11.bash"
program="$VINTORA_BUILD/ui_message_box_test"
[ -x "$program" ] || fail "$program is not built (the UI is off?)"
start_x
mkdir -m 700 "$E2E_TMP/runtime"
XDG_RUNTIME_DIR="$E2E_TMP/runtime" VINTORA_TEST_X11=1 QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
    "$program" || fail "message boxes under X"
echo "message boxes: all passed"
