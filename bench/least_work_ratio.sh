#!/usr/bin/env bash
# Times a whole run of ferrow against the least work a correct run must do
# (the shared baseline), interleaved on fresh trees, on disk (/tmp) and in
# memory (/dev/shm): plain tickets with the system calls per ticket of each,
# tickets with Size and Crc lines against the floor that also reads and
# checks every file, and the peak resident memory of each.
#
#   bench/least_work_ratio.sh [BINARY] [COUNT ...]
#
# FERROW_BENCH_DIRS names the directories to measure in instead (a tmpfs of
# its own for a million tickets: a tree of them takes two million inodes);
# FERROW_BENCH_PARTS picks among plain, crc and memory (all three).
# Needs python3, strace, a C compiler and zlib1g-dev; the measuring stick
# lives in ../shared/bench beside the repository (FERROW_SHARED overrides
# that).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/ferrow}
shift || true
counts=${*:-10000 100000}
shared=${FERROW_SHARED:-$here/../../shared}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
for n in $counts; do
  for base in ${FERROW_BENCH_DIRS:-/tmp /dev/shm}; do
    work=$(mktemp -d "$base/ferrow-ratio.XXXXXX")
    echo "== $n tickets in $base"
    for part in ${FERROW_BENCH_PARTS:-plain crc memory}; do
      echo "-- $part"
      case $part in
        plain)
          python3 "$shared/bench/ratio.py" --bin "$binary" --n "$n" \
            --reps 3 --work "$work" --syscalls ;;
        crc)
          python3 "$shared/bench/ratio.py" --bin "$binary" --n "$n" \
            --reps 3 --work "$work" --crc ;;
        memory)
          FERROW_SHARED=$shared python3 "$here/least_work_memory.py" \
            --bin "$binary" --n "$n" --reps 3 --work "$work" ;;
      esac
    done
    rm -rf "$work"
  done
done
