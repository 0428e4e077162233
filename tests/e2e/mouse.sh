#!/usr/bin/env bash
# mouse: the mouse through a real terminal. While Kestrel runs in tmux the
# pane reports that mouse mode is on (button events, SGR coordinates); SGR
# mouse bytes sent to the pane move the command list's bar, open the File
# menu and pick a menu in the file picker with a double click; the mode is
# off while the Os shell runs and on again after, and off once Kestrel
# ends. With --no-mouse (and with KESTREL_MOUSE=0) it is never on.
#   mouse.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: mouse.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"

# mouse_mode NAME: "any button sgr" as the pane's flags, 1 or 0 each.
mouse_mode() {
  e2e_tmux display-message -p -t "$1" '#{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag}'
}
expect_mouse() {
  local name="$1" want="$2" tries=100
  while [ "$tries" -gt 0 ]; do
    [ "$(mouse_mode "$name")" = "$want" ] && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "the pane's mouse flags are \"$(mouse_mode "$name")\", not \"$want\""
}
# sgr NAME BUTTON COL ROW FINAL: one SGR report, as bytes into the pane.
sgr() {
  local hex
  hex="$(printf '\033[<%s;%s;%s%s' "$2" "$3" "$4" "$5" | od -An -tx1)"
  # shellcheck disable=SC2086  # one argument per byte
  e2e_tmux send-keys -t "$1" -H $hex
}
click() { sgr "$1" 0 "$2" "$3" M && sgr "$1" 0 "$2" "$3" m; }
# The colours where TEXT begins on row ROW.
colours_at() { e2e_sgr_at "$(e2e_screen_sgr k | sed -n "$1p")" "$2"; }
bar="fg=33 bg=44 bold=0 blink=0 reverse=0"  # brown on blue: the cursor bar

# ---- on while Kestrel has the terminal ---------------------------------------
e2e_run_demo k "$drive" env -u COMSPEC SHELL=/bin/sh "$kestrel"
e2e_wait k "│  40  │ TOPSCR"
expect_mouse k "1 1 1"

# A click on row 4 moves the bar from command 1 to command 3.
third=MESSAGE
e2e_wait_row k 4 "│ $third "
[ "$(colours_at 2 TOPSCR)" = "$bar" ] || fail "the bar is not on command 1: $(colours_at 2 TOPSCR)"
click k 12 4
tries=100
until [ "$(colours_at 4 "$third")" = "$bar" ]; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || fail "a click on row 4 did not move the bar there: $(colours_at 4 "$third")"
  sleep 0.05
done
[ "$(colours_at 2 TOPSCR)" != "$bar" ] || fail "command 1 still has the bar"

# Escape: the main menu; a click on File opens it, one on Load runs it, a
# double click on MAIN picks it.
e2e_keys k Escape
e2e_wait k "║ File"
click k 5 3
e2e_wait k "│ Load"
click k 6 5
e2e_wait k "FILES          MAIN           MESSAGE        TOP"
click k 30 11
click k 30 11
e2e_wait k "Menu File Name     : MAIN.MNU"

# The Os shell has the terminal without the mouse; EXIT gives both back.
e2e_keys k f o
e2e_wait k 'Type `EXIT` to return to kestrel'
expect_mouse k "0 0 0"
e2e_type k "EXIT"
e2e_keys k Enter
e2e_wait k "Menu File Name     : MAIN.MNU"
expect_mouse k "1 1 1"

# ---- off when it ends ---------------------------------------------------------
e2e_keys k f q
e2e_expect_exit k 0
expect_mouse k "0 0 0"
e2e_stop

# ---- never on when asked not to ------------------------------------------------
for way in "--no-mouse" "KESTREL_MOUSE=0"; do
  if [ "$way" = "--no-mouse" ]; then
    e2e_run_demo k "$drive" "$kestrel" --no-mouse
  else
    e2e_run_demo k "$drive" env KESTREL_MOUSE=0 "$kestrel"
  fi
  expect_mouse k "0 0 0"
  e2e_keys k M-q
  e2e_expect_exit k 0
  e2e_stop
done
echo "mouse: all passed"
