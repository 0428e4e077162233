# shellcheck shell=bash
# lib.sh: what the packaging tests share, sourced by each script.
#   fail MESSAGE   report and exit 1
#   $tmp           a scratch directory of the script's own, removed at exit
set -u

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

tmp="$(mktemp -d "${TMPDIR:-/tmp}/kestrel-packaging.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
