#!/bin/bash
# Without /proc (a container or a chroot that does not mount it) both programs still know where
# they are: vintora, started through a link, keeps its book beside its own file, and
# vintora-calc reads its version from its own file.
source "$(dirname "$0")/lib/x11.bash"
# The address sanitizer reads /proc/self/maps before any code of ours runs.
[ -z "${ASAN_OPTIONS:-}" ] || { echo "skipped: the sanitizers need /proc"; exit 0; }

# "${no_proc[@]}" COMMAND...: runs COMMAND in the same process with an empty folder over /proc.
no_proc=(unshare -m sh -c 'mount -t tmpfs none /proc && exec "$@"' no-proc)
"${no_proc[@]}" test ! -e /proc/self 2>/dev/null || { echo "skipped: cannot hide /proc here"; exit 0; }

echo "== vintora-calc"
version=$("${no_proc[@]}" "$VINTORA_BUILD/vintora-calc" --version) || fail "--version: exit status $?"
[ "${version%%$'\n'*}" = "vintora-calc (VinTora) 1.3.1.0" ] || fail "--version said: $version"
[ "$("${no_proc[@]}" "$VINTORA_BUILD/vintora-calc" '6*7=')" = "6*7=42" ] || fail "no answer"

echo "== vintora, started through a link"
start_x
dir=$(new_program_dir)
mkdir -m 700 "$dir/.runtime"
ln -s "$dir/vintora" "$E2E_TMP/vintora-link"
XDG_RUNTIME_DIR="$dir/.runtime" "${no_proc[@]}" "$E2E_TMP/vintora-link" \
    >"$dir/stdout" 2>"$dir/stderr" &
pid=$!
E2E_PIDS+=($pid)
win=$(wait_window "$pid" 'VinTora|[0-9]') || fail "no window: $(cat "$dir/stderr")"
kill -TERM "$pid"
wait_exit "$pid"
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE: $(cat "$dir/stderr")"
head -c 12 "$dir/vintora.txt" | grep -q '^VintoraText=' || fail "no book beside the program"
echo "without /proc: all passed"
