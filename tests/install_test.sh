#!/usr/bin/env bash
# Installs the build into a scratch directory and runs the installed ferrow,
# as a cron job would, on copies of the sample BBS tree: with the sample's own
# configuration its outputs must equal those of the built binary byte for
# byte; with the installed example configuration it must place every file and
# fill in the defaults the examples leave empty.
#   tree     installs with cmake --install into a scratch prefix;
#   package  makes the Debian package with cpack, which runs lintian on it
#            when lintian is installed, and unpacks it into a scratch root;
#            the package must hold a stripped, hardened program and name the
#            same version and maintainer everywhere.
# Usage: install_test.sh tree CMAKE BUILD_DIR SOURCE_DIR BUILT_FERROW
#        install_test.sh package CPACK BUILD_DIR SOURCE_DIR BUILT_FERROW
set -euo pipefail
mode=$1
tool=$2
build=$3
source=$4
built=$5

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ferrow-install.XXXXXX")
# Kept when a check fails, so that what the runs left can be looked at.
trap 'if [ $? -eq 0 ]; then rm -rf "$scratch"; else echo "install test: kept $scratch" >&2; fi' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

case $mode in
  tree)
    prefix=$scratch/prefix
    "$tool" --install "$build" --prefix "$prefix" >"$scratch/install.log"
    ;;
  package)
    "$tool" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/made" \
      >"$scratch/cpack.log" 2>&1 ||
      fail "cpack failed:"$'\n'"$(cat "$scratch/cpack.log")"
    command -v lintian >/dev/null ||
      echo "install test: no lintian, the package is not linted" >&2
    debs=("$scratch"/made/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
      fail "cpack made not one .deb but: ${debs[*]}"
    deb=${debs[0]}
    dpkg-deb -x "$deb" "$scratch/root"
    prefix=$scratch/root/usr
    ;;
  *) fail "unknown mode $mode" ;;
esac
[ -x "$prefix/bin/ferrow" ] || fail "bin/ferrow was not installed"
manual=$scratch/ferrow.1
gzip -dc "$prefix/share/man/man1/ferrow.1.gz" >"$manual" ||
  fail "no share/man/man1/ferrow.1.gz"
cmp "$source/docs/ferrow.1" "$manual" ||
  fail "share/man/man1/ferrow.1.gz is not docs/ferrow.1 compressed"
doc=$prefix/share/doc/ferrow
for f in ferrow.cfg ferrow.bbs ferrow.logrotate; do
  cmp "$source/examples/$f" "$doc/examples/$f" ||
    fail "share/doc/ferrow/examples/$f is not examples/$f"
done

# The version of the changelog's latest entry is the one --version and the
# manual page name.
changelog=$(gzip -dc "$doc/changelog.gz") ||
  fail "no share/doc/ferrow/changelog.gz"
[[ $changelog =~ ^ferrow\ \(([^\)]+)\)\  ]] ||
  fail "the changelog starts with: ${changelog%%$'\n'*}"
version=${BASH_REMATCH[1]}
printed=$("$prefix/bin/ferrow" --version) || fail "ferrow --version failed"
[ "${printed%%$'\n'*}" = "ferrow $version" ] ||
  fail "ferrow --version printed: $printed (the changelog's version is $version)"
grep -q "^Copyright: [0-9]" "$doc/copyright" ||
  fail "share/doc/ferrow/copyright has no Copyright field"
grep -q "^\.TH FERROW 1 [^ ]* \"Ferrow $version\"" "$manual" ||
  fail "the manual page does not name Ferrow $version"

if [ "$mode" = package ]; then
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version"
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  grep -qxF "Upstream-Contact: $maintainer" "$doc/copyright" ||
    fail "the copyright file does not name the maintainer $maintainer"
  grep -qF -- " -- $maintainer  " <<<"$changelog" ||
    fail "the changelog's entry is not signed by the maintainer $maintainer"
  # Stripped of symbols, debugging data and the compiler's notes; bound at
  # start with read-only relocations, position-independent, with the stack
  # protector and the checked string and memory calls.
  elf=$(readelf --wide --sections --program-headers --dynamic --dyn-syms \
    "$prefix/bin/ferrow")
  for section in .symtab .debug_info .comment; do
    ! grep -qF " $section " <<<"$elf" || fail "bin/ferrow holds $section"
  done
  for mark in GNU_RELRO '\(FLAGS\).*BIND_NOW' '\(FLAGS_1\).*PIE' \
    ' __stack_chk_fail@' ' __[a-z]+_chk@'; do
    grep -qE -- "$mark" <<<"$elf" || fail "bin/ferrow lacks $mark"
  done
fi

# ferrow found on the PATH, started in TREE/FERROW with C: mapped to TREE, no
# terminal and the clock frozen; prints its exit status.
run_in_tree() {
  local tree=$1
  shift
  local status=0
  # faketime preloads its library ahead of a sanitizer runtime; that order is
  # fine here.
  (cd "$tree/FERROW" &&
    FERROW_DRIVE_C="$tree" ASAN_OPTIONS=verify_asan_link_order=0 NO_FAKE_STAT=1 \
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
  unzip -p "$tree/QWK/MYBBS.rep" MYBBS.MSG >"$tree.msg" ||
    fail "$tree: QWK/MYBBS.rep does not hold MYBBS.MSG"
}

installed=$scratch/installed
new_tree "$installed"
found=$(PATH="$prefix/bin:$PATH" command -v ferrow)
[ "$found" = "$prefix/bin/ferrow" ] || fail "ferrow on the PATH is $found"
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
cp "$doc/examples/ferrow.cfg" "$doc/examples/ferrow.bbs" "$examples/FERROW/"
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
