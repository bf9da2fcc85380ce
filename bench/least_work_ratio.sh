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
# The measuring stick's packer is `true`, which makes no reply packet, so a
# run ends with status 3; the stick wants 0. A wrapper gives 0 for 3, at the
# cost of one shell per run.
wrapper=$(mktemp "${TMPDIR:-/tmp}/ferrow-ratio-bin.XXXXXX")
trap 'rm -f "$wrapper"' EXIT
printf '#!/bin/sh\n"%s" "$@"\nstatus=$?\n[ "$status" -eq 3 ] && exit 0\nexit "$status"\n' \
  "$binary" > "$wrapper"
chmod +x "$wrapper"
for n in $counts; do
  for base in /tmp /dev/shm; do
    work=$(mktemp -d "$base/ferrow-ratio.XXXXXX")
    echo "== $n tickets in $base"
    python3 "$shared/bench/ratio.py" --bin "$wrapper" --n "$n" --reps 3 \
      --work "$work" --syscalls
    rm -rf "$work"
  done
done
