#!/usr/bin/env bash
# startup: kestrel on a copy of the demo installation shows its title, then
# the command list of TOP.MNU; Escape brings the main menu, F opens the File
# menu in its hanging frame, and Quit ends the program with status 0 and the
# terminal restored.
#   startup.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: startup.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"

e2e_run k "$drive/KESTREL" "$kestrel" --drive "C=$drive"
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k "┌ Type ┬────── Data ──────┬ Key ┬── Sec ┬─── A ────── B ────── C ────── D ────┐"
e2e_wait k "Alt-F10 Help ───┴─────┴───────┴─── TOP.MNU ──"
e2e_keys k Escape
e2e_wait k "║ File     Commands     Text     Prompt      Dump      Setup   ║"
line="$(e2e_screen_sgr k | sed -n 3p)"
[ "$(e2e_sgr_at "$line" "File")" = "fg=93 bg=45 bold=0 blink=0 reverse=0" ] ||
  fail "File is not yellow on magenta: $(e2e_sgr_at "$line" "File")"
e2e_keys k f
e2e_wait k "│╔══════════════════════════════════════════════════════════════╗"
e2e_wait k "│╚╤═══════════╤════"
e2e_wait k "│ │ Quit      │"
e2e_wait k "│ ╘═══════════╛"
e2e_keys k q
e2e_expect_exit k 0
echo "startup: all passed"
