#!/usr/bin/env bash
# signals: a file-size limit fails a save, which is told, instead of ending
# the program.
#   signals.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: signals.sh KESTREL}")"
drive="$E2E_TMP/c"
menus="$drive/QBBS/MENUS"
e2e_demo "$drive"
original="$(md5sum <"$menus/TOP.MNU")"

# change NAME: erases the first command, so that the menu is unsaved.
change() {
  e2e_keys "$1" Delete
  e2e_wait "$1" "Erase Command (Y/N)"
  e2e_keys "$1" y
  e2e_wait_gone "$1" "Erase Command (Y/N)"
}

# ---- a file-size limit: the save fails and says so --------------------------------
# (1024 bytes: the changed menu has nine records of 167.)
e2e_run_demo k "$drive" bash -c 'ulimit -f 1; exec "$@"' kestrel "$kestrel"
change k
e2e_keys k Escape
e2e_wait k "║ File     Commands"
e2e_keys k f s
e2e_wait k "File too large"
e2e_keys k x
e2e_wait_gone k "File too large"
e2e_keys k Escape
e2e_keys k f q
e2e_wait k "Save menu"                # still unsaved
e2e_keys k n
e2e_expect_exit k 0
[ "$(md5sum <"$menus/TOP.MNU")" = "$original" ] || fail "TOP.MNU was changed by the failed save"
leftover="$(find "$menus" -name '.TOP.MNU.kestrel-*')"
[ -z "$leftover" ] || fail "the save left $leftover"
e2e_stop

echo "signals: all passed"
