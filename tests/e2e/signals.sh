#!/usr/bin/env bash
# signals: every signal that ends Kestrel by default gives the terminal back
# (its modes as before, the normal screen, the cursor shown), and those that
# end it without a core dump keep the unsaved changes first, as SIGTERM
# does; a file-size limit fails a save, which is told, instead of ending the
# program; a printing command that never ends holds nothing, and a printer
# that takes nothing does not keep an ending signal from being acted on.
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

ulimit -c 0  # no core files where a signal dumps one

# change NAME: erases the first command, so that the menu is unsaved.
change() {
  e2e_keys "$1" Delete
  e2e_wait "$1" "Erase Command (Y/N)"
  e2e_keys "$1" y
  e2e_wait_gone "$1" "Erase Command (Y/N)"
}

# expect_copy: the emergency copy holds the change; TOP.MNU is as it was.
expect_copy() {
  [ -f "$menus/TOP.MNU.save" ] || fail "no TOP.MNU.save was written ($1)"
  cmp -s "$menus/TOP.MNU.save" "$menus/TOP.MNU" && fail "the copy does not hold the change ($1)"
  [ "$(md5sum <"$menus/TOP.MNU")" = "$original" ] || fail "TOP.MNU itself was changed ($1)"
  rm -f "$menus/TOP.MNU.save"
}

# ---- signals nobody named: the terminal comes back ------------------------------
# SIGNAL, whether its default dumps core (the terminal given back from the
# handler, nothing kept) or not (the orderly end: the changes kept).
for entry in USR1:ends PWR:ends STKFLT:ends RTMIN+3:ends PIPE:ends TRAP:core; do
  sig="${entry%%:*}"
  number="$(kill -l "$sig")"
  e2e_run_demo k "$drive" "$kestrel"
  change k
  pid="$(e2e_pid k)"
  [ -n "$pid" ] || fail "no kestrel process found"
  kill -s "$sig" "$pid"
  e2e_expect_exit k $((128 + number))
  if [ "${entry#*:}" = ends ]; then
    e2e_screen k | tr -d '\n ' | grep -qF "kestrelwastoldtoend(SIG$sig)" || fail "SIG$sig is not named"
    expect_copy "SIG$sig"
  else
    [ -f "$menus/TOP.MNU.save" ] && fail "a copy was written for SIG$sig, which dumps core"
  fi
  e2e_stop
done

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

# ---- a printing command that never ends ----------------------------------------
pidfile="$E2E_TMP/printer.pid"
e2e_run_demo k "$drive" "$kestrel" --printer "|echo \$\$ > '$pidfile'; exec sleep 100000"
change k
e2e_keys k Escape
e2e_wait k "║ File     Commands"
e2e_keys k d m
e2e_wait k "Menu dump"               # the dump is over, the command goes on
e2e_keys k Escape                     # and the editor takes keys again
e2e_wait_gone k "Menu dump"
e2e_keys k f
e2e_wait k "Save"
printer="$(cat "$pidfile")"
kill -0 "$printer" || fail "the printing command is not running"
kill -TERM "$(e2e_pid k)"
e2e_expect_exit k 143
expect_copy "SIGTERM after a print"
kill "$printer"
e2e_stop

# ---- a printer that takes nothing: SIGTERM is acted on meanwhile -----------------
# A FIFO whose reader (this script) never reads, its pipe full: every write
# waits.
fifo="$E2E_TMP/lp0"
mkfifo "$fifo"
exec 3<>"$fifo"
timeout 1 cat /dev/zero >&3
e2e_run_demo k "$drive" "$kestrel" --printer "$fifo"
change k
e2e_keys k Escape
e2e_wait k "║ File     Commands"
e2e_keys k d m
sleep 1
kill -TERM "$(e2e_pid k)"
# (well before the printer's own ten seconds are up)
e2e_wait k "<- tty" 4
e2e_expect_exit k 143
expect_copy "SIGTERM while printing"
exec 3<&-
e2e_stop

echo "signals: all passed"
