#!/usr/bin/env bash
# The long form of the fuzz targets: each target of a fuzz build runs from
# its seed corpus until it has made RUNS executions, all of them at once,
# each in a process of its own; then prints the executions, the seconds and
# the executions per second of each. Inputs are kept to 1 KiB, longer than
# any ticket or configuration file, so that the executions go to variety.
#   fuzz_long.sh FUZZ_BUILD [RUNS]
set -euo pipefail
build=$1
runs=${2:-10000000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work="$build/fuzz-long"
mkdir -p "$work"
pids=()
for target in "$build"/*_fuzzer; do
  name=$(basename "$target" _fuzzer)
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  "$target" -runs="$runs" -max_len=1024 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" \
    "$work/$name/corpus" "$source_dir/fuzz/corpus/$name" \
    >"$work/$name.log" 2>&1 &
  pids+=("$!")
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
printf '%-14s %12s %9s %12s\n' target executions seconds 'per second'
for log in "$work"/*.log; do
  name=$(basename "$log" .log)
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  seconds=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" |
    awk '{print $5}')
  printf '%-14s %12s %9s %12s\n' "$name" "${executed:-?}" "${seconds:-?}" \
    "$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
done
[ "$status" -eq 0 ] || echo "fuzz_long: a target found a fault; see $work" >&2
exit "$status"
