#!/usr/bin/env bash
# two_editors: two Kestrels on one menu. The second is told that the first
# has it open; the first erases command 1 and saves; the second erases
# command 2, and its save asks before it would overwrite the first one's
# change: N keeps the file as the first one wrote it, Y writes over it.
#   two_editors.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: two_editors.sh KESTREL}")"
drive="$E2E_TMP/c"
menus="$drive/QBBS/MENUS"
e2e_demo "$drive"

# start NAME: Kestrel on the demo, in its command list on TOP.MNU.
start() { e2e_run_demo "$1" "$drive" "$kestrel"; }

# erase NAME: erases the command under the cursor bar.
erase() {
  e2e_keys "$1" Delete
  e2e_wait "$1" "Erase Command (Y/N)"
  e2e_keys "$1" y
  e2e_wait_gone "$1" "Erase Command (Y/N)"
}

start a
[ -f "$menus/.TOP.MNU.kestrel.lock" ] || fail "the first Kestrel holds no lock on TOP.MNU"
start b
e2e_wait b "TOP.MNU is open in another Kestrel (process $(e2e_pid a))"
e2e_keys b Down  # the key that takes the word away still moves the bar
e2e_wait_gone b "is open in another Kestrel"

# The first erases command 1 and saves (Alt-X writes the menu and ends).
erase a
e2e_keys a M-x
e2e_expect_exit a 0
first="$(md5sum <"$menus/TOP.MNU")"

# The second erases command 2; its save asks, and N keeps the first one's file.
erase b
e2e_keys b M-x
e2e_wait b "TOP.MNU changed on disk since it was read."
e2e_wait b "Overwrite ? (Y/N)"
e2e_keys b n
e2e_wait_gone b "Overwrite ? (Y/N)"
e2e_wait b "┌ Type ┬────── Data"
[ "$(md5sum <"$menus/TOP.MNU")" = "$first" ] || fail "N did not keep the file the first Kestrel wrote"

# Y overwrites, as asked.
e2e_keys b M-x
e2e_wait b "Overwrite ? (Y/N)"
e2e_keys b y
e2e_expect_exit b 0
[ "$(md5sum <"$menus/TOP.MNU")" = "$first" ] && fail "Y did not write the second Kestrel's menu"
[ -e "$menus/.TOP.MNU.kestrel.lock" ] && fail "the lock file stayed after both ended"
ls -a "$menus" | grep -q 'kestrel-' && fail "a temporary file stayed: $(ls -a "$menus")"
echo "two_editors: all passed"
