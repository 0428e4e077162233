#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a short time, all at once.
#   tools/run-fuzz.sh BUILD-DIR [SECONDS]
# Each target starts from its seed corpus, tests/fuzz/corpus/TARGET/; the new
# inputs it finds go to BUILD-DIR/corpus/TARGET/, never into the tree. An
# input that crashes a target (or breaks one of its properties, or runs too
# long) is left in BUILD-DIR/crashes/TARGET/; the run then fails and says how
# to keep the input as a replay test for `make test`.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-20}

targets=()
for binary in "$build"/tests/fuzz/kestrel_fuzz_*; do
  [ -x "$binary" ] && targets+=("${binary##*/kestrel_fuzz_}")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/tests/fuzz" >&2
  exit 1
fi

# The longest input a target is given. libFuzzer's own choice (0: the
# longest seed, 4 KB at least) suits most; the TOML form is read up to the
# 1 MB that import takes, where a line of dotted keys goes tens of thousands
# of tables deep.
max_len() {
  case $1 in
    menutoml) echo $((1 << 20)) ;;
    *) echo 0 ;;
  esac
}

echo "Fuzzing ${targets[*]} for ${seconds} s each"
started="$build/fuzz-started"
touch "$started"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/crashes/$target"
  "$build/tests/fuzz/kestrel_fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len="$(max_len "$target")" \
    -artifact_prefix="$build/crashes/$target/" \
    "$build/corpus/$target" "$repo/tests/fuzz/corpus/$target" \
    >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build/fuzz-$target.log"
  if wait "${pids[$i]}"; then
    echo "fuzz.$target: passed ($(grep -o 'Done [0-9]* runs' "$log" | tail -n 1 | cut -d' ' -f2) runs)"
    continue
  fi
  failed=1
  echo "fuzz.$target: FAILED; the log is $log. What went wrong:"
  what='property failed|==[0-9]+==ERROR|runtime error:|libFuzzer: (timeout|out-of-memory)'
  if grep -qE "$what" "$log"; then
    grep -E -A 8 "$what" "$log" | head -n 24 | sed 's/^/  /'
  else
    tail -n 20 "$log" | sed 's/^/  /'
  fi
  while IFS= read -r input; do
    echo "  input: $input"
    echo "  keep it for make test: cp '$input' '$repo/tests/fuzz/crashes/$target/'"
  done < <(find "$build/crashes/$target" -type f -newer "$started")
done
echo "New inputs found are in $build/corpus/TARGET/."
exit $failed
