# bash completion for kestrel, installed as
# share/bash-completion/completions/kestrel. The program says what a word
# can become ("kestrel __complete WORDS...", the word under the cursor
# last): its subcommands, their options and the editor's, the values an
# option lists, the menus of the menu directory that KESTREL.CTL (and a
# --drive or --menus given before) lead to. Files and directories are
# listed here, when it asks for them.

_kestrel() {
  local line=${COMP_LINE:0:COMP_POINT}
  # The words as the program takes them, split at blanks only: bash's own
  # words part "--drive C=DIR" at the "=" too.
  local -a words
  read -ra words <<<"$line"
  [[ $line == *[[:blank:]] ]] && words+=("")
  ((${#words[@]} >= 2)) || return 0
  local typed=${words[-1]} answer
  answer=$("${words[0]/#\~/$HOME}" __complete "${words[@]:1}" 2>/dev/null) || return 0

  local kind prefix extension
  local -a offered=()
  {
    IFS= read -r kind
    IFS= read -r prefix
    IFS= read -r extension
    mapfile -t offered
  } <<<"$answer"

  local directories=0 path candidate
  if [[ $kind == files || $kind == directories ]]; then
    path=${typed#"$prefix"}
    offered=()
    while IFS= read -r candidate; do
      if [[ -d ${candidate/#\~/$HOME} ]]; then
        offered+=("$prefix$candidate/")
        directories=1
      elif [[ $kind == files && (-z $extension || ${candidate,,} == *"${extension,,}") ]]; then
        offered+=("$prefix$candidate")
      fi
    done < <(if [[ $kind == files ]]; then compgen -f -- "$path"; else compgen -d -- "$path"; fi)
  fi

  # bash replaces only what follows the last of its word breaks in our
  # word ("/srv" of "C=/srv", nothing of "C="): the rest of ours stays.
  local lead=${typed%"${typed##*[$COMP_WORDBREAKS]}"}
  COMPREPLY=()
  for candidate in "${offered[@]}"; do
    candidate=${candidate#"$lead"}
    printf -v candidate '%q' "$candidate"
    COMPREPLY+=("${candidate/#\\\~/\~}")
  done
  ((directories)) && compopt -o nospace 2>/dev/null
  return 0
}

complete -F _kestrel kestrel
