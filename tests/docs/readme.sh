#!/usr/bin/env bash
# readme: every shell example of the README ("    $ COMMAND" in an indented
# block) runs as written, in order, in one shell, in a scratch directory
# holding a copy of the source tree's demo; what the README shows after a
# command (up to the next command or the end of the block) must be what it
# prints, line for line ("..." skips lines). A command shown without output
# must succeed. `lp` is a stand-in that keeps what it is given; HOME is a
# scratch directory, which the README shows as /home/you.
#   readme.sh KESTREL SOURCE_DIR
set -u
kestrel="$(realpath "${1:?usage: readme.sh KESTREL SOURCE_DIR}")"
source_dir="$(realpath "${2:?usage: readme.sh KESTREL SOURCE_DIR}")"
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrel-readme.XXXXXX")"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/tree" "$work/home"
ln -s "$kestrel" "$work/bin/kestrel"
printf '#!/bin/sh\ncat >>"%s/printed"\n' "$work" >"$work/bin/lp"
chmod +x "$work/bin/lp"
cp -R "$source_dir/demo" "$work/tree/demo"

# The examples as a script: each command followed by a marker line, so that
# the output of each can be told apart.
awk -v script="$work/script.sh" -v expected="$work/expected" '
  function flush() { if (n > 0) { close(out) } }
  /^    \$ / {
    flush(); n++; blanks = 0; out = sprintf("%s.%03d", expected, n)
    printf "" > out
    cmd = substr($0, 7)
    printf "%s\n", cmd > (expected ".cmd." sprintf("%03d", n))
    printf "( %s ) >%s/actual.%03d 2>&1; echo $? >%s/status.%03d\n", cmd, dir, n, dir, n >> script
    printf "cd \"$(cat %s/cwd 2>/dev/null || pwd)\" 2>/dev/null\n", dir >> script
    inblock = 1; next
  }
  /^    / && inblock { for (; blanks > 0; blanks--) print "" >> out; print substr($0, 5) >> out; next }
  /^$/ && inblock { blanks++; next }
  { inblock = 0; blanks = 0 }
' dir="$work" "$source_dir/README.md"
count="$(ls "$work" | grep -c '^expected\.[0-9]*$')"
[ "$count" -gt 0 ] || { echo "FAIL: the README has no examples"; exit 1; }

# A `cd` in an example carries over to the next ones, as in a terminal: each
# command runs in a subshell that notes where it ended.
sed -i 's|^( \(.*\) ) >\(.*\)$|( \1; pwd >'"$work"'/cwd ) >\2|' "$work/script.sh"
(cd "$work/tree" && HOME="$work/home" PATH="$work/bin:$PATH" LANG=C.UTF-8 bash "$work/script.sh")
sed -i "s|$work/home|/home/you|g" "$work"/actual.*

failed=0
for expected in "$work"/expected.[0-9]*; do
  n="${expected##*.}"
  command="$(cat "$work/expected.cmd.$n")"
  actual="$work/actual.$n"
  status="$(cat "$work/status.$n")"
  if [ ! -s "$expected" ]; then
    if [ "$status" != 0 ]; then
      echo "FAIL: \$ $command"
      echo "  ended with status $status:"
      sed 's/^/  | /' "$actual"
      failed=1
    fi
    continue
  fi
  # Line for line, "..." skipping any number of lines.
  if ! awk -v want="$expected" '
      BEGIN { while ((getline line < want) > 0) w[nw++] = line }
      { got[ng++] = $0 }
      END {
        i = 0; j = 0
        while (i < nw) {
          if (w[i] == "...") { i++; if (i == nw) exit 0; while (j < ng && got[j] != w[i]) j++; if (j == ng) exit 1; continue }
          if (j >= ng || got[j] != w[i]) exit 1
          i++; j++
        }
        exit (j == ng) ? 0 : 1
      }' "$actual"; then
    echo "FAIL: \$ $command"
    echo "  the README shows:"
    sed 's/^/  | /' "$expected"
    echo "  it printed (status $status):"
    sed 's/^/  | /' "$actual"
    failed=1
  fi
done
[ -s "$work/printed" ] || { echo "FAIL: the dump example printed nothing"; failed=1; }
[ "$failed" = 0 ] && echo "readme: all $count examples ran as written"
exit "$failed"
