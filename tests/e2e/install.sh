#!/bin/bash
# make install and make uninstall for one user: the installed program,
# started through its link, keeps its notes in the program folder; the
# desktop entry is valid and names the window's class; the window carries
# the icon; installing again and uninstalling leave notes and settings alone;
# notes from a build run by hand move in once; an unwritable program folder
# is refused.
source "$(dirname "$0")/lib/x11.bash"
start_x
installer="$VINTORA_SOURCE/scripts/install-vintora"

# A PREFIX with a space, which the desktop entry must quote.
prefix="$E2E_TMP/home dir/.local"
lib="$prefix/lib/vintora"
entry="$prefix/share/applications/vintora.desktop"

echo "== make install"
make -s -C "$VINTORA_SOURCE" BUILD="$VINTORA_BUILD" PREFIX="$prefix" install \
    >"$E2E_TMP/install.out" 2>&1 || fail "make install: $(cat "$E2E_TMP/install.out")"
# The build folder's own notes, if any, were adopted: start without notes.
rm -f "$lib/vintora.txt" "$lib/VINTORA.INI"
for p in vintora vintora-calc; do
    [ -x "$lib/$p" ] || fail "$lib/$p missing"
    [ "$(readlink "$prefix/bin/$p")" = "$lib/$p" ] || fail "bin/$p does not link to $lib/$p"
done
desktop-file-validate "$entry" || fail "desktop entry not valid"
grep -qxF "Exec=\"$prefix/bin/vintora\"" "$entry" || fail "Exec: $(grep ^Exec= "$entry")"
for icon in scalable/apps/vintora.svg 16x16/apps/vintora.png 256x256/apps/vintora.png; do
    [ -f "$prefix/share/icons/hicolor/$icon" ] || fail "icon $icon missing"
done
[ "$("$prefix/bin/vintora-calc" '6*7=')" = "6*7=42" ] || fail "vintora-calc through its link"

echo "== the installed program, started through its link, keeps its notes beside itself"
mkdir -m 700 "$E2E_TMP/runtime"
XDG_RUNTIME_DIR="$E2E_TMP/runtime" "$prefix/bin/vintora" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
pid=$!
E2E_PIDS+=($pid)
win=$(wait_window $pid 'VinTora|[0-9]') || fail "no window"
class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
grep -qxF "StartupWMClass=$class" "$entry" || fail "window class '$class' is not the entry's"
xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "the window carries no 16 px icon"
kill -TERM $pid
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE"
head -c 12 "$lib/vintora.txt" | grep -q '^VintoraText=' || fail "no notes in $lib"
[ -f "$lib/VINTORA.INI" ] || fail "no settings in $lib"
[ -z "$(find "$prefix/bin" -name 'vintora.txt*')" ] || fail "notes beside the link"

echo "== installing again keeps notes and settings"
printf 'extra\r\n' >>"$lib/vintora.txt"
cp "$lib/vintora.txt" "$E2E_TMP/notes"
cp "$lib/VINTORA.INI" "$E2E_TMP/settings"
make -s -C "$VINTORA_SOURCE" BUILD="$VINTORA_BUILD" PREFIX="$prefix" install \
    >"$E2E_TMP/install.out" 2>&1 || fail "make install again: $(cat "$E2E_TMP/install.out")"
cmp "$lib/vintora.txt" "$E2E_TMP/notes" || fail "notes changed"
cmp "$lib/VINTORA.INI" "$E2E_TMP/settings" || fail "settings changed"

echo "== make uninstall removes what install put there, and nothing else"
touch "$lib/vintora.txt.damaged-20250101-120000" "$lib/vintora.txt.unsaved-20250101-120000"
mkdir -p "$prefix/bin" && touch "$prefix/bin/other-program"
make -s -C "$VINTORA_SOURCE" BUILD="$VINTORA_BUILD" PREFIX="$prefix" uninstall \
    >"$E2E_TMP/uninstall.out" 2>&1 || fail "make uninstall: $(cat "$E2E_TMP/uninstall.out")"
left=$(cd "$prefix" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
[ "$left" = "./bin/other-program ./lib/vintora/VINTORA.INI ./lib/vintora/vintora.txt ./lib/vintora/vintora.txt.damaged-20250101-120000 ./lib/vintora/vintora.txt.unsaved-20250101-120000 " ] ||
    fail "left after uninstall: $left"
cmp "$lib/vintora.txt" "$E2E_TMP/notes" || fail "uninstall changed the notes"
grep -qF "$lib" "$E2E_TMP/uninstall.out" || fail "uninstall does not say where the notes stay"

echo "== notes of a build run by hand move in once, never over notes"
build="$E2E_TMP/build"
mkdir "$build"
cp "$VINTORA_BUILD/vintora" "$VINTORA_BUILD/vintora-calc" "$build/"
printf 'VintoraText=3\r\n' >"$build/vintora.txt"
printf '[Options]\r\n' >"$build/VINTORA.INI"
fresh="$E2E_TMP/fresh"
"$installer" install "$fresh" "$build" >"$E2E_TMP/adopt.out" || fail "install with build notes"
cmp "$fresh/lib/vintora/vintora.txt" "$build/vintora.txt" || fail "notes not copied"
cmp "$fresh/lib/vintora/VINTORA.INI" "$build/VINTORA.INI" || fail "settings not copied"
grep -q "Copied vintora.txt and VINTORA.INI" "$E2E_TMP/adopt.out" || fail "the copy was not told"
printf 'VintoraText=5\r\n' >"$build/vintora.txt"
"$installer" install "$fresh" "$build" >"$E2E_TMP/adopt.out" || fail "install again"
grep -q '^VintoraText=3' "$fresh/lib/vintora/vintora.txt" || fail "installed notes overwritten"
! grep -q "Copied" "$E2E_TMP/adopt.out" || fail "copied a second time"

echo "== a program changed since replaces the installed one"
printf 'changed' >>"$build/vintora-calc"
"$installer" install "$fresh" "$build" >/dev/null || fail "install a changed program"
cmp "$build/vintora-calc" "$fresh/lib/vintora/vintora-calc" || fail "the changed program was not installed"

echo "== a program folder the user cannot write is refused"
if id nobody >/dev/null 2>&1; then
    locked="$E2E_TMP/locked"
    mkdir -m 755 "$locked"
    chmod 755 "$E2E_TMP" "$build"
    # A copy the other user can reach: the clone may sit in a private folder.
    mkdir -m 755 "$E2E_TMP/scripts"
    cp "$installer" "$E2E_TMP/scripts/"
    runuser -u nobody -- "$E2E_TMP/scripts/install-vintora" install "$locked/prefix" "$build" \
        >"$E2E_TMP/refused.out" 2>"$E2E_TMP/refused.err"
    [ $? = 1 ] || fail "an unwritable PREFIX was not refused"
    grep -qF "cannot write in $locked/prefix/lib/vintora" "$E2E_TMP/refused.err" &&
        grep -q "notes" "$E2E_TMP/refused.err" || fail "refusal says: $(cat "$E2E_TMP/refused.err")"
    [ -z "$(ls -A "$locked")" ] || fail "something was made in the unwritable folder"
else
    echo "skipped: no user nobody"
fi
echo "install: all passed"
