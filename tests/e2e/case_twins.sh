#!/usr/bin/env bash
# case_twins: on the demo with DUP.MNU and dup.mnu, and with sub/ and SUB/
# each holding an INNER.MNU, the picker lists both of each pair and every
# entry opens its own file: dup loads dup.mnu (a copy of MAIN), and INNER
# picked in sub/ (MAIN again, where SUB/ holds a copy of TOP) is shown as
# C:\QBBS\MENUS\sub\INNER.MNU; a Gosub from there and F2 come back to it.
#   case_twins.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: case_twins.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"
menus="$drive/QBBS/MENUS"
cp "$menus/MAIN.MNU" "$menus/dup.mnu"
cp "$menus/FILES.MNU" "$menus/DUP.MNU"
mkdir "$menus/sub" "$menus/SUB"
cp "$menus/MAIN.MNU" "$menus/sub/INNER.MNU"
cp "$menus/TOP.MNU" "$menus/SUB/INNER.MNU"

e2e_run_demo k "$drive" "$kestrel"

# File, Load: both of each pair, in the order of their bytes; the fifth
# file is dup, whose whole name stands in the bottom line of the frame.
e2e_keys k Escape
e2e_wait k "║ File"
e2e_keys k f l
e2e_wait k "DUP            FILES          MAIN           MESSAGE"
e2e_wait k "TOP            dup            ../            SUB/"
e2e_wait k "│ sub/ "
e2e_wait k "└─ DUP.MNU ─"
e2e_keys k Right Right Right Right Right
e2e_wait k "└─ dup.mnu ─"
e2e_keys k Enter
e2e_wait k "Menu File Name     : dup.mnu"
e2e_wait k "│  T  │     0 │ --------"   # TIME STATISTICS: MAIN's, not FILES'

# Into sub/, not SUB/: its INNER is MAIN's copy, named in its DOS form.
e2e_keys k f l
e2e_wait k "└─ DUP.MNU ─"
e2e_keys k End Enter
e2e_wait k " C:\\QBBS\\MENUS\\sub\\*.MNU "
e2e_keys k Enter
e2e_wait k "Menu File Name     : INNER.MNU"
e2e_keys k Escape   # the File menu closes; the bar's Escape opens the list
e2e_wait_gone k "View text"
e2e_keys k Escape
e2e_wait k " C:\\QBBS\\MENUS\\sub\\INNER.MNU "
e2e_wait k "│ MESSAGE          │  M  │"

# m: Gosub MESSAGE; F2: back to the same INNER.MNU, not SUB's.
e2e_type k "m"
e2e_wait k " MESSAGE.MNU "
e2e_keys k F2
e2e_wait k " C:\\QBBS\\MENUS\\sub\\INNER.MNU "
e2e_wait k "│ MESSAGE          │  M  │"
e2e_screen k | grep -qF "│ TOPSCR" && fail "F2 came back to SUB/INNER.MNU"

e2e_keys k Escape
e2e_wait k "║ File"
e2e_keys k f q
e2e_expect_exit k 0
echo "case_twins: all passed"
