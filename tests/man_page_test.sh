#!/usr/bin/env bash
# The manual page lints clean with groff and mandoc and renders with man; the
# rendered page and the example configuration name every key of ferrow.cfg
# and ferrow.bbs, in the order of the key tables, with the characters taken,
# the refusal, the requirement, the default, the meaning, the value's form and
# the directory a relative name is taken from that the tables give (printed
# by KEY_TABLE); and the manual names every exit status the program
# has.
# Usage: man_page_test.sh SOURCE_DIR KEY_TABLE
set -euo pipefail
source=$1
key_table=$2
page=$source/docs/ferrow.1
cfg=$source/examples/ferrow.cfg
bbs=$source/examples/ferrow.bbs
src=$source/src
faults=0
fault() {
  echo "man page test: $*" >&2
  faults=$((faults + 1))
}

out=$(groff -man -ww -z "$page" 2>&1) || fault "groff failed"
[ -z "$out" ] || fault "groff -man -ww -z warns:"$'\n'"$out"
out=$(mandoc -T lint -W warning "$page" 2>&1) || fault "mandoc -T lint failed:"$'\n'"$out"
[ -z "$out" ] || fault "mandoc -T lint warns:"$'\n'"$out"
# Without hyphenation and in plain ASCII, so that a text is found whole
# however the lines break.
rendered=$(LC_ALL=C MANROFFOPT=-rHY=0 MAN_DISABLE_SECCOMP=1 MANWIDTH=80 \
  man --warnings -P cat -l "$page" 2>"${TMPDIR:-/tmp}/man_page_test.$$") ||
  fault "man -l failed"
out=$(cat "${TMPDIR:-/tmp}/man_page_test.$$")
rm -f "${TMPDIR:-/tmp}/man_page_test.$$"
[ -z "$out" ] || fault "man -l warns:"$'\n'"$out"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONFIGURATION ENVIRONMENT \
  FILES 'EXIT STATUS' EXAMPLES; do
  grep -qx "$section" <<<"$rendered" || fault "no section $section in the rendered page"
done
for option in '-h, --help' '-V, --version' '-C dir' '--check' '-n, --dry-run' \
  '--status' '--retry' 'FERROW_DRIVE_L'; do
  grep -qE "^ {7}$option( |\$)" <<<"$rendered" || fault "the rendered page has no entry for $option"
done

# The rendered entry whose tag line begins with the text, as one line with
# its blanks squeezed: the lines after the tag, up to the next line indented
# by 7 or fewer.
rendered_entry() {
  tag=$1 awk '
    found && match($0, /[^ ]/) && RSTART <= 8 { exit }
    found { printf "%s ", $0 }
    !found && index($0, ENVIRON["tag"]) == 1 { found = 1 }' <<<"$rendered" |
    tr -s ' '
}
# The comment block of an example file that starts with the line matching
# the pattern, up to the next line that is no comment or starts another key,
# as one line without its semicolons, blanks squeezed.
example_block() {
  tag=$1 awk '
    found && (!/^;/ || /^; [A-Z]/) { exit }
    found { print }
    $0 ~ ENVIRON["tag"] { found = 1; print }' "$2" |
    sed 's/^;//' | tr '\n' ' ' | tr -s ' '
}
# Faults unless the text holds the expected words.
expect() {
  local what=$1 text=$2 expected=$3
  grep -qF -- "$expected" <<<"$text" || fault "$what does not say: $expected"
}

table=$("$key_table") || fault "$key_table failed"
for file in ferrow.cfg ferrow.bbs; do
  grep -q "^$file"$'\t' <<<"$table" || fault "the key table has no key of $file"
done
while IFS=$'\t' read -r file key taken refused required blank default meaning form from; do
  [ -n "$file" ] || continue
  [ "$default" = - ] && default=
  rule='the rest is cut'
  [ "$refused" = refused ] && rule='longer is refused'
  if [ "$file" = ferrow.cfg ]; then
    example=$cfg
    key_line="^$key="
  else
    example=$bbs
    key_line="^${key% N} [1-5]="
  fi
  entry=$(rendered_entry "       $key=")
  block=$(example_block "^; $key +up to" "$example")
  if [ -z "$entry" ]; then
    fault "the manual has no entry for $key"
    continue
  fi
  if [ -z "$block" ]; then
    fault "${example##*/} does not explain $key"
    continue
  fi
  grep -qE "$key_line" "$example" || fault "${example##*/} has no $key line"
  expect "the manual's $key" "$entry" "Up to $taken characters; $rule."
  expect "${example##*/}'s $key" "$block" "up to $taken characters, $rule"
  expect "the manual's $key" "$entry" "$meaning"
  expect "${example##*/}'s $key" "$block" "$meaning"
  if [ "$required" = required ]; then
    expect "the manual's $key" "$entry" "Required."
    expect "${example##*/}'s $key" "$block" "$rule; required."
  fi
  # The word the manual's entry shows for the value, and what it and the
  # example say of the form.
  shown=
  case $form in
  yes-no)
    shown=Y
    expect "the manual's $key" "$entry" "Y or y"
    expect "${example##*/}'s $key" "$block" "Y or y"
    ;;
  dir) shown=dir ;;
  dir-prefix)
    shown=dir
    expect "the manual's $key" "$entry" 'so end it with \.'
    expect "${example##*/}'s $key" "$block" "so end it with a backslash"
    ;;
  file) shown=file ;;
  command) shown=command ;;
  address) shown=address ;;
  address-list) shown=addresses ;;
  link) shown=link ;;
  number:*) shown=number ;;
  any) ;;
  *) fault "the key table gives $key the unknown form $form" ;;
  esac
  if [ -n "$shown" ]; then
    grep -qx "       $key=$shown" <<<"$rendered" ||
      fault "the manual's entry for $key does not show $key=$shown"
  fi
  # Where a relative name is taken from, wherever the text says it.
  for text in "$entry" "$block"; do
    if grep -qiF "relative name is taken from the" <<<"$text"; then
      where="start directory"
      [ "$from" = inbound ] && where="inbound directory"
      grep -qiF "relative name is taken from the $where" <<<"$text" ||
        fault "$key: a relative name is not said to be taken from the $where"
    fi
  done
  case $blank in
  default | default-on-open)
    # One word stands bare, more between quotes.
    quoted=\"$default\"
    [ "$default" = "${default%% *}" ] && quoted=$default
    expect "the manual's $key" "$entry" "Default: $quoted."
    expect "${example##*/}'s $key" "$block" "default \"$default\""
    ;;
  no-bulletin)
    expect "the manual's $key" "$entry" "Default: empty, no bulletin."
    expect "${example##*/}'s $key" "$block" "default empty (no bulletin)"
    ;;
  built-in)
    expect "the manual's $key" "$entry" "Default: empty, packed by ferrow itself."
    expect "${example##*/}'s $key" "$block" "default empty (packed by ferrow itself)"
    ;;
  no-limit)
    expect "the manual's $key" "$entry" "Default: $default; empty sets no limit."
    expect "${example##*/}'s $key" "$block" "default $default; empty sets no limit"
    ;;
  *)
    if [ "$file" = ferrow.cfg ] && [ "$required" = optional ]; then
      expect "the manual's $key" "$entry" "Default: empty"
      expect "${example##*/}'s $key" "$block" "default empty"
    fi
    ;;
  esac
done <<<"$table"

# Each file's keys, in the order of its table, are the manual's entries and
# the example's explanations, no more.
in_table() { awk -F '\t' -v file="$1" '$1 == file { print $2 }' <<<"$table"; }
man_cfg=$(sed -n '/^   ferrow\.cfg$/,/^   ferrow\.bbs$/p' <<<"$rendered" |
  sed -n 's/^       \([A-Z][A-Z0-9]*\)=.*/\1/p')
man_bbs=$(sed -n '/^   ferrow\.bbs$/,/^[A-Z]/p' <<<"$rendered" |
  sed -n 's/^       \([A-Za-z][A-Za-z ]* N\)=.*/\1/p')
example_cfg=$(sed -n 's/^; \([A-Z][A-Z0-9]*\)  *up to.*/\1/p' "$cfg")
example_bbs=$(sed -n 's/^; \([A-Za-z][A-Za-z ]* N\)  *up to.*/\1/p' "$bbs")
[ "$man_cfg" = "$(in_table ferrow.cfg)" ] ||
  fault "the manual's keys of ferrow.cfg are not those of the table:"$'\n'"$man_cfg"
[ "$man_bbs" = "$(in_table ferrow.bbs)" ] ||
  fault "the manual's keys of ferrow.bbs are not those of the table:"$'\n'"$man_bbs"
[ "$example_cfg" = "$(in_table ferrow.cfg)" ] ||
  fault "examples/ferrow.cfg explains other keys than the table:"$'\n'"$example_cfg"
[ "$example_bbs" = "$(in_table ferrow.bbs)" ] ||
  fault "examples/ferrow.bbs explains other keys than the table:"$'\n'"$example_bbs"

# The exit statuses of the program, each an entry of EXIT STATUS.
statuses=$(grep -oE 'constexpr int kExit[A-Za-z]+ = [0-9]+;' "$src/run/exit_status.h" |
  grep -oE '[0-9]+' || true)
[ -n "$statuses" ] || fault "read no exit statuses from exit_status.h"
exit_section=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page")
for status in $statuses; do
  grep -qx "\\.B $status" <<<"$exit_section" || fault "EXIT STATUS does not name status $status"
done

[ "$faults" -eq 0 ] || exit 1
