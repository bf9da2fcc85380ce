#!/usr/bin/env bash
# Runs ferrow on a copy of the sample BBS tree and lists what it left behind.
set -euo pipefail
binary=$1
demo=$2
rm -rf "$demo"
mkdir -p "$demo"
cp -r "$(dirname "$0")/../sample/." "$demo/"
cd "$demo/FERROW"
status=0
FERROW_DRIVE_C="$demo" "$binary" || status=$?
echo "ferrow exit status: $status"
echo
echo "Files left in $demo:"
(cd "$demo" && find . -type f ! -name .keep | sort)
show() {
  echo
  echo "== $1"
  cat -v "$demo/$1"
}
show FERROW/fermsg.bat
show LOGS/TICKS.LOG
show FERROW/runlater.txt
show BBS/NEWFILES.BBS
show FILES/UTIL/UTILS.bbs
echo
echo "== QWK/MYBBS.rep"
unzip -l "$demo/QWK/MYBBS.rep"
exit "$status"
