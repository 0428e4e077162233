#!/usr/bin/env bash
# deep_directory: started in a directory whose path is longer than the
# system can name (PATH_MAX), Kestrel says so and ends with status 2 before
# it touches any file: it never falls back to another directory (it once
# wrote /KESTREL.CTL).
#   deep_directory.sh KESTREL
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

kestrel="$(realpath "${1:?usage: deep_directory.sh KESTREL}")"
cd "$E2E_TMP" || fail "no scratch directory"
level="$(printf 'd%.0s' $(seq 1 200))"
for _ in $(seq 1 25); do  # 25 levels of 201 bytes: past PATH_MAX (4096)
  mkdir "$level" && cd "$level" || fail "cannot build the deep directory"
done
before="$(ls -A /)"
out="$("$kestrel" </dev/null 2>&1)"
status=$?
[ "$status" = 2 ] || fail "exit status $status, not 2 (output: $out)"
case "$out" in
  *"cannot tell which directory this is"*) ;;
  *) fail "the message does not say why: $out" ;;
esac
[ "$(ls -A /)" = "$before" ] || fail "something was written into /"
ls -A | grep -q . && fail "something was written into the deep directory"
echo "deep_directory: all passed"
