#!/usr/bin/env bash
# configuration: a start directory without KESTREL.CTL opens the first-run
# setup dialog, which writes the 203-byte setup file; a start directory whose
# QuickBBS directory lacks CONFIG.BBS ends Kestrel with the message on the
# terminal and a failure status.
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
rm "$drive/QBBS/CONFIG.BBS"
e2e_run k "$drive/KESTREL" "$kestrel" --drive "C=$drive"
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_expect_exit k 1
e2e_screen k | grep -qxF "CONFIG.BBS could not be found.Please read documentation." ||
  fail "the message is not on the terminal"
echo "configuration: all passed"
