#!/usr/bin/env bash
# Times a whole run of ferrow against the least work a correct run must do
# (the shared baseline), interleaved on fresh trees, on disk (/tmp) and in
# memory (/dev/shm), and counts the system calls per ticket of each.
#
#   bench/least_work_ratio.sh [BINARY] [COUNT ...]
#
# Needs python3, strace and a C compiler; the measuring stick lives in
# ../shared/bench beside the repository (FERROW_SHARED overrides that).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/ferrow}
shift || true
counts=${*:-10000 100000}
shared=${FERROW_SHARED:-$here/../../shared}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
for n in $counts; do
  for base in /tmp /dev/shm; do
    work=$(mktemp -d "$base/ferrow-ratio.XXXXXX")
    echo "== $n tickets in $base"
    python3 "$shared/bench/ratio.py" --bin "$binary" --n "$n" --reps 3 \
      --work "$work" --syscalls
    rm -rf "$work"
  done
done
