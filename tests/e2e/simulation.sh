#!/usr/bin/env bash
# simulation: on the demo, Commands, QBBS simulate, ANSI menus walks the
# menus as a caller of level 10: TOP.MNU shows its TOPSCR screen by itself
# as the head of its frame, E goes down into the message menu, Q there is a
# Return back to the top, and Escape ends the walk with the command list as
# it was; File, Quit then ends Kestrel without a question.
#   simulation.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: simulation.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"

e2e_run k "$drive/KESTREL" "$kestrel" --drive "C=$drive"
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k " TOP.MNU "
list="$(e2e_screen k)"
e2e_keys k Escape
e2e_wait k "║ File     Commands"
e2e_keys k c q
e2e_wait k "║ ASCII menus ║"
e2e_keys k Enter
e2e_wait k "╔═ Sec. Level ═╗"
e2e_type k "10"
e2e_keys k Enter

# TOPSCR.ANS in bright cyan and white on blue, then the menu's own lines:
# M, E, F and N in the highlight colours, the prompt at the end.
e2e_wait_line k "║    Welcome to the Kestrel Demo BBS     ║"
[ "$(e2e_screen k | sed -n 1p)" = "╔════════════════════════════════════════╗" ] ||
  fail "the screen does not begin with TOPSCR"
e2e_wait_line k "║  M  Main menu      E  Message areas    ║"
e2e_wait_last k "Make your choice:"
e2e_wait_cursor k 19 11
top_sgr="$(e2e_screen_sgr k)"
[ "$(e2e_sgr_at "$(sed -n 2p <<<"$top_sgr")" "Welcome")" = "fg=97 bg=44 bold=0 blink=0 reverse=0" ] ||
  fail "the screen's title shows as $(e2e_sgr_at "$(sed -n 2p <<<"$top_sgr")" "Welcome")"
[ "$(e2e_sgr_at "$(sed -n 4p <<<"$top_sgr")" "E")" = "fg=93 bg=44 bold=0 blink=0 reverse=0" ] ||
  fail "the hot key E shows as $(e2e_sgr_at "$(sed -n 4p <<<"$top_sgr")" "E")"

# E: the prompt shows it, and the message menu follows (without the two
# commands of level 20).
e2e_type k "e"
e2e_wait_line k "Make your choice: E"
e2e_wait_line k "  R  Read messages in General"
e2e_wait_last k "Message menu:"
e2e_screen k | grep -qF "Post a new message" && fail "a command of level 20 shows for level 10"

# Q, a Return from Gosub: the top menu again, below the message menu.
e2e_type k "q"
e2e_wait_line k "Message menu: Q"
e2e_wait_last k "Make your choice:"
e2e_wait_line k "║    Welcome to the Kestrel Demo BBS     ║"

# Escape ends the walk: the main menu as it was, its sub-menus closed one
# Escape at a time, and the command list under it as it was.
e2e_keys k Escape
e2e_wait_gone k "Make your choice"
e2e_wait k "║ ASCII menus ║"
e2e_keys k Escape
e2e_wait_gone k "║ ASCII menus ║"
e2e_keys k Escape
e2e_wait_gone k "Data replace"
e2e_keys k Escape
e2e_wait k " Alt-F10 Help "
[ "$(e2e_screen k)" = "$list" ] || fail "the command list did not come back as it was"
e2e_keys k Escape
e2e_wait k "║ File     Commands"
e2e_keys k f q
e2e_expect_exit k 0
echo "simulation: all passed"
