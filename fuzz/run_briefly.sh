#!/bin/sh
# Runs a fuzz target for a few seconds from its seed corpus, as make test
# does: the inputs it finds go to a scratch corpus in the build directory and
# a crashing input beside it, never into the source tree. Fails when the
# target finds a fault.
#   run_briefly.sh TARGET SEEDS SCRATCH [SECONDS]
set -eu
target=$1
seeds=$2
scratch=$3
seconds=${4:-5}
mkdir -p "$scratch/corpus" "$scratch/artifacts"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$scratch/artifacts/" \
  "$scratch/corpus" "$seeds"
