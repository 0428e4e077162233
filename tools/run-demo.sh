#!/usr/bin/env bash
# Opens Kestrel on the bundled demo installation. Kestrel works on a scratch
# copy, build/demo-run/, made afresh each time, so that the repository stays
# clean. The copy is drive C: of the BBS machine.
#   tools/run-demo.sh [KESTREL-BINARY [ARGUMENTS...]]
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-build/kestrel}
if [ $# -gt 0 ]; then shift; fi
# The binary is named from where we were started; we change directory below.
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

run="$repo/build/demo-run"
rm -rf -- "$run"
mkdir -p "$repo/build"
cp -R -- "$repo/demo" "$run"

# Kestrel starts in its own directory, where its setup file KESTREL.CTL
# names the QuickBBS directory C:\QBBS\.
cd "$run/KESTREL"
exec "$binary" --drive "C=$run" "$@"
