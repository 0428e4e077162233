#!/usr/bin/env bash
# Opens Kestrel on the bundled demo installation: a scratch copy under build/,
# so that the repository stays clean.
set -euo pipefail
binary=${1:-build/kestrel}
exec "$binary"
