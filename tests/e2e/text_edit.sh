#!/usr/bin/env bash
# text_edit: the text editor end to end on the demo's message menu. A new
# line after the text is typed from the double-line set (F-keys) with a
# highlight in it, its colours are picked in the colour chooser, the
# highlight pair is changed, Alt-S shows the menu as a caller sees it, and
# the menu is written with Alt-X from the command list; the file is checked
# byte by byte.
#   text_edit.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: text_edit.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"
# The message menu: six commands, six display lines, highlight 15 on 4.
written="$drive/QBBS/MENUS/MESSAGE.MNU"
original="$E2E_TMP/original.mnu"
cp "$written" "$original"

row_of() {  # row_of ROW: one row of the pane
  e2e_screen k | sed -n "$1p"
}
expect_sgr() {  # expect_sgr ROW TEXT STATE
  local got
  got="$(e2e_sgr_at "$(e2e_screen_sgr k | sed -n "$1p")" "$2")"
  [ "$got" = "$3" ] || fail "\"$2\" on row $1 shows as $got, not $3"
}

e2e_run k "$drive/KESTREL" "$kestrel" --drive "C=$drive" message
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k " MESSAGE.MNU "
e2e_keys k Escape                    # the main menu
e2e_wait k "Prompt"
e2e_keys k t t                       # Text, Text Edit
e2e_wait k "F KEYS : ┌┐└┘─│├┤┴┬"
e2e_wait k " 6A│  ^Q^  Quit to the menu before"
e2e_wait_cursor k 5 2

e2e_keys k C-End                     # the line after the text
e2e_wait_cursor k 5 8
e2e_keys k C-F2                      # Alt-F2: the double-line set
e2e_wait k "F KEYS : ╔╗╚╝═║╠╣╩╦"
e2e_keys k F1 F5 M-5                 # ╔ ═ ═ (Alt-5 is F5 where F5 is taken)
e2e_type k "^Hi^"
e2e_keys k F5 F2                     # ═ ╗
e2e_wait k " 7A│╔══^Hi^═╗"
e2e_wait_cursor k 14 8

# Alt-C: from 7 on 0, three to the right and one down: 10 (light green) on 1.
e2e_keys k M-c
e2e_wait k " Choose Line Color "
e2e_keys k Right Right Right Down Enter
e2e_wait_gone k " Choose Line Color "
e2e_wait_cursor k 14 8
expect_sgr 8 "╔══^Hi^═╗" "fg=92 bg=44 bold=0 blink=0 reverse=0"
# Alt-H: from 15 on 4, one to the left: 14 (yellow) on 4.
e2e_keys k M-h
e2e_wait k " Choose Highlight Color "
e2e_keys k Left Enter
e2e_wait_gone k " Choose Highlight Color "
expect_sgr 1 "HighLight" "fg=93 bg=41 bold=0 blink=0 reverse=0"

# Alt-S: the level box, then the menu as a caller of level 10 sees it (the
# commands of level 20 left out, the new line after the text, the prompt)
# until a key, then the editor. The highlight is still the menu's own 15 on
# 4: the one just chosen reaches the menu when the editor ends.
e2e_keys k M-s
e2e_wait k "Sec. Level"
e2e_type k "10"
e2e_keys k Enter
e2e_wait_gone k "F KEYS"
e2e_wait_line k "╔══Hi═╗"
e2e_wait k "Message menu:"
e2e_screen k | grep -qF "Post a new message" && fail "Alt-S shows a line of level 20"
expect_sgr 5 "╔══" "fg=92 bg=44 bold=0 blink=0 reverse=0"
expect_sgr 5 "Hi" "fg=97 bg=41 bold=0 blink=0 reverse=0"
e2e_keys k Space
e2e_wait k " 7A│╔══^Hi^═╗"

e2e_keys k Escape                    # the editor ends: the main menu again
e2e_wait_gone k "F KEYS"
e2e_wait k "Prompt"
e2e_keys k Escape                    # the drop-down closes
e2e_wait_gone k "Text Edit"
e2e_keys k Escape                    # Escape at the top: the command list
e2e_wait k " Alt-F10 Help "
e2e_keys k M-x
e2e_expect_exit k 0

# The header's highlight pair is 14 on 4 (high byte 0); the six commands
# stay; the seventh line brings a record of its own: an empty slot (type
# 52, security 0, no flags, a blank hot key, no data) carrying the line
# ╔══^Hi^═╗ in 10 on 1.
expected="$E2E_TMP/expected.mnu"
{
  printf '\016\004\000'
  head -c 1169 "$original" | tail -c +4
  printf '\064\000\000\000\000\000\000\011\311\315\315^Hi^\315\273'
  head -c 66 /dev/zero
  printf ' '
  head -c 81 /dev/zero
  printf '\012\001'
} >"$expected"
[ "$(stat -c %s "$original")" = 1169 ] || fail "the demo's message menu is not 7 records"
[ "$(stat -c %s "$expected")" = 1336 ] || fail "the expected file is not 8 records"
cmp "$expected" "$written" || fail "the written menu differs from the expected bytes"
echo "text_edit: all passed"
