#!/usr/bin/env bash
# editors_and_dumps: on the demo's top menu, F6 on the news bulletin hands
# the terminal to the command interpreter (a stand-in that shows the line
# it was given and waits for Enter) in the text directory, with the file
# name as one quoted word, and the command list comes back as it was;
# Alt-F10 shows the quick reference and a key takes it away; the menu dump
# goes to the printer file with LF line ends and ends with a form feed.
#   editors_and_dumps.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: editors_and_dumps.sh KESTREL}")"
drive="$E2E_TMP/c"
e2e_demo "$drive"
record="$E2E_TMP/record"
interpreter="$E2E_TMP/interpreter"
cat >"$interpreter" <<SCRIPT
#!/bin/sh
# Runs nothing: says what it was given ("-c" and the line) and waits.
{ pwd -P; printf '%s\n' "\$@"; } >'$record'
printf 'STAND-IN RAN: %s\n' "\$2"
read answer
SCRIPT
chmod +x "$interpreter"
listing="$E2E_TMP/listing.txt"

e2e_run k "$drive/KESTREL" env COMSPEC="$interpreter" "$kestrel" --drive "C=$drive" --printer "$listing"
e2e_wait k "Hit any key to continue..."
e2e_keys k x
e2e_wait k "Alt-F10 Help"
e2e_keys k Down Down Down Down        # Display .ASC/.ANS File, NEWS
e2e_wait k "│   5  │ NEWS"
before="$(e2e_screen k)"
e2e_keys k F6
e2e_wait k "║ nano NEWS.ANS"
e2e_keys k Enter
e2e_wait k "STAND-IN RAN: nano 'NEWS.ANS'"
e2e_keys k Enter
e2e_wait_gone k "STAND-IN RAN"
e2e_wait k "│   5  │ NEWS"
[ "$(e2e_screen k)" = "$before" ] || fail "the command list did not come back as it was"
printf '%s\n' "$(realpath "$drive/QBBS/TEXT")" -c "nano 'NEWS.ANS'" >"$E2E_TMP/expected"
cmp -s "$E2E_TMP/expected" "$record" || fail "the interpreter got: $(cat "$record")"

e2e_keys k C-F10
e2e_wait k "KESTREL v1.0 - Quick reference Command Guide - Command editing"
e2e_wait k "Press any key to return to Kestrel"
e2e_keys k x
e2e_wait_gone k "Quick reference"
[ "$(e2e_screen k)" = "$before" ] || fail "the help did not give the command list back"

e2e_keys k Escape
e2e_wait k "║ File     Commands"
e2e_keys k d m
for _ in $(seq 50); do
  [ -s "$listing" ] && [ "$(tail -c 2 "$listing" | od -An -c | tr -d ' ')" = '\f\n' ] && break
  sleep 0.1
done
head -c 40 "$listing" | grep -q "Menu File Name : TOP.MNU" || fail "no menu dump in the listing"
[ "$(tail -c 2 "$listing" | od -An -c | tr -d ' ')" = '\f\n' ] || fail "the listing does not end with a form feed"
grep -q $'\r' "$listing" && fail "a listing in a file has CR LF line ends"
e2e_keys k Escape                     # (alone: Escape and a key at once are Alt)
e2e_wait_gone k "Menu dump"
e2e_keys k f q
e2e_expect_exit k 0
echo "editors_and_dumps: all passed"
