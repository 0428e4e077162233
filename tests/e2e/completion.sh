#!/usr/bin/env bash
# completion: the shell completion scripts of completions/ in a real bash
# and a real zsh, in tmux, on a copy of the demo: Tab completes the
# subcommands, their options and the values an option lists, the menus of
# the menu directory (also one given with --menus, or reached through a
# --drive given before), and files and directories where a path goes,
# also after the "=" of --drive C=DIR and --menus=DIR. Both scripts pass
# the shells' syntax checks.
#   completion.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: completion.sh KESTREL}")"
completions="$(cd "$here/../../completions" && pwd)"
command -v zsh >/dev/null || fail "zsh is not installed (tools/install-deps.sh installs it)"
bash -n "$completions/kestrel.bash" || fail "the bash script does not parse"
zsh -n "$completions/_kestrel" || fail "the zsh script does not parse"

drive="$E2E_TMP/c"
e2e_demo "$drive"
mkdir -p "$drive/OTHER" "$drive/KESTREL/SUB" "$E2E_TMP/bin" "$E2E_TMP/zsh"
cp "$drive/QBBS/MENUS/MAIN.MNU" "$drive/OTHER/ZED.MNU"
touch "$drive/KESTREL/top.toml"
ln -s "$kestrel" "$E2E_TMP/bin/kestrel"

# The line being edited after TYPED and a Tab (two Tabs list what there is).
completes() {
  local session="$1" typed="$2" expected="$3"
  e2e_keys "$session" C-u C-l
  e2e_type "$session" "$typed"
  e2e_keys "$session" Tab
  e2e_wait_last "$session" "\$ $expected"
}

check_shell() {
  local s="$1"
  completes "$s" "kestrel ch" "kestrel check"
  completes "$s" "kestrel check --fo" "kestrel check --format"
  completes "$s" "kestrel check --format=j" "kestrel check --format=json"
  # Menus where the line leads: drive C: is the demo (KESTREL.CTL names C:\QBBS).
  completes "$s" "kestrel --drive C=.. ma" "kestrel --drive C=.. main"
  completes "$s" "kestrel check --drive C=.. me" "kestrel check --drive C=.. message"
  completes "$s" "kestrel render --drive=C=.. MA" "kestrel render --drive=C=.. MAIN"
  completes "$s" "kestrel check --drive C=.. --menus ../OTHER z" "kestrel check --drive C=.. --menus ../OTHER zed"
  completes "$s" "kestrel import top.toml --drive C=.. f" "kestrel import top.toml --drive C=.. files"
  # Paths, also after an "=".
  completes "$s" "kestrel import t" "kestrel import top.toml"
  completes "$s" "kestrel demo ../Q" "kestrel demo ../QBBS/"
  completes "$s" "kestrel check --menus=../OT" "kestrel check --menus=../OTHER/"
  completes "$s" "kestrel --drive C=../Q" "kestrel --drive C=../QBBS/"
  completes "$s" "kestrel --drive C=" "kestrel --drive C=SUB/"
  completes "$s" "kestrel check --menus=" "kestrel check --menus=SUB/"
  e2e_keys "$s" C-u C-l
  e2e_type "$s" "kestrel check --format "
  e2e_keys "$s" Tab Tab
  e2e_wait_for "$s" -E '^json +text *$' 5 || fail "two Tabs did not list the formats"
}

e2e_start bash env -u KESTREL_DRIVES PATH="$E2E_TMP/bin:$PATH" HOME="$E2E_TMP" INPUTRC=/dev/null PS1='$ ' \
  bash --noprofile --norc -i
e2e_keys bash "cd '$drive/KESTREL' && source '$completions/kestrel.bash'" Enter
e2e_wait_last bash '$'
check_shell bash
e2e_stop

cat >"$E2E_TMP/zsh/.zshenv" <<'EOF'
unsetopt GLOBAL_RCS
EOF
cat >"$E2E_TMP/zsh/.zshrc" <<EOF
fpath=('$completions' \$fpath)
autoload -Uz compinit && compinit -u -D
PS1='\$ '
cd '$drive/KESTREL'
EOF
e2e_start zsh env -u KESTREL_DRIVES PATH="$E2E_TMP/bin:$PATH" HOME="$E2E_TMP" ZDOTDIR="$E2E_TMP/zsh" zsh -i
e2e_wait_last zsh '$'
check_shell zsh
echo "completion: bash and zsh complete subcommands, options, values, menus and paths"
