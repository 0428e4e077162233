# shellcheck shell=bash
# lib.sh: helpers for the end-to-end tests, sourced by each script. A test
# runs its program detached in a private tmux server at exactly 80x25 and
# reads the pane back with capture-pane; every wait polls with a timeout.
#
#   e2e_start NAME COMMAND...   start COMMAND in session NAME (80x25)
#   e2e_keys NAME KEY...        send tmux key names (Up, M-x, Escape, C-c)
#   e2e_type NAME TEXT          send TEXT literally (é arrives as é)
#   e2e_screen NAME             the pane as text
#   e2e_screen_sgr NAME         the pane with colours as SGR escape sequences
#   e2e_wait NAME TEXT [SECS]   wait until TEXT is on the pane (fails otherwise)
#   e2e_wait_line NAME LINE [SECS]  wait until a whole pane line is LINE
#   e2e_wait_gone NAME TEXT [SECS]
#   e2e_wait_row NAME ROW TEXT  wait until row ROW (1-based) of the pane holds TEXT
#   e2e_wait_last NAME LINE [SECS]  wait until the last line that is not
#                               blank is LINE (trailing blanks dropped): what
#                               was written last, on a screen that scrolls
#   e2e_sgr_at LINE TEXT        the colours in force where TEXT begins in LINE
#   e2e_resize NAME COLS ROWS
#   e2e_run NAME DIR COMMAND... run COMMAND in DIR in session NAME; when it
#                               ends the pane shows "exit STATUS" and the tty
#   e2e_run_demo NAME DRIVE COMMAND...  e2e_run of COMMAND (Kestrel and its
#                               options) on the demo copy at DRIVE (e2e_demo),
#                               as drive C:, past the title to the command
#                               list of TOP.MNU
#   e2e_pid NAME                the process of the program e2e_run started
#   e2e_expect_exit NAME STATUS wait for that end; fails unless the status is
#                               STATUS and the terminal was left sane: its
#                               modes as before (stty -g), the normal screen,
#                               the cursor shown
#   e2e_wait_cursor NAME COL ROW  wait until the cursor stands there (1-based):
#                               the program is waiting in that field
#   e2e_demo DIR                a copy of the bundled demo installation in DIR,
#                               to be drive C: (start Kestrel in DIR/KESTREL)
#   e2e_stop                    kill the tmux server (also done on exit)
#   fail MESSAGE                report, show the pane, exit 1
#
# E2E_TERM (default screen-256color) is TERM inside tmux; set it before
# e2e_start, and e2e_stop between servers of different TERMs.

set -u

E2E_SOCKET="kestrel-$$"
E2E_TERM="${E2E_TERM:-screen-256color}"
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/kestrel-e2e.XXXXXX")"
E2E_LAST_SESSION=""
E2E_SERVER_UP=0

unset TMUX TMUX_PANE

e2e_tmux() {
  LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" "$@"
}

e2e_stop() {
  if [ "$E2E_SERVER_UP" = 1 ]; then
    e2e_tmux kill-server >/dev/null 2>&1 || true
    E2E_SERVER_UP=0
  fi
}

e2e_cleanup() {
  e2e_stop
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_LAST_SESSION" ] && [ "$E2E_SERVER_UP" = 1 ]; then
    echo "---- the pane ($E2E_LAST_SESSION, TERM=$E2E_TERM) ----" >&2
    e2e_screen "$E2E_LAST_SESSION" >&2 || true
    echo "----" >&2
  fi
  exit 1
}

e2e_start() {
  local name="$1"
  shift
  if [ "$E2E_SERVER_UP" = 0 ]; then
    cat >"$E2E_TMP/tmux.conf" <<EOF
set -g status off
set -sg escape-time 0
set -g default-terminal "$E2E_TERM"
set -g remain-on-exit off
EOF
  fi
  command -v tmux >/dev/null || fail "tmux is not installed"
  env -u NO_COLOR LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" \
    new-session -d -s "$name" -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 "$@" ||
    fail "tmux could not start session $name"
  E2E_SERVER_UP=1
  E2E_LAST_SESSION="$name"
  local size
  size="$(e2e_tmux display-message -p -t "$name" '#{pane_width}x#{pane_height}')"
  [ "$size" = "80x25" ] || fail "the pane is $size, not 80x25"
}

e2e_keys() {
  local name="$1"
  shift
  e2e_tmux send-keys -t "$name" "$@"
}

e2e_type() {
  e2e_tmux send-keys -t "$1" -l -- "$2"
}

e2e_screen() {
  e2e_tmux capture-pane -p -t "$1"
}

e2e_screen_sgr() {
  e2e_tmux capture-pane -p -e -t "$1"
}

# Polls the screen until grep (with the given options) finds the text.
e2e_wait_for() {
  local name="$1" options="$2" text="$3" seconds="$4"
  local tries=$((seconds * 20))
  while [ "$tries" -gt 0 ]; do
    if e2e_screen "$name" 2>/dev/null | grep -q "$options" -- "$text"; then
      return 0
    fi
    sleep 0.05
    tries=$((tries - 1))
  done
  return 1
}

e2e_wait() {
  e2e_wait_for "$1" -F "$2" "${3:-5}" || fail "\"$2\" did not appear within ${3:-5}s"
}

e2e_wait_line() {
  e2e_wait_for "$1" -xF "$2" "${3:-5}" || fail "no line \"$2\" within ${3:-5}s"
}

# Prints "fg=N bg=N bold=0|1 blink=0|1 reverse=0|1" for the SGR state in
# force where TEXT first begins in LINE (a line of e2e_screen_sgr), with fg
# and bg as SGR numbers (39/49 the defaults, 90-97 bright); "missing" if
# TEXT is not in LINE.
e2e_sgr_at() {
  local line="$1" text="$2"
  local prefix="${line%%"$text"*}"
  if [ "$prefix" = "$line" ]; then
    echo missing
    return
  fi
  local fg=39 bg=49 bold=0 blink=0 reverse=0 esc=$'\e'
  local re="${esc}\\[([0-9;]*)m" rest="$prefix" i p
  local -a params
  while [[ "$rest" =~ $re ]]; do
    IFS=';' read -ra params <<<"${BASH_REMATCH[1]}"
    [ "${#params[@]}" -gt 0 ] || params=(0)
    for ((i = 0; i < ${#params[@]}; i++)); do
      p="${params[i]}"
      case "$p" in
        "" | 0) fg=39 bg=49 bold=0 blink=0 reverse=0 ;;
        1) bold=1 ;;
        5) blink=1 ;;
        7) reverse=1 ;;
        22) bold=0 ;;
        25) blink=0 ;;
        27) reverse=0 ;;
        38) fg="38;${params[i + 2]:-}"; i=$((i + 2)) ;;
        48) bg="48;${params[i + 2]:-}"; i=$((i + 2)) ;;
        3[0-79] | 9[0-7]) fg="$p" ;;
        4[0-79] | 10[0-7]) bg="$p" ;;
      esac
    done
    rest="${rest#*"${BASH_REMATCH[0]}"}"
  done
  echo "fg=$fg bg=$bg bold=$bold blink=$blink reverse=$reverse"
}

e2e_wait_gone() {
  local name="$1" text="$2" seconds="${3:-5}"
  local tries=$((seconds * 20))
  while [ "$tries" -gt 0 ]; do
    if ! e2e_screen "$name" 2>/dev/null | grep -qF -- "$text"; then
      return 0
    fi
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "\"$text\" was still there after ${seconds}s"
}

e2e_wait_row() {
  local name="$1" row="$2" text="$3" tries=100
  while [ "$tries" -gt 0 ]; do
    e2e_screen "$name" 2>/dev/null | sed -n "${row}p" | grep -qF -- "$text" && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "row $row does not hold \"$text\""
}

e2e_last_line() {
  e2e_screen "$1" 2>/dev/null | sed 's/ *$//' | grep -v '^$' | tail -n 1
}

e2e_wait_last() {
  local name="$1" line="$2" seconds="${3:-5}"
  local tries=$((seconds * 20))
  while [ "$tries" -gt 0 ]; do
    [ "$(e2e_last_line "$name")" = "$line" ] && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "the last line is \"$(e2e_last_line "$name")\", not \"$line\", after ${seconds}s"
}

e2e_resize() {
  e2e_tmux resize-window -t "$1" -x "$2" -y "$3"
}

e2e_run() {
  local name="$1" dir="$2"
  shift 2
  local runner="$E2E_TMP/run-$name.sh"
  {
    printf 'cd %q || exit 1\n' "$dir"
    echo 'modes="$(stty -g)"'
    printf '%q ' "$@"
    printf '\n'
    echo 'echo "exit $?"'
    echo '[ "$(stty -g)" = "$modes" ] && echo "modes as before" || echo "modes changed"'
    echo "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '"
    echo 'echo "<- tty"'
    echo 'sleep 60'
  } >"$runner"
  e2e_start "$name" sh "$runner"
}

e2e_run_demo() {
  local name="$1" drive="$2"
  shift 2
  e2e_run "$name" "$drive/KESTREL" "$@" --drive "C=$drive"
  e2e_wait "$name" "Hit any key to continue..."
  e2e_keys "$name" x
  e2e_wait "$name" "┌ Type ┬────── Data"
}

e2e_pid() {
  local shell_pid
  shell_pid="$(e2e_tmux display-message -p -t "$1" '#{pane_pid}')"
  pgrep -P "$shell_pid" | head -n 1
}

e2e_expect_exit() {
  local name="$1" status="$2"
  e2e_wait "$name" "<- tty" 10
  e2e_screen "$name" | grep -qxF "exit $status" ||
    fail "the program did not end with status $status"
  e2e_screen "$name" | grep -qF "icanon echo <- tty" ||
    fail "the terminal was not restored: $(e2e_screen "$name" | grep -F '<- tty')"
  e2e_screen "$name" | grep -qxF "modes as before" || fail "the terminal's modes are not as they were"
  [ "$(e2e_tmux display-message -p -t "$name" '#{alternate_on} #{cursor_flag}')" = "0 1" ] ||
    fail "the terminal was left on the alternate screen or without its cursor"
}

e2e_wait_cursor() {
  local name="$1" want="$2,$3" seconds="${4:-5}"
  local tries=$((seconds * 20)) at=""
  while [ "$tries" -gt 0 ]; do
    at="$(e2e_tmux display-message -p -t "$name" '#{cursor_x},#{cursor_y}' 2>/dev/null)"
    at="$(( ${at%,*} + 1 )),$(( ${at#*,} + 1 ))"
    [ "$at" = "$want" ] && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  fail "the cursor is at $at, not $want, after ${seconds}s"
}

e2e_demo() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  mkdir -p "$1"
  cp -R "$here/../../demo/." "$1/"
}
