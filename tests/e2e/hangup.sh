#!/usr/bin/env bash
# hangup: what Kestrel does when it is ended from outside. A hang-up with
# unsaved changes leaves TOP.MNU.save beside the menu and says where; the
# next start tells of it; a lost terminal (the tmux session killed, as a
# dropped SSH connection) does the same; SIGQUIT gives the terminal back
# before it takes its course.
#   hangup.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: hangup.sh KESTREL}")"
drive="$E2E_TMP/c"
menus="$drive/QBBS/MENUS"
e2e_demo "$drive"
original="$(md5sum <"$menus/TOP.MNU")"

# ---- SIGHUP with an unsaved change -------------------------------------------
e2e_run_demo k "$drive" "$kestrel"
e2e_keys k Delete
e2e_wait k "Erase Command (Y/N)"
e2e_keys k y
e2e_wait_gone k "Erase Command (Y/N)"
pid="$(e2e_pid k)"
[ -n "$pid" ] || fail "no kestrel process found"
kill -HUP "$pid"
e2e_expect_exit k 129
e2e_wait k "TOP.MNU.save"
# (the line wraps at 80 columns: compare without blanks and line ends)
e2e_screen k | tr -d '\n ' | grep -qF "theunsavedchangestoTOP.MNUwerewrittento$menus/TOP.MNU.save." ||
  fail "the terminal does not say where the copy went"
[ -f "$menus/TOP.MNU.save" ] || fail "no TOP.MNU.save was written"
[ "$(md5sum <"$menus/TOP.MNU")" = "$original" ] || fail "TOP.MNU itself was changed"
cmp -s "$menus/TOP.MNU.save" "$menus/TOP.MNU" && fail "the copy does not hold the change"
[ $(($(stat -c %s "$menus/TOP.MNU.save") % 167)) = 0 ] || fail "the copy is not a menu file of whole records"
e2e_stop

# ---- the next start tells of it ---------------------------------------------
e2e_run_demo k "$drive" "$kestrel"
e2e_wait k "Unsaved changes of an earlier run were kept in TOP.MNU.save."
e2e_keys k Down
e2e_wait_gone k "Unsaved changes of an earlier run"
e2e_keys k M-q
e2e_expect_exit k 0
e2e_stop
rm -f "$menus/TOP.MNU.save"

# ---- the terminal goes away -------------------------------------------------
e2e_run_demo k "$drive" "$kestrel"
e2e_keys k Delete
e2e_wait k "Erase Command (Y/N)"
e2e_keys k y
e2e_wait_gone k "Erase Command (Y/N)"
pid="$(e2e_pid k)"
e2e_tmux kill-session -t k
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "kestrel is still running after its terminal went away"
[ -f "$menus/TOP.MNU.save" ] || fail "no TOP.MNU.save after the terminal went away"
e2e_stop
rm -f "$menus/TOP.MNU.save"

# ---- SIGQUIT ------------------------------------------------------------------
e2e_run_demo k "$drive" "$kestrel"
pid="$(e2e_pid k)"
kill -QUIT "$pid"
e2e_expect_exit k 131
[ -f "$menus/TOP.MNU.save" ] && fail "a copy was written although nothing was changed"
echo "hangup: all passed"
