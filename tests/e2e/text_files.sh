#!/usr/bin/env bash
# text_files: the display lines out to files and back, end to end on the
# demo's message menu. The colour file is exported under a name without an
# extension (MESSAGE.CBT, six records); a text file written on Linux in
# UTF-8 is imported into line 1 in PC characters with a notice; the prompt
# is typed with a blank at its end; the text file exported holds the new
# line 1 in code page 437; Alt-X writes the menu with the prompt whole.
#   text_files.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: text_files.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"
text="$drive/QBBS/TEXT"
menu="$drive/QBBS/MENUS/MESSAGE.MNU"
printf '\342\225\224\342\225\220 Caf\303\251 \342\225\220\342\225\227\n' >"$text/LINUX.TXT"  # ╔═ Café ═╗

back_to_the_bar() {  # the submenu and the drop-down closed
  e2e_keys k Escape Escape
  e2e_wait_gone k "Text Edit"
}

e2e_run k "$drive/KESTREL" "$kestrel" --drive "C=$drive" message
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k " MESSAGE.MNU "
e2e_keys k Escape
e2e_wait k "║ File"

# Text, Export text, Color file: the name gets the extension CBT.
e2e_keys k t e c
e2e_wait k " Text Save Name "
e2e_type k "message"
e2e_keys k Enter
e2e_wait_gone k " Text Save Name "
[ "$(stat -c %s "$text/MESSAGE.CBT")" = 468 ] || fail "MESSAGE.CBT is not six 78-byte records"
back_to_the_bar

# Text, Import text, Text file: LINUX.TXT comes first in the list.
e2e_keys k t i t
e2e_wait k "LINUX.TXT"
e2e_keys k Enter
e2e_wait k " Notice "
e2e_wait k "LINUX.TXT is UTF-8 text"
e2e_keys k Space
e2e_wait_gone k " Notice "
back_to_the_bar

# Prompt, Line edit: a new prompt whose last character is a blank.
e2e_keys k p l
e2e_wait k "═ Prompt ═"
e2e_type k "Your choice: "
e2e_keys k Enter
e2e_wait_gone k "═ Prompt ═"
e2e_keys k Escape
e2e_wait_gone k "Line edit"

# Text, Export text, Text file.
e2e_keys k t e t
e2e_wait k " Text Save Name "
e2e_type k "out.txt"
e2e_keys k Enter
e2e_wait_gone k " Text Save Name "
back_to_the_bar

e2e_keys k Escape                    # the command list
e2e_wait k " Alt-F10 Help "
e2e_keys k M-x
e2e_expect_exit k 0

# Line 1 in PC characters, then the menu's lines 2 to 6.
expected="$E2E_TMP/line1"
printf '\311\315 Caf\202 \315\273\r\n' >"$expected"
head -c "$(stat -c %s "$expected")" "$text/OUT.TXT" | cmp - "$expected" || fail "OUT.TXT does not begin with the imported line"
[ "$(tr -cd '\n' <"$text/OUT.TXT" | wc -c)" = 6 ] || fail "OUT.TXT does not hold six lines"
# The prompt in the header: its length byte 13 and the text with its blank.
printf '\015Your choice: ' | cmp - <(head -c 21 "$menu" | tail -c 14) || fail "the prompt was not written whole"
echo "text_files: all passed"
