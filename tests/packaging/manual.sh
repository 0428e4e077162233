#!/usr/bin/env bash
# manual: the built manual page kestrel(1) passes mandoc's lint and man's
# own warnings, has its sections, and names what the program's tables hold
# (kestrel_manual_terms prints them): every option of --help in OPTIONS, and
# no option there that the editor lacks; every subcommand with each of its
# options in SUBCOMMANDS; every key alternative, the note on Alt keys and
# the keys beyond the PC program's and what the mouse does in KEYS.
# ENVIRONMENT names every variable the sources look up.
#   manual.sh KESTREL_MANUAL_TERMS PAGE SOURCE_DIR
set -u
# shellcheck source=tests/packaging/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
terms_tool="${1:?usage: manual.sh KESTREL_MANUAL_TERMS PAGE SOURCE_DIR}"
page="${2:?}"
source_dir="${3:?}"
command -v mandoc >/dev/null || fail "mandoc is not installed (tools/install-deps.sh installs it)"
command -v man >/dev/null || fail "man is not installed"

lint="$(mandoc -T lint "$page" 2>&1)"
status=$?
[ "$status" = 0 ] && [ -z "$lint" ] || fail "mandoc -T lint (status $status): $lint"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man --warnings: $warnings"
LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | grep -q '^KESTREL(1)' || fail "man -l shows no KESTREL(1)"

# The page as text, one line per paragraph where it can.
text="$(mandoc -T ascii -O width=400 "$page" | col -bx)"
section() { printf '%s\n' "$text" | awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on'; }
flat() { tr -s ' \n' '  '; }
# Whether SECTION_TEXT has an item whose tag is TAG, or begins with TAG and a blank.
has_tag() {
  awk -v tag="$2" 'substr($0, 1, 7) == "       " {
      s = substr($0, 8); if (s == tag || index(s, tag "  ") == 1 || index(s, tag " ") == 1) found = 1 }
    END { exit !found }' <<<"$1"
}

for name in NAME SYNOPSIS DESCRIPTION OPTIONS SUBCOMMANDS KEYS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
  printf '%s\n' "$text" | grep -qx "$name" || fail "no section $name"
done

terms="$("$terms_tool")" || fail "kestrel_manual_terms failed"
options="$(section OPTIONS)"
subcommands="$(section SUBCOMMANDS)"
keys="$(section KEYS | flat)"
known_options=("--")
while IFS=$'\t' read -r -a fields; do
  case "${fields[0]}" in
    option)
      known_options+=("${fields[1]}")
      has_tag "$options" "${fields[1]}" || fail "OPTIONS does not list ${fields[1]}"
      ;;
    subcommand)
      name="${fields[1]}"
      has_tag "$subcommands" "$name" || fail "SUBCOMMANDS does not list $name"
      # The subcommand's item: its tag line to the next tag line.
      item="$(awk -v name="$name" 'substr($0, 1, 7) == "       " && substr($0, 8, 1) != " " {
          on = (substr($0, 8) == name || index(substr($0, 8), name " ") == 1) } on' <<<"$subcommands")"
      for option in "${fields[@]:2}"; do
        has_tag "$subcommands" "$option" || grep -qF -- "$option" <<<"$item" ||
          fail "SUBCOMMANDS does not give $name its $option"
      done
      ;;
    keys)
      grep -qF -- "${fields[1]} ${fields[2]}" <<<"$keys" ||
        fail "KEYS does not say that ${fields[2]} stand in for ${fields[1]}"
      ;;
    note)
      grep -qF -- "${fields[1]}" <<<"$keys" || fail "KEYS does not say: ${fields[1]}"
      ;;
    added)
      has_tag "$(section KEYS)" "${fields[1]}" || fail "KEYS has no item for ${fields[1]}"
      ;;
    mouse)
      has_tag "$(section KEYS)" "${fields[1]}" || fail "KEYS does not say what the mouse does ${fields[1]}"
      grep -qF -- "${fields[2]}" <<<"$keys" || fail "KEYS does not say: ${fields[2]}"
      ;;
    *) fail "kestrel_manual_terms printed an unknown line: ${fields[*]}" ;;
  esac
done <<<"$terms"

# Nothing in OPTIONS that the editor does not take.
while IFS= read -r tag; do
  printf '%s\n' "${known_options[@]}" | grep -qxF -- "$tag" || fail "OPTIONS lists $tag, which kestrel does not take"
done < <(awk 'substr($0, 1, 7) == "       " && substr($0, 8, 1) == "-" { s = substr($0, 8); sub(/  .*/, "", s); print s }' <<<"$options")

environment="$(section ENVIRONMENT)"
looked_up="$(grep -rhoE '(getenv|environment)\("[A-Z_]+"\)|\{"COMSPEC", "SHELL"\}' "$source_dir/src" |
  grep -oE '[A-Z_]{3,}' | sort -u)"
for variable in KESTREL_DRIVES KESTREL_PRINTER COMSPEC SHELL NO_COLOR TERM ESCDELAY $looked_up; do
  grep -qE "^       ($variable|.*, $variable|$variable,)" <<<"$environment" || fail "ENVIRONMENT does not name $variable"
done
files="$(section FILES)"
for file in KESTREL.CTL CONFIG.BBS LIMITS.CTL '*.MNU' NAME.MNU.save; do
  has_tag "$files" "$file" || fail "FILES does not name $file"
done
exit_status="$(section "EXIT STATUS" | flat)"
for status in 0 1 2 128+N; do
  grep -qF " $status " <<<"$exit_status" || fail "EXIT STATUS does not give $status"
done
examples="$(section EXAMPLES)"
grep -qE 'kestrel --drive C=' <<<"$examples" || fail "EXAMPLES maps no drive"
grep -qE '^ +[0-9*]+ [0-9*]+ .*kestrel check' <<<"$examples" || fail "EXAMPLES has no cron job of kestrel check"
echo "manual: clean, and names every option, subcommand and key alternative"
