#!/usr/bin/env bash
# Removes what "cmake --install BUILD" puts in place, under $DESTDIR as that
# would: the files of the install rules (found by installing them into a
# scratch directory, so nothing is left out or guessed), then the project's
# own directories once empty. Directories shared with the system
# (bin, share/man/man1) stay.
#   DESTDIR=DIR uninstall.sh BUILD
set -euo pipefail
build="${1:?usage: uninstall.sh BUILD}"
destdir="${DESTDIR:-}"
# Relative to where we were called from, as cmake --install takes it.
[ -z "$destdir" ] || destdir="$(realpath -m -- "$destdir")"

stage="$(mktemp -d "${TMPDIR:-/tmp}/kestrel-uninstall.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" >/dev/null

cd "$stage"
while IFS= read -r -d '' path; do
  target="$destdir${path#.}"
  if [ -e "$target" ] || [ -L "$target" ]; then
    rm -f -- "$target"
    echo "-- Removed: $target"
  fi
done < <(find . \( -type f -o -type l \) -print0)
while IFS= read -r -d '' path; do
  case "/$path/" in
    */kestrel/*) rmdir -- "$destdir${path#.}" 2>/dev/null || true ;;
  esac
done < <(find . -depth -mindepth 1 -type d -print0)
