#!/bin/bash
# Typing through a real Japanese input method, Fcitx 5 with Mozc in hiragana,
# as a Japanese user does: the Enter that commits a composition breaks no
# line; a tab clicked while text is being composed leaves that text on the
# page it was typed on; in bar mode the first key of a composition brings the
# window back, and the composition lands on the page then shown; a sum typed
# in full width is answered in full width.
source "$(dirname "$0")/lib/x11.bash"
source "$(dirname "$0")/lib/input_method.bash"
start_x
start_input_method

dir="$IM_HOME/prog"
mkdir -m 755 "$dir"
cp "$VINTORA_BUILD/vintora" "$dir/"
start_vintora_with_im "$dir"
activate
input_method_on

# Sets X Y WIDTH HEIGHT to the window's outer geometry.
geometry() { eval "$(xdotool getwindowgeometry --shell "$win")"; }
geometry
normal="${WIDTH}x$HEIGHT"
size() { geometry; echo "${WIDTH}x$HEIGHT"; }
in_bar() { geometry; [ "$HEIGHT" -lt 80 ]; }
is_normal() { [ "$(size)" = "$normal" ]; }

# Clicks tab N (1 to 10).
click_tab() {
    geometry
    xdotool mousemove $((X + 21 + 42 * ($1 - 1))) $((Y + 51)) click 1
}
# Page N (1 to 10) as last saved, its lines without the caption.
page() {
    iconv -f CP932 -t UTF-8 "$dir/vintora.txt" 2>/dev/null | tr -d '\r' |
        awk -v n="$1" '/\f/ { p++; caption = 1; next } p == n { if (caption) caption = 0; else print }'
}
page_is() { [ "$(page "$1")" = "$2" ]; }
# Saves, and waits for page N to read TEXT.
saved_page_is() {
    xdotool key ctrl+s
    within 50 page_is "$1" "$2"
}
# A check that failed, told at once; the other rows still run.
missed=0
miss() { echo "FAIL: $*" >&2; missed=$((missed + 1)); }
# Keys reach Mozc one after another, but a click does not wait for them: a
# pause after typing, as a hand's, lets the composition reach the page first.
type_keys() { xdotool type --delay 120 "$1"; sleep 0.5; }

echo "== the Enter that commits a composition breaks no line"
click_tab 1
type_keys kana
xdotool key Return
saved_page_is 1 "かな" || miss "page 1 reads '$(page 1)', not 'かな'"

echo "== a tab clicked during a composition leaves it on its own page"
type_keys sa
click_tab 2
xdotool key Return
saved_page_is 1 "かなさ" || miss "page 1 reads '$(page 1)', not 'かなさ'; page 2 '$(page 2)'"
! page 2 | grep -q さ || miss "the composition went to page 2: '$(page 2)'"

echo "== in bar mode, a composition's first key brings the window back and lands there"
click_tab 3
xdotool key ctrl+b
within 20 in_bar || fail "no bar after Ctrl+B: $(size)"
type_keys ka
within 20 is_normal || miss "the window stayed a bar: $(size)"
xdotool key Return
saved_page_is 3 "か" || miss "page 3 reads '$(page 3)', not 'か'"
is_normal || miss "the window became a bar again: $(size)"

echo "== 1+2= typed in full width, then Shift+Enter, writes the answer in full width"
click_tab 4
type_keys 1+2=
xdotool key Return shift+Return
saved_page_is 4 "１＋２＝３" || miss "page 4 reads '$(page 4)', not '１＋２＝３'"

[ "$missed" = 0 ] || fail "$missed checks failed"
kill -TERM "$VINTORA_PID"
wait_exit "$RUNUSER_PID"
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE: $(cat "$dir/stderr")"
echo "input method: all passed"
