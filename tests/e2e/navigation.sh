#!/usr/bin/env bash
# navigation: on the demo, a hot key walks from TOP.MNU down into the
# message menu and F2 comes back; File, Load lists the menus in the picker
# and loads MAIN.MNU; the Os shell starts bash, whose own start-up file
# still runs, and EXIT leaves it; File, Quit ends Kestrel.
#   navigation.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: navigation.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"
home="$E2E_TMP/home"
mkdir -p "$home"
echo "PS1='own-prompt\$ '" >"$home/.bashrc"

e2e_run k "$drive/KESTREL" env -u COMSPEC SHELL=/bin/bash HOME="$home" "$kestrel" --drive "C=$drive"
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k " TOP.MNU "
e2e_wait k "│   1  │ MAIN             │  M  │"

# e: Gosub MESSAGE by its hot key; F2: back to the top.
e2e_type k "e"
e2e_wait k " MESSAGE.MNU "
e2e_wait k "│  23  │ 1                │  R  │"
e2e_keys k F2
e2e_wait k " TOP.MNU "
e2e_wait k "│   1  │ MAIN             │  M  │"

# File, Load: the four menus of the demo, the first highlighted; MAIN.
e2e_keys k Escape
e2e_wait k "║ File"
e2e_keys k f l
e2e_wait k "FILES          MAIN           MESSAGE        TOP"
e2e_screen k | grep -qF "*.MNU " || fail "the picker's title names no pattern"
e2e_keys k Right Enter
e2e_wait k "Menu File Name     : MAIN.MNU"
e2e_wait k "│  T  │     0 │ --------"   # TIME STATISTICS, under the menu

# The Os shell: the word on EXIT, the operator's own prompt, and EXIT.
e2e_keys k f o
e2e_wait k 'Type `EXIT` to return to kestrel'
e2e_wait k "own-prompt\$"
e2e_type k "EXIT"
e2e_keys k Enter
e2e_wait k "Menu File Name     : MAIN.MNU"
e2e_wait_gone k "own-prompt"

e2e_keys k f q
e2e_expect_exit k 0
echo "navigation: all passed"
