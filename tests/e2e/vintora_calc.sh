#!/bin/bash
# vintora-calc end to end: the lines it prints, the boxes it reports on standard error and its
# exit status, for lines given as arguments and on standard input.
set -u
calc="${VINTORA_BUILD:?set VINTORA_BUILD to the build folder}/vintora-calc"
run=(env LC_ALL=C "$calc")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# expect NAME INPUT STDOUT STDERR STATUS [LINE...]: INPUT, STDOUT and STDERR take printf's
# %b escapes; INPUT goes to standard input.
expect() {
    local name=$1 input=$2 out=$3 err=$4 status=$5
    shift 5
    printf '%b' "$input" | "${run[@]}" "$@" >"$tmp/out" 2>"$tmp/err"
    local got=$?
    printf '%b' "$out" >"$tmp/want-out"
    printf '%b' "$err" >"$tmp/want-err"
    local ok=1
    cmp -s "$tmp/want-out" "$tmp/out" || { ok=0; diff "$tmp/want-out" "$tmp/out"; }
    cmp -s "$tmp/want-err" "$tmp/err" || { ok=0; diff "$tmp/want-err" "$tmp/err"; }
    [ "$got" -eq "$status" ] || { ok=0; echo "exit status $got, expected $status"; }
    if [ $ok -eq 1 ]; then
        echo "ok: $name"
    else
        echo "FAILED: $name"
        failures=$((failures + 1))
    fi
}

expect "help sample" "" '123+456*(2/256-3)^2=4205.65283203125\n' "" 0 '123+456*(2/256-3)^2='
expect "several lines" "" '1+2=3\n255=$ff\n1-2=$ffffffff\n-0=-0\n' "" 0 \
    '1+2=' '255=$' '1-2=$' '-0='
expect "suffix error" "" '1+2\n' 'その場計算エラー: 最後は=にしてください\n' 1 '1+2'
expect "expression error after a calculated line" "" '1+2=3\nx=5=\n' \
    'VinTora: x=5\nその場計算エラー: 計算式に間違いがあります\n' 1 '1+2=' 'x=5='
expect "empty expression" "" '=\n' \
    'VinTora: \nその場計算エラー: 計算式に間違いがあります\n' 1 '='
expect "overflow" "" '1e200*1e200=\n' 'VinTora: 浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.\n' 1 '1e200*1e200='
expect "invalid operation" "" '2^63=$\n' 'VinTora: 不正な浮動小数点数演算命令.\n' 1 '2^63=$'
expect "math-error report, then the line is calculated" "" '10^400=           +INF\n' \
    'vintora-calc: pow: OVERFLOW error\n' 0 '10^400='
expect "line break in the expression becomes a space" "" '1\n+2=\n' \
    'VinTora: 1 +2\nその場計算エラー: 計算式に間違いがあります\n' 1 $'1\n+2='
expect "standard input, CR LF and a last line without LF" '1+2=\r\n\n7/2=$' \
    '1+2=3\n\n7/2=$3\n' 'その場計算エラー: 最後は=にしてください\n' 1
expect "code page 932 bytes pass through" '\x82\xa0=\n' '\x82\xa0=\n' \
    'VinTora: あ\nその場計算エラー: 計算式に間違いがあります\n' 1
expect "no input" "" "" "" 0

"$calc" --help >"$tmp/help" 2>&1
if [ $? -eq 0 ] && grep -q '^Usage: vintora-calc' "$tmp/help" && grep -q -- '--version' "$tmp/help"; then
    echo "ok: --help"
else
    echo "FAILED: --help"
    failures=$((failures + 1))
fi

# The version comes from the program's own version store.
expect "--version" "" 'vintora-calc (VinTora) 1.3.1.0\nCopyright (C) 2026 The VinTora developers\n' "" 0 \
    --version

# Output that cannot be written is an error, whatever is asked and however the output fails.
unwritable() {
    local name=$1 how=$2
    shift 2
    case $how in
        full) printf '1+2=\n' | "$calc" "$@" >/dev/full 2>"$tmp/err" ;;
        closed) printf '1+2=\n' | "$calc" "$@" >&- 2>"$tmp/err" ;;
    esac
    local got=$?
    if [ $got -eq 2 ] && grep -q '^vintora-calc: cannot write the output' "$tmp/err"; then
        echo "ok: $name"
    else
        echo "FAILED: $name: exit status $got, said: $(cat "$tmp/err")"
        failures=$((failures + 1))
    fi
}
unwritable "full disk, lines as arguments" full '1+2=' '3*4='
unwritable "full disk, standard input" full
unwritable "full disk, --version" full --version
unwritable "standard output closed" closed '1+2='
unwritable "standard output closed, standard input" closed

# Lines typed through a Japanese input method, in a UTF-8 locale: read and written as UTF-8,
# the answer full-width behind a full-width equals sign; a line left alone comes back as given.
run=(env LC_ALL=C.UTF-8 "$calc")
expect "UTF-8 locale, standard input" '１＋２=\n１＋２＝\n３ー１＝＄\n' '１＋２=3\n１＋２＝３\n３ー１＝＄２\n' "" 0
expect "UTF-8 locale, arguments and messages" "" '（１＋２）×３＝９\nあ＋１＝\n😀=\n' \
    'VinTora: あ＋１\nその場計算エラー: 計算式に間違いがあります\nVinTora: ?\nその場計算エラー: 計算式に間違いがあります\n' \
    1 '（１＋２）×３＝' 'あ＋１＝' '😀='
# The C locale passes code page 932 bytes through: ＝ is 81 81, １ is 82 50, ３ is 82 52.
run=(env LC_ALL=C "$calc")
expect "C locale, code page 932 bytes" '\x82\x50+2\x81\x81\n' '\x82\x50+2\x81\x81\x82\x52\n' "" 0
# A Shift_JIS locale, where glibc can build one: lines and messages in code page 932.
if localedef -i ja_JP -f SHIFT_JIS "$tmp/ja_JP.SJIS" >/dev/null 2>&1 ||
    [ -e "$tmp/ja_JP.SJIS/LC_CTYPE" ]; then
    run=(env LOCPATH="$tmp" LC_ALL=ja_JP.SJIS "$calc")
    expect "Shift_JIS locale" '\x82\x50+2\x81\x81\n1+2\n' '\x82\x50+2\x81\x81\x82\x52\n1+2\n' \
        "$(printf 'その場計算エラー: 最後は=にしてください\n' | iconv -f UTF-8 -t CP932 | od -An -tx1 |
            tr -d ' \n' | sed 's/../\\x&/g')" 1
else
    echo "skipped: Shift_JIS locale (localedef cannot build ja_JP.SJIS here)"
fi
run=(env LC_ALL=C "$calc")

# The program runs in the user's locale; a decimal comma there must change nothing.
if localedef -i de_DE -f UTF-8 "$tmp/de_DE.UTF-8" >/dev/null 2>&1 &&
    [ "$(LOCPATH=$tmp LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" = "," ]; then
    run=(env LOCPATH="$tmp" LC_ALL=de_DE.UTF-8 "$calc")
    expect "decimal comma locale" "" '1.5*3=4.5\n1,5=\n' \
        'VinTora: 1,5\nその場計算エラー: 計算式に間違いがあります\n' 1 '1.5*3=' '1,5='
else
    echo "skipped: decimal comma locale (localedef cannot build de_DE.UTF-8 here)"
fi

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
