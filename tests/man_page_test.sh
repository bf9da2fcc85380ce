#!/usr/bin/env bash
# The manual page lints clean with groff and mandoc and renders with man; it
# and the example configuration name every key of ferrow.cfg and ferrow.bbs
# with the width, the refusal and the default the program's key tables give,
# and the manual names every exit status the program has.
# Usage: man_page_test.sh SOURCE_DIR
set -euo pipefail
source=$1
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
rendered=$(MAN_DISABLE_SECCOMP=1 MANWIDTH=80 man --warnings -P cat -l "$page" 2>"${TMPDIR:-/tmp}/man_page_test.$$") ||
  fault "man -l failed"
out=$(cat "${TMPDIR:-/tmp}/man_page_test.$$")
rm -f "${TMPDIR:-/tmp}/man_page_test.$$"
[ -z "$out" ] || fault "man -l warns:"$'\n'"$out"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONFIGURATION ENVIRONMENT \
  FILES 'EXIT STATUS' EXAMPLES; do
  grep -qx "$section" <<<"$rendered" || fault "no section $section in the rendered page"
done
for option in '-h, --help' '-V, --version' '-C dir' '--check' 'FERROW_DRIVE_L'; do
  grep -qE "^ {7}$option( |\$)" <<<"$rendered" || fault "the rendered page has no entry for $option"
done

# A source file as one line, blanks squeezed, so that a table row is found
# however it is wrapped.
joined() { tr '\n' ' ' <"$1" | tr -s ' '; }

# The lines of the manual's .TP entry whose tag line matches the pattern, up
# to the next entry or section.
man_entry() {
  tag=$1 awk '
    found && /^\.(TP|SH|SS)/ { exit }
    found { print }
    $0 ~ ENVIRON["tag"] { found = 1 }' "$page"
}
# The comment block of an example file that starts with the line matching
# the pattern, up to the next line that is no comment or starts another key.
example_block() {
  tag=$1 awk '
    found && (!/^;/ || /^; [A-Z]/) { exit }
    found { print }
    $0 ~ ENVIRON["tag"] { found = 1; print }' "$2"
}
# Checks the manual and an example file for one key: WIDTH characters, and
# whether a longer value is refused or cut.
check_key() {
  local name=$1 man_tag=$2 example_tag=$3 example=$4 width=$5 refused=$6
  local rule='the rest is cut'
  [ "$refused" = true ] && rule='longer is refused'
  local entry
  entry=$(man_entry "$man_tag")
  [ -n "$entry" ] || fault "the manual has no entry for $name"
  grep -qF "Up to $width characters; $rule." <<<"$entry" ||
    fault "the manual does not say $name takes $width characters, $rule"
  local block
  block=$(example_block "$example_tag" "$example")
  [ -n "$block" ] || fault "${example##*/} does not explain $name"
  grep -qF "up to $width characters, $rule" <<<"$block" ||
    fault "${example##*/} does not say $name takes $width characters, $rule"
}

# ferrow.cfg: the key table of the settings reader, one row per field.
settings=$(joined "$src/settings/settings_file.cc")
rows=$(grep -oE '\{ ?"[A-Z]+=", ?&Settings::[A-Z]+, ?&GivenLengths::[A-Z]+, ?[0-9]+, ?(true|false) ?\}' <<<"$settings" |
  sed -E 's/[{}",&]/ /g; s/Settings::|GivenLengths:://g' || true)
fields=$(grep -cE '^ *FixedField [A-Z]+\{[0-9]+\};' "$src/settings/settings.h" || true)
[ "$(wc -l <<<"$rows")" -eq "$fields" ] && [ "$fields" -gt 0 ] ||
  fault "read $(wc -l <<<"$rows") keys from settings_file.cc for $fields settings"
while read -r key _ _ width refused; do
  check_key "$key" "^\\.BI $key= " "^; $key +up to" "$cfg" "$width" "$refused"
  grep -qE "^$key=" "$cfg" || fault "ferrow.cfg has no $key line"
done <<<"${rows//=/}"

defaults=$(grep -oE '\{ ?&Settings::[A-Z]+, ?"[^"]*" ?\}' <<<"$settings" |
  sed -E 's/^\{ ?&Settings::([A-Z]+), ?"([^"]*)" ?\}$/\1 \2/' || true)
[ -n "$defaults" ] || fault "read no defaults from settings_file.cc"
while read -r key text; do
  # The whole text, its trailing blank included.
  text=$(grep -oE "&Settings::$key, ?\"[^\"]*\"" <<<"$settings" | sed -E 's/^[^"]*"(.*)"$/\1/')
  trimmed=${text%"${text##*[! ]}"}
  man_entry "^\\.BI $key= " | grep -qF "$trimmed" ||
    fault "the manual does not give $key its default \"$text\""
  example_block "^; $key +up to" "$cfg" | grep -qF "default \"$text\"" ||
    fault "ferrow.cfg does not give $key its default \"$text\""
done <<<"$defaults"

# ferrow.bbs: the four keys of an area and the widths of their fields.
areas=$(joined "$src/settings/area_file.cc")
slot_rows=$(grep -oE '\{ ?"[A-Za-z ]+", ?&AreaSlot::[a-zA-Z]+, ?&SlotLengths::[a-zA-Z]+, ?(true|false) ?\}' <<<"$areas" |
  sed -E 's/^\{ ?"([A-Za-z ]+)", ?&AreaSlot::([a-zA-Z]+), ?&SlotLengths::[a-zA-Z]+, ?(true|false) ?\}$/\2 \3 \1/' || true)
[ "$(wc -l <<<"$slot_rows")" -eq 4 ] || fault "read $(wc -l <<<"$slot_rows") area keys from area_file.cc, not 4"
while read -r field refused word; do
  width=$(grep -oE "FixedField $field\{[0-9]+\}" "$src/settings/area_table.h" | grep -oE '[0-9]+' || true)
  [ -n "$width" ] || fault "no width for the area field $field in area_table.h"
  check_key "$word N" "^\\.BI \"$word \" N = " "^; $word N +up to" "$bbs" "$width" "$refused"
  grep -qE "^$word [1-5]=" "$bbs" || fault "ferrow.bbs has no $word line"
done <<<"$slot_rows"

# The exit statuses of the program, each an entry of EXIT STATUS.
statuses=$(grep -oE 'constexpr int kExit[A-Za-z]+ = [0-9]+;' "$src/run/exit_status.h" |
  grep -oE '[0-9]+' || true)
[ -n "$statuses" ] || fault "read no exit statuses from exit_status.h"
exit_section=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page")
for status in $statuses; do
  grep -qx "\\.B $status" <<<"$exit_section" || fault "EXIT STATUS does not name status $status"
done

[ "$faults" -eq 0 ] || exit 1
