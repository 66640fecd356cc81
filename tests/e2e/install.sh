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
echo "== make uninstall where nothing is installed says so"
"$installer" uninstall "$E2E_TMP/empty" >"$E2E_TMP/uninstall.out" || fail "uninstall of nothing failed"
grep -q "^Removed" "$E2E_TMP/uninstall.out" && fail "uninstall of nothing says: $(cat "$E2E_TMP/uninstall.out")"
grep -q "not installed" "$E2E_TMP/uninstall.out" || fail "uninstall of nothing says: $(cat "$E2E_TMP/uninstall.out")"

echo "== root installing for a user writes as that user, and never where the user's links point"
if [ "$(id -u)" = 0 ]; then
    new_user
    user=$NEW_USER
    home="$E2E_TMP/$user"
    # A copy of the sources the user can read, as the user's own clone would be.
    mkdir -m 755 "$E2E_TMP/src"
    cp -r "$VINTORA_SOURCE/scripts" "$VINTORA_SOURCE/resources" "$E2E_TMP/src/"
    chmod -R a+rX "$E2E_TMP/src" "$build"
    secret="$E2E_TMP/root-only"
    printf 'secret\n' >"$secret" && chmod 600 "$secret"
    rootbin="$E2E_TMP/root-bin"
    mkdir -m 755 "$rootbin"
    # The temporary names a run could take, the program's bin folder led into root's, and the
    # notes' folder made beforehand, all by the user.
    runuser -u "$user" -- mkdir -p "$home/.local/share/applications" "$home/.local/lib/vintora"
    runuser -u "$user" -- ln -s "$rootbin" "$home/.local/bin"
    runuser -u "$user" -- perl -e 'symlink($ARGV[0], "$ARGV[1]/.vintora.desktop.new$_")
        for $ARGV[2] .. $ARGV[2] + 3000' "$secret" "$home/.local/share/applications" \
        "$(cat /proc/sys/kernel/ns_last_pid)"
    "$E2E_TMP/src/scripts/install-vintora" install "$home/.local" "$build" \
        >"$E2E_TMP/root.out" 2>&1 && fail "installed into a bin folder the user cannot write"
    [ "$(cat "$secret")" = secret ] && [ "$(stat -c %a "$secret")" = 600 ] ||
        fail "root wrote through the user's link"
    [ -z "$(ls -A "$rootbin")" ] || fail "root put links in $rootbin: $(ls -A "$rootbin")"
    grep -q "cannot write in $home/.local/bin" "$E2E_TMP/root.out" ||
        fail "the refusal says: $(cat "$E2E_TMP/root.out")"

    runuser -u "$user" -- rm "$home/.local/bin"
    "$E2E_TMP/src/scripts/install-vintora" install "$home/.local" "$build" >"$E2E_TMP/root.out" 2>&1 ||
        fail "root's install for $user: $(cat "$E2E_TMP/root.out")"
    grep -q "as $user" "$E2E_TMP/root.out" || fail "root's install does not say for whom"
    strangers=$(find "$home" ! -user "$user")
    [ -z "$strangers" ] || fail "not the user's: $strangers"
    runuser -u "$user" -- test -w "$home/.local/lib/vintora" || fail "the user cannot save notes"
    "$E2E_TMP/src/scripts/install-vintora" uninstall "$home/.local" >"$E2E_TMP/root.out" 2>&1 ||
        fail "root's uninstall for $user: $(cat "$E2E_TMP/root.out")"
    [ ! -e "$home/.local/lib/vintora/vintora" ] || fail "root's uninstall left the program"
else
    echo "skipped: only root can make a user"
fi
echo "install: all passed"
