#!/usr/bin/env bash
# undo: undo and the keys beyond the PC program's, through a real terminal.
# A command erased (Del, Y) and brought back with Alt-U, then Alt-X: the
# menu on disk is the file as it was, byte for byte. Then the moves, the
# mark and the clipboard as tmux sends their keys (Alt-Down, Ctrl-Up,
# Shift-Down, Alt-K, Alt-Backspace), undone and left with Alt-X: the file
# is again as it was.
#   undo.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: undo.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"
menu="$drive/QBBS/MENUS/TOP.MNU"

original="$E2E_TMP/original.mnu"
cp "$menu" "$original"

# ---- Del, Y, Alt-U, Alt-X --------------------------------------------------------
e2e_run_demo k "$drive" "$kestrel"
e2e_wait k "│  40  │ TOPSCR"
e2e_keys k Delete
e2e_wait k "Erase Command (Y/N)"
e2e_keys k y
e2e_wait_gone k "Erase Command (Y/N)"
e2e_wait k "│   1  │ MAIN"
e2e_screen k | grep -qF "│  40  │ TOPSCR" && fail "command 1 was not erased"
e2e_keys k M-u
e2e_wait k " undone: erase command 1 "
e2e_wait k "│  40  │ TOPSCR"
e2e_screen k | grep -qF " TOP.MNU " || fail "the notice covers the file name"
e2e_keys k M-x
e2e_expect_exit k 0
cmp "$original" "$menu" || fail "the menu written after the undo differs from the file as it was"
e2e_stop

# ---- the other keys, as the terminal sends them ------------------------------
e2e_run_demo k "$drive" "$kestrel"
e2e_keys k M-Down                  # command 1 moves down, the cursor with it
e2e_wait_row k 3 "│  40  │ TOPSCR"
e2e_wait_row k 2 "│   1  │ MAIN"
e2e_keys k C-Up                    # and back
e2e_wait_row k 2 "│  40  │ TOPSCR"
e2e_keys k S-Down S-Down M-k       # commands 1 to 3 marked and cut
e2e_wait_row k 2 "│   2  │ FILES"
e2e_keys k M-BSpace                # Alt-Backspace undoes the cut
e2e_wait k " undone: cut 3 commands "
e2e_wait_row k 2 "│  40  │ TOPSCR"
e2e_keys k M-x
e2e_expect_exit k 0
cmp "$original" "$menu" || fail "the menu written after the moves and the undo differs from the file as it was"
echo "undo: all passed"
