#!/usr/bin/env bash
# add_command: a Read Messages command added through the form and the board
# chooser on the demo's message menu, the menu written with Alt-X, and the
# file checked byte by byte: the records it had, then the new one with the
# chosen board's number.
#   add_command.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: add_command.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"
# The message menu: six commands, six display lines.
written="$drive/QBBS/MENUS/MESSAGE.MNU"
original="$E2E_TMP/original.mnu"
cp "$written" "$original"

e2e_run k "$drive/KESTREL" "$kestrel" --drive "C=$drive" message
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k " MESSAGE.MNU "
e2e_keys k End Enter                 # the add row: the type picker opens
e2e_wait k "Goto New Menu"           # open on its sub-menu
e2e_keys k Escape                    # (alone: Escape and a key at once are Alt)
e2e_wait_gone k "Goto New Menu"
e2e_keys k m r                       # Message Base, Read Messages
# The board chooser opens on the board of the nearest earlier message area
# (Post a New Message, board 1); Alt-P goes to Programming, board 5.
e2e_wait k "Choose Board"
e2e_wait k " General "
e2e_keys k M-p
e2e_wait k " Programming "
e2e_keys k Enter
e2e_wait_cursor k 10 8               # the data field of the new row, with 5
e2e_wait k "│ 5"
e2e_keys k Enter
e2e_wait_cursor k 30 8               # the hot key
e2e_type k "x"
e2e_keys k Enter
e2e_wait_cursor k 35 8               # the security (it throws away keys typed ahead)
e2e_type k "25"
e2e_keys k Enter
e2e_wait_cursor k 43 8               # the flags
e2e_type k "X"
e2e_keys k Enter
e2e_wait k "│  23  │ 5                │  X  │    25 │ X------- -------- -------- -------- │"
e2e_keys k M-x
e2e_expect_exit k 0

# The new record: type 23, security 25, flag A1, the display text ";" (no
# line of its own) in 7 on 0, hot key X, data "5"; zeros in between.
expected="$E2E_TMP/expected.mnu"
{
  cat "$original"
  printf '\027\031\000\001\000\000\000\001;'
  head -c 74 /dev/zero
  printf 'X\0015'
  head -c 79 /dev/zero
  printf '\007\000'
} >"$expected"
[ "$(stat -c %s "$expected")" = 1336 ] || fail "the expected file is not 8 records"
cmp "$expected" "$written" || fail "the written menu differs from the expected bytes"
echo "add_command: all passed"
