#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed ferrow, as
# a cron job would, on copies of the sample BBS tree: with the sample's own
# configuration its outputs must equal those of the built binary byte for
# byte; with the installed example configuration it must place every file and
# fill in the defaults the examples leave empty.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR BUILT_FERROW
set -euo pipefail
cmake=$1
build=$2
source=$3
built=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ferrow-install.XXXXXX")
# Kept when a check fails, so that what the runs left can be looked at.
trap 'if [ $? -eq 0 ]; then rm -rf "$scratch"; else echo "install test: kept $scratch" >&2; fi' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log"
[ -x "$prefix/bin/ferrow" ] || fail "bin/ferrow was not installed"
cmp "$source/docs/ferrow.1" "$prefix/share/man/man1/ferrow.1" ||
  fail "share/man/man1/ferrow.1 is not docs/ferrow.1"
for f in ferrow.cfg ferrow.bbs; do
  cmp "$source/examples/$f" "$prefix/share/doc/ferrow/examples/$f" ||
    fail "share/doc/ferrow/examples/$f is not examples/$f"
done

# ferrow found on the PATH, started in TREE/FERROW with C: mapped to TREE, no
# terminal and the clock frozen; prints its exit status.
run_in_tree() {
  local tree=$1
  shift
  local status=0
  # faketime preloads its library ahead of a sanitizer runtime; that order is
  # fine here.
  (cd "$tree/FERROW" &&
    FERROW_DRIVE_C="$tree" ASAN_OPTIONS=verify_asan_link_order=0 \
      faketime -f '2026-03-07 14:05:09' "$@" \
      </dev/null >"$tree.out" 2>"$tree.err") || status=$?
  echo "$status"
}
new_tree() {
  mkdir -p "$1"
  cp -r "$source/sample/." "$1/"
}
# Every file placed, the message packed into the reply packet and deleted,
# and nothing said: what a run on the sample tree that goes well leaves.
check_placed() {
  local tree=$1 status=$2
  [ "$status" -eq 0 ] || fail "$tree: exit status $status: $(cat "$tree.err")"
  [ ! -s "$tree.out" ] && [ ! -s "$tree.err" ] ||
    fail "$tree: the run wrote: $(cat "$tree.out" "$tree.err")"
  local left
  left=$(find "$tree/FIDO/INBOUND" -type f ! -name .keep)
  [ -z "$left" ] || fail "$tree: left in the inbound directory: $left"
  for f in FILES/UTIL/ARCVIEW.ZIP FILES/UTIL/fdisk2.zip FILES/GAMES/TETRIS.ZIP; do
    cmp "$source/sample/FIDO/INBOUND/${f##*/}" "$tree/$f" || fail "$tree: $f not placed"
  done
  [ ! -e "$tree/QWK/MYBBS.msg" ] || fail "$tree: the message was not packed"
  unzip -p "$tree/QWK/MYBBS.rep" MYBBS.msg >"$tree.msg" ||
    fail "$tree: QWK/MYBBS.rep does not hold MYBBS.msg"
}

installed=$scratch/installed
new_tree "$installed"
found=$(PATH="$prefix/bin:$PATH" command -v ferrow)
[ "$found" = "$prefix/bin/ferrow" ] || fail "ferrow on the PATH is $found"
version=$("$prefix/bin/ferrow" --version) || fail "ferrow --version failed"
case $version in
  ferrow\ *) ;;
  *) fail "ferrow --version printed: $version" ;;
esac
check_placed "$installed" "$(PATH="$prefix/bin:$PATH" run_in_tree "$installed" ferrow)"

built_tree=$scratch/built
new_tree "$built_tree"
check_placed "$built_tree" "$(run_in_tree "$built_tree" "$built")"
# The reply packet holds file times; the message inside it is compared.
diff -r -x MYBBS.rep "$built_tree" "$installed" >&2 ||
  fail "the installed ferrow left other files than the built one"
cmp "$built_tree.msg" "$installed.msg" ||
  fail "the installed ferrow packed another message than the built one"

examples=$scratch/examples
new_tree "$examples"
cp "$prefix/share/doc/ferrow/examples/ferrow.cfg" \
  "$prefix/share/doc/ferrow/examples/ferrow.bbs" "$examples/FERROW/"
check_placed "$examples" "$(PATH="$prefix/bin:$PATH" run_in_tree "$examples" ferrow)"
[ -s "$examples/BBS/NEWFILES.BBS" ] || fail "examples: no bulletin"
[ -s "$examples/LOGS/TICKS.LOG" ] || fail "examples: no activity log"
[ "$(wc -l <"$examples/FERROW/runlater.txt")" -eq 3 ] ||
  fail "examples: the default scan list runlater.txt does not list 3 files"
grep -q $'^WCMAIL SYSOP /UPLOAD\r$' "$examples/FERROW/fermsg.bat" ||
  fail "examples: fermsg.bat does not upload as the default UPLOADER SYSOP"
[ "$(grep -c '^WCFILE ' "$examples/FERROW/fermsg.bat")" -eq 2 ] ||
  fail "examples: fermsg.bat has not one WCFILE line for each of the 2 areas"
for text in 'The following files have been recieved:' \
  'Now available for download' \
  'Ferrow v1.00, the Tic processer for Wildcat!' 'New Files Recieved'; do
  grep -qF "$text" "$examples.msg" || fail "examples: the message lacks \"$text\""
done
