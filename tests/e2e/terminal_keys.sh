#!/usr/bin/env bash
# terminal_keys: the terminal layer end to end. The key probe runs in tmux at
# 80x25; its frame glyphs and colours, keys as PC keys, the 24-row shift,
# the too-small message, handing the terminal to a child, and the ending
# signals are checked on the pane, under screen-256color and tmux-256color.
#   terminal_keys.sh KESTREL KEYPROBE
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

probe="${2:-}"
if [ -z "$probe" ] || [ ! -x "$probe" ]; then
  fail "usage: terminal_keys.sh KESTREL KEYPROBE (no key probe given)"
fi

# The probe, then what it left behind: its exit status and the tty modes.
runner="$E2E_TMP/run-probe.sh"
cat >"$runner" <<EOF
"$probe"
echo "probe exit \$?"
stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '
echo "<- tty"
sleep 60
EOF

n=0  # keys the probe has named so far

# press NAME KEY...: sends tmux keys and waits for the probe to name them.
press() {
  local name="$1"
  shift
  n=$((n + 1))
  e2e_keys probe "$@"
  e2e_wait_line probe "key $n: $name"
}

# typed NAME TEXT: types TEXT literally.
typed() {
  n=$((n + 1))
  e2e_type probe "$2"
  e2e_wait_line probe "key $n: $1"
}

expect_sgr() {  # expect_sgr ROW TEXT STATE
  local line
  line="$(e2e_screen_sgr probe | sed -n "$1p")"
  local got
  got="$(e2e_sgr_at "$line" "$2")"
  [ "$got" = "$3" ] || fail "\"$2\" on row $1 shows as $got, not $3 (TERM=$E2E_TERM)"
}

expect_row() {  # expect_row ROW TEXT: the pane's row (1-based) contains TEXT
  e2e_screen probe | sed -n "$1p" | grep -qF -- "$2" ||
    fail "row $1 of the pane does not hold \"$2\""
}

probe_pid() {
  e2e_screen probe | sed -n 's/.*pid \([0-9][0-9]*\).*/\1/p' | head -n 1
}

expect_sane_exit() {  # expect_sane_exit STATUS
  e2e_wait probe "probe exit $1"
  e2e_wait probe "<- tty"
  e2e_screen probe | grep -qF "icanon echo <- tty" ||
    fail "the terminal was not restored: $(e2e_screen probe | grep -F '<- tty')"
}

start_probe() {  # start_probe [ENV=VALUE...]
  n=0
  e2e_start probe env "$@" sh "$runner"
  e2e_wait probe "Kestrel key probe"
}

# ---- screen-256color: everything ---------------------------------------------
E2E_TERM=screen-256color
start_probe

expect_row 1 "╔══════════════════════════════════════╗"
expect_row 3 "╚══════════════════════════════════════╝"
expect_sgr 1 "╔" "fg=93 bg=44 bold=0 blink=0 reverse=0"  # yellow on blue
expect_sgr 2 "Kestrel" "fg=93 bg=44 bold=0 blink=0 reverse=0"
expect_sgr 2 " white on red" "fg=97 bg=41 bold=0 blink=0 reverse=0"
expect_sgr 3 " black on grey" "fg=30 bg=47 bold=0 blink=0 reverse=0"

press Up Up
press Down Down
press Left Left
press Right Right
press Home Home
press End End
press PgUp PPage
press PgDn NPage
press Ins IC
press Del DC
for f in 1 2 3 4 5 6 7 8 9 10; do press "F$f" "F$f"; done
press Alt-F1 M-F1
press Alt-F9 M-F9
press Alt-F2 C-F2          # the alternatives for Alt-Fn
press Alt-F10 C-F10
press Alt-F6 S-F6
press Ctrl-Left C-Left
press Ctrl-Right C-Right
press Ctrl-Home C-Home
press Ctrl-End C-End
press Ctrl-PgUp C-PPage
press Ctrl-PgDn C-NPage
press Ctrl-Left M-Left      # and for the Ctrl keys
press Ctrl-Right M-Right
press Ctrl-PgUp M-PPage
press Ctrl-PgDn M-NPage
press Alt-X M-x
press Alt-X Escape x        # Escape and the letter together
press Alt-Q M-Q
press F1 M-1
press F10 M-0
press Ctrl-C C-c            # raw mode: these are characters
press Ctrl-Z C-z
press Ctrl-S C-s
press Ctrl-Q C-q
press "#28" "C-\\"
press Tab Tab
press Scan-15 BTab
press Backspace BSpace
press Enter Enter
press a a
press Z Z
typed "#130" "é"
typed "#201" "╔"
press Esc Escape            # alone: acts without a second key
press a a
n=$((n + 1))
e2e_type probe "€b"           # no code page 437 form: refused
e2e_wait_line probe "key $n: b"

# 24 rows: the row where the work is stays in view.
e2e_resize probe 80 24
e2e_wait_line probe "key $n: b"
[ "$(e2e_tmux display-message -p -t probe '#{pane_height}')" = 24 ] || fail "the pane did not shrink"
expect_row 1 "╔═══"
press Ctrl-B C-b
e2e_wait probe "bottom line"
expect_row 24 "bottom line"
expect_row 1 "Kestrel key probe"   # rows 2..25
press Ctrl-T C-t
e2e_wait probe "top line"
expect_row 1 "╔═══"
expect_row 1 "top line"

# Too small: a message, and keys are thrown away until the size is back.
e2e_resize probe 70 20
e2e_wait probe "Kestrel needs a terminal of at least 80x24 - this one is 70x20."
e2e_keys probe q
sleep 0.3
e2e_resize probe 80 25
e2e_wait probe "Kestrel key probe"
press w w                   # the next key named is w, not q

# A child program gets the terminal and gives it back.
n=$((n + 1))
e2e_keys probe C-o
e2e_wait probe "child ran"
e2e_wait_line probe "key $n: Ctrl-O"
expect_row 1 "╔═══"
expect_sgr 2 " white on red" "fg=97 bg=41 bold=0 blink=0 reverse=0"

# SIGTERM: the terminal is restored and the status is the signal's.
pid="$(probe_pid)"
[ -n "$pid" ] || fail "the probe did not show its pid"
kill -TERM "$pid"
expect_sane_exit 143
e2e_stop

# ---- tmux-256color: the keys its entry names, and a normal end ----------------
E2E_TERM=tmux-256color
start_probe
expect_sgr 1 "╔" "fg=93 bg=44 bold=0 blink=0 reverse=0"
press Up Up
press Home Home
press End End
press Ctrl-Right C-Right
press Ctrl-PgDn C-NPage
press Alt-F1 S-F1
press Alt-F3 M-F3
press Alt-X M-x
typed "#130" "é"
press Esc Escape
e2e_keys probe Escape       # twice in a row: the probe ends
expect_sane_exit 0
e2e_wait probe "keyprobe done"
e2e_stop

# ---- NO_COLOR: monochrome that keeps highlights, and SIGHUP -------------------
E2E_TERM=screen-256color
start_probe NO_COLOR=1
expect_sgr 3 " black on grey" "fg=39 bg=49 bold=0 blink=0 reverse=1"
expect_sgr 2 " white on red" "fg=39 bg=49 bold=1 blink=0 reverse=0"
expect_sgr 1 "╔" "fg=39 bg=49 bold=1 blink=0 reverse=0"
press Down Down
pid="$(probe_pid)"
kill -HUP "$pid"
expect_sane_exit 129

echo "terminal_keys: all passed"
