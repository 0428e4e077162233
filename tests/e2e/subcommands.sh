#!/usr/bin/env bash
# subcommands: the real binary without the screen, on a scratch copy of the
# demo installation. The demo checks clean; one broken link written into
# TOP.MNU's bytes is reported as a compiler would, with the nearest name and
# exit status 1; the graph with that link is accepted by Graphviz's dot and
# holds the menus, the red node and the edges; every demo menu goes through
# export and import unchanged, also through pipes: a shell pipeline into
# `import -`, a FIFO, a process substitution; export -o writes the file;
# check as a linter (--quiet, --warnings-as-errors, colours on a terminal
# unless NO_COLOR says no); the editor's --help lists the subcommands;
# the shared options before a subcommand, "help COMMAND", a mistyped
# subcommand, and help that fits 80 columns.
#   subcommands.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: subcommands.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"
cd "$drive/KESTREL" || fail "no demo copy"
k() { "$kestrel" "$@" --drive "C=$drive"; }

out="$(k check)"; status=$?
[ "$status" = 0 ] || fail "the demo does not check clean (status $status): $out"
[ "$out" = "4 menus checked: 0 errors, 0 warnings" ] || fail "check of the demo said: $out"

# TOP.MNU as a caller of level 10 sees it: its automatic screen, the lines
# of level 10, the prompt; compared with the screen kept in tests/e2e/data.
k render top --level 10 > "$E2E_TMP/top.ans" || fail "render failed"
cmp -s "$E2E_TMP/top.ans" "$here/data/demo-top-level-10.ans" ||
  fail "render --level 10 of TOP.MNU differs from the known screen: $(diff <(cat -v "$E2E_TMP/top.ans") <(cat -v "$here/data/demo-top-level-10.ans"))"
k render top --cp437 | grep -qa $'\xc9\xcd\xcd' || fail "render --cp437 does not write the PC's bytes"

# Command 2 of TOP.MNU is Goto MAIN: its data (the third record, from its byte 84) becomes MIAN.
printf 'MIAN' | dd of=../QBBS/MENUS/TOP.MNU bs=1 seek=$((2 * 167 + 85)) conv=notrunc status=none
out="$(k check)"; status=$?
[ "$status" = 1 ] || fail "check of a broken link ended with status $status, not 1: $out"
expected="../QBBS/MENUS/MAIN.MNU:0: warning: no chain of links from TOP.MNU reaches this menu
../QBBS/MENUS/TOP.MNU:2: error: Goto New Menu leads to MIAN.MNU, which is not in the menu directory; did you mean MAIN?
4 menus checked: 1 error, 1 warning"
[ "$out" = "$expected" ] || fail "check said:
$out
instead of:
$expected"
[ -r "../QBBS/MENUS/TOP.MNU" ] || fail "the file named in the finding does not open from here"
k check --format json | grep -q '"suggestion": "MAIN"' || fail "the JSON has no suggestion"

# As a linter: the findings alone; a warning that fails; colours as
# compilers write them, on a terminal (script gives the run one) unless
# NO_COLOR holds something.
out="$(k check --quiet)"; status=$?
[ "$status" = 1 ] && [ "$out" = "$(head -2 <<<"$expected")" ] || fail "check --quiet said (status $status): $out"
k check --quiet MAIN > /dev/null || fail "a warning alone failed check"
k check --quiet --warnings-as-errors MAIN > /dev/null && fail "a warning passed check --warnings-as-errors"
on_terminal() { script -qec "$(printf '%q ' env "$@" "$kestrel" check --drive "C=$drive")" /dev/null; }
red=$'\e[1;31merror:\e[0m'
on_terminal -u NO_COLOR TERM=xterm | grep -qF "$red" || fail "check on a terminal is not coloured: $(on_terminal -u NO_COLOR TERM=xterm | cat -v)"
on_terminal NO_COLOR= TERM=xterm | grep -qF "$red" || fail "an empty NO_COLOR took the colours away"
on_terminal NO_COLOR=1 TERM=xterm | grep -qF $'\e' && fail "check is coloured with NO_COLOR=1"
k check | grep -qF $'\e' && fail "check into a pipe is coloured"
k check --color=always | grep -qF "$red" || fail "check --color=always is not coloured"

k graph > "$E2E_TMP/menus.dot" || fail "graph failed"
dot -Tplain "$E2E_TMP/menus.dot" > "$E2E_TMP/menus.plain" || fail "dot refused the graph: $(cat "$E2E_TMP/menus.dot")"
for want in 'node TOP ' 'node MAIN ' 'node FILES ' 'node MESSAGE ' 'node "missing:MIAN" ' \
            'edge TOP "missing:MIAN" ' 'edge TOP MESSAGE ' 'edge TOP FILES ' 'edge MAIN TOP '; do
  grep -q "^$want" "$E2E_TMP/menus.plain" || fail "the graph lacks $want: $(cat "$E2E_TMP/menus.plain")"
done
grep -q '"missing:MIAN".*color=red' "$E2E_TMP/menus.dot" || fail "the missing menu is not red"
grep -q '^  "MAIN" \[.*color=gray60' "$E2E_TMP/menus.dot" || fail "the unreachable MAIN is not grey"
dot -Tsvg "$E2E_TMP/menus.dot" -o "$E2E_TMP/menus.svg" || fail "dot made no SVG"

mkdir "$E2E_TMP/copies"
for menu in TOP MAIN MESSAGE FILES; do
  k export "$menu" > "$E2E_TMP/$menu.toml" || fail "export $menu failed"
  k import "$E2E_TMP/$menu.toml" "$E2E_TMP/copies/$menu" > /dev/null || fail "import $menu failed"
  cmp -s "../QBBS/MENUS/$menu.MNU" "$E2E_TMP/copies/$menu.MNU" || fail "$menu did not come back byte for byte"
done

sed -i 's/^security = 10$/security = 99999/' "$E2E_TMP/FILES.toml"
before="$(md5sum < ../QBBS/MENUS/FILES.MNU)"
err="$(k import "$E2E_TMP/FILES.toml" FILES 2>&1)"; status=$?
[ "$status" = 1 ] || fail "a wrong TOML ended with status $status: $err"
case "$err" in
  *"FILES.toml:"*": command 1: the security 99999 is outside -32768..32767; nothing was written") ;;
  *) fail "a wrong TOML was refused with: $err" ;;
esac
[ "$(md5sum < ../QBBS/MENUS/FILES.MNU)" = "$before" ] || fail "a refused TOML changed the menu"

# Pipes: the broken link mended in a pipeline that reads and writes TOP.MNU;
# a FIFO and a process substitution named on import's command line.
k export TOP | sed 's/"MIAN"/"MAIN"/' | k import - TOP > /dev/null || fail "export | sed | import - failed"
out="$(k check)" || fail "the mended TOP.MNU does not check clean: $out"
mkfifo "$E2E_TMP/menu.fifo"
k export MAIN > "$E2E_TMP/menu.fifo" &
k import "$E2E_TMP/menu.fifo" "$E2E_TMP/copies/FIFO" > /dev/null || fail "import from a FIFO failed"
wait $! || fail "export into a FIFO failed"
cmp -s ../QBBS/MENUS/MAIN.MNU "$E2E_TMP/copies/FIFO.MNU" || fail "MAIN did not come back through a FIFO"
k import <(k export MESSAGE) "$E2E_TMP/copies/SUBST" > /dev/null || fail "import <(export) failed"
cmp -s ../QBBS/MENUS/MESSAGE.MNU "$E2E_TMP/copies/SUBST.MNU" || fail "MESSAGE did not come back through <(...)"
err="$(head -c 2000000 /dev/zero | k import - TOP 2>&1)"; status=$?
[ "$status" = 1 ] && [ "$err" = "kestrel import: standard input is larger than any menu's document; nothing was written" ] ||
  fail "2 MB on standard input gave status $status: $err"
k export TOP -o "$E2E_TMP/written.toml" > "$E2E_TMP/written.out" || fail "export -o failed"
[ ! -s "$E2E_TMP/written.out" ] && cmp -s "$E2E_TMP/written.toml" <(k export TOP) || fail "export -o wrote another document"

# Output that cannot be written is a failure, never a success.
for cmd in "export top" "dump top" "render top" "graph" "check"; do
  # shellcheck disable=SC2086
  k $cmd > /dev/full 2> "$E2E_TMP/full.err"; status=$?
  [ "$status" = 2 ] || fail "kestrel $cmd into a full disk ended with status $status"
  grep -q "the output could not be written" "$E2E_TMP/full.err" || fail "kestrel $cmd into a full disk said: $(cat "$E2E_TMP/full.err")"
done
"$kestrel" --version > /dev/full 2>/dev/null && fail "--version into a full disk succeeded"

"$kestrel" --help | grep -q '^  check ' || fail "the editor's --help does not list check"
"$kestrel" check --help | grep -q '^Usage: kestrel check' || fail "check --help shows no usage"

# The options the editor shares go before the subcommand too, as git takes
# -C; one of the editor alone there is refused.
out="$("$kestrel" --drive "C=$drive" check 2>&1)"; status=$?
after="$(k check 2>&1)"; status_after=$?
[ "$status" = "$status_after" ] && [ "$out" = "$after" ] || fail "--drive before check (status $status) said: $out"
err="$("$kestrel" --drive "C=$drive" --printer /tmp/x check 2>&1)"; status=$?
[ "$status" = 2 ] && [ "${err%%$'\n'*}" = "kestrel: check does not take --printer (an option of the editor)" ] ||
  fail "--printer before check ended with status $status: $err"
cmp -s <("$kestrel" help check) <("$kestrel" check --help) || fail "kestrel help check is not check --help"
cmp -s <("$kestrel" help) <("$kestrel" --help) || fail "kestrel help is not kestrel --help"

# A mistyped subcommand is said, with the one meant, not taken for a menu
# that is not there; a menu of that name opens in the editor (which, with
# no terminal here, says that it needs one).
err="$("$kestrel" --drive "C=$drive" exprot top 2>&1 </dev/null)"; status=$?
[ "$status" = 2 ] && [ "$err" = "kestrel: 'exprot' is not a subcommand or a menu; did you mean 'export'?" ] ||
  fail "kestrel exprot top ended with status $status: $err"
cp ../QBBS/MENUS/MAIN.MNU ../QBBS/MENUS/EXPROT.MNU
err="$("$kestrel" --drive "C=$drive" exprot 2>&1 </dev/null)"; status=$?
[ "$status" = 1 ] && grep -q "needs a terminal" <<<"$err" || fail "the menu EXPROT.MNU did not go to the editor: $err"
rm ../QBBS/MENUS/EXPROT.MNU

# Every help fits 80 columns: the editor's and each subcommand's it lists.
subcommands="$("$kestrel" --help | awk '/^Subcommands/ { on = 1; next } on && /^  [a-z]+ / { print $1 } on && /^[^ ]/ { on = 0 }')"
grep -qx help <<<"$subcommands" || fail "the editor's --help does not list help: $subcommands"
for name in "" $subcommands; do
  # shellcheck disable=SC2086
  wide="$("$kestrel" $name --help | awk 'length > 80')"
  [ -z "$wide" ] || fail "kestrel $name --help has lines wider than 80 columns: $wide"
done
echo "subcommands: all passed"
