#!/usr/bin/env bash
# Runs two ferrow binaries on the same trees under one pinned clock and
# compares every file they leave, byte for byte: the sample BBS tree of
# `make demo` and the benchmark's tree of N tickets (default 2,000). A change
# meant to keep behaviour must leave no difference.
#
#   bench/same_outputs.sh OLD_BINARY NEW_BINARY [N]
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
n=${3:-2000}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bench_tree() {
  local root=$1
  mkdir -p "$root"/{FERROW,IN,QWK,FILES/UTIL,FILES/GAMES}
  printf 'BBSID=BENCH\r\nINBOUND=C:\\IN\r\nQWKDIR=C:\\QWK\\\r\nREPORT=TICKS.LOG\r\nBULL=NEWFILES.BBS\r\nPACKER=touch\r\n' \
    >"$root/FERROW/ferrow.cfg"
  printf 'Area 1=UTILS\r\nComment 1=Utilities\r\nPath 1=C:\\FILES\\UTIL\\\r\nFile Area 1=12\r\nArea 2=GAMES\r\nComment 2=Games\r\nPath 2=C:\\FILES\\GAMES\\\r\nFile Area 2=14\r\n' \
    >"$root/FERROW/ferrow.bbs"
  local i area file
  for ((i = 0; i < n; ++i)); do
    if ((i % 2)); then area=GAMES; else area=UTILS; fi
    printf -v file 'F%07d.ZIP' "$i"
    printf 'Area %s\r\nFile %s\r\nDesc Benchmark file %s\r\n' "$area" "$file" "$file" \
      >"$root/IN/$(printf 'T%07d.TIC' "$i")"
    printf x >"$root/IN/$file"
  done
}

run_on() {
  local binary=$1 root=$2 status=0
  (cd "$root/FERROW" &&
    FERROW_DRIVE_C="$root" NO_FAKE_STAT=1 faketime -f '2026-01-02 03:04:05' "$binary" \
      >"$root.stdout" 2>"$root.stderr") || status=$?
  echo "$status" >"$root.status"
}

for side in old new; do
  mkdir -p "$work/$side"
  cp -r "$here/sample/." "$work/$side/demo"
  bench_tree "$work/$side/bench"
done
for tree in demo bench; do
  run_on "$old" "$work/old/$tree"
  run_on "$new" "$work/new/$tree"
done
# The packet holds a zip archive's own times: compare its member instead.
for side in old new; do
  rep="$work/$side/demo/QWK/MYBBS.rep"
  if [ -f "$rep" ]; then
    unzip -p "$rep" >"$rep.member" && rm "$rep"
  fi
done
if diff -r "$work/old" "$work/new"; then
  echo "same outputs: demo tree and $n tickets"
else
  echo "outputs differ" >&2
  exit 1
fi
