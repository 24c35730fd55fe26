#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang 14 with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each of them.
#   fuzz/run.sh                   each target for a fixed 20000 executions, as many at a
#                                 time as there are processors (the step of ./test)
#   fuzz/run.sh --seconds 3600 [NAME…]  every target (or those named) for an hour, all at once
#   fuzz/run.sh --runs N [NAME…]  N executions of the targets named (default: all)
# Seeds (fuzz/corpus/NAME) and dictionaries (fuzz/dict/NAME.dict) are only read;
# new inputs go to build/fuzz/corpus/NAME, logs to build/fuzz/logs/NAME.log, and
# a finding to build/fuzz/findings/NAME/, which makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-runs=20000)
case "${1:-}" in
  --seconds) limit=(-max_total_time="$2"); shift 2 ;;
  --runs) limit=(-runs="$2"); shift 2 ;;
esac
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  names=(preference_file layout_loader rich_text card_identifier backend_reply remote_config server_body)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build/fuzz
run_one() {
  local name=$1 status=0
  mkdir -p "$out/corpus/$name" "$out/findings/$name" "$out/logs"
  "$out/fuzz/${name}_fuzzer" "${limit[@]}" -print_final_stats=1 \
    -dict="fuzz/dict/$name.dict" -artifact_prefix="$out/findings/$name/" \
    "$out/corpus/$name" "fuzz/corpus/$name" >"$out/logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$out/logs/$name.status"
}

# A timed run starts every target at once; a counted one as many at a time as
# there are processors (each target runs on one; its count is the same either way).
at_once=${#names[@]}
if [ "${limit[0]#-max_total_time}" = "${limit[0]}" ]; then at_once=$(nproc); fi
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
  run_one "$name" &
done
wait

failed=0
passed=0
for name in "${names[@]}"; do
  log="$out/logs/$name.log"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [ "$(cat "$out/logs/$name.status")" != 0 ] || [ -n "$(ls -A "$out/findings/$name")" ]; then
    echo "fuzz $name: FINDING after $runs executions (see $log and $out/findings/$name/)"
    failed=$((failed + 1))
  else
    echo "fuzz $name: $runs executions, no finding"
    passed=$((passed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
