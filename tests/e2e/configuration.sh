#!/usr/bin/env bash
# configuration: a start directory without KESTREL.CTL opens the first-run
# setup dialog, its editors offered from $VISUAL, which writes the 203-byte
# setup file; a start directory whose QuickBBS directory lacks CONFIG.BBS
# ends Kestrel with the message on the terminal, where it looked and how to
# change that, and a failure status; --setup then mends it.
#   configuration.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: configuration.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"

# ---- the first run --------------------------------------------------------------
# The editor fields start as $VISUAL (else $EDITOR).
fresh="$E2E_TMP/fresh"
mkdir -p "$fresh"
e2e_run k "$fresh" env -u EDITOR VISUAL="vi -e" "$kestrel" --drive "C=$drive"
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k "SET UP"
e2e_wait k "QuickBBS Path :"
e2e_wait k "ASCII Editor  :  vi -e"
e2e_wait k "ANSI Editor   :  vi -e"
e2e_type k 'C:\QBBS'
e2e_keys k Enter Enter Enter Enter Enter
e2e_wait k "Alt-F10 Help"               # the QuickBBS files were found: the list
e2e_wait k " TOP.MNU "
[ -f "$fresh/KESTREL.CTL" ] || fail "no KESTREL.CTL was written"
[ "$(stat -c %s "$fresh/KESTREL.CTL")" = 203 ] || fail "KESTREL.CTL is not 203 bytes"
head -c 9 "$fresh/KESTREL.CTL" | tail -c 8 | grep -qxF 'C:\QBBS\' || fail "the QuickBBS directory was not stored with its backslash"
for at in 68 135; do
  [ "$(tail -c +"$at" "$fresh/KESTREL.CTL" | head -c 6)" = "$(printf '\005vi -e')" ] ||
    fail "the editor at byte $at is not vi -e"
done
e2e_keys k Escape
e2e_wait k "║ File"
e2e_keys k f q
e2e_expect_exit k 0
e2e_stop

# ---- no CONFIG.BBS ------------------------------------------------------------------
# A setup file whose QuickBBS directory holds none: the message names the
# directory it looked in and the way out, --setup, which opens the dialog
# before anything else is read.
wrong="$E2E_TMP/wrong"
mkdir -p "$wrong" "$drive/WRONG"
{ printf '\011C:\\WRONG\\'; head -c 191 /dev/zero; printf 'YY'; } >"$wrong/KESTREL.CTL"
[ "$(stat -c %s "$wrong/KESTREL.CTL")" = 203 ] || fail "the setup file made here is not 203 bytes"
e2e_run k "$wrong" "$kestrel" --drive "C=$drive"
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_expect_exit k 1
e2e_screen k | grep -qxF "CONFIG.BBS could not be found.Please read documentation." ||
  fail "the message is not on the terminal"
# (the pane wraps the long line: compared without blanks and line breaks)
said="They were looked for in C:\WRONG\ ($drive/WRONG), the QuickBBS directory that $wrong/KESTREL.CTL names. To change it, start kestrel --setup"
e2e_screen k | tr -d ' \n' | grep -qF "$(printf '%s' "$said" | tr -d ' ')" ||
  fail "the message does not say where it looked and how to change it"
e2e_stop

e2e_run k "$wrong" "$kestrel" --drive "C=$drive" --setup
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k "SET UP"
e2e_wait k 'QuickBBS Path :  C:\WRONG\'
e2e_keys k End BSpace BSpace BSpace BSpace BSpace BSpace
e2e_type k 'QBBS'
e2e_keys k Enter Enter Enter Enter Enter
e2e_wait k " TOP.MNU "
head -c 9 "$wrong/KESTREL.CTL" | tail -c 8 | grep -qxF 'C:\QBBS\' || fail "the new QuickBBS directory was not stored"
e2e_keys k Escape
e2e_wait k "║ File"
e2e_keys k f q
e2e_expect_exit k 0
echo "configuration: all passed"
