#!/usr/bin/env bash
# Kill trial: runs of ferrow on a tree of tickets in three areas are killed
# with SIGKILL at random moments, then one run goes to the end; every
# ticket/file pair is then checked: placed exactly once (the file in its
# area, one listing line, the ticket gone) or waiting untouched in the
# inbound directory, with no hidden copy left anywhere.
#
#   bench/kill_trial.sh FERROW [TRIALS [TICKETS [KILLS]]]
#
# FERROW is the built binary; TRIALS (26), TICKETS (3000) and KILLS per
# trial (4) say how much. With FERROW_KILL_ACROSS_MOUNTS=1 the third area
# lies on /dev/shm, so that its moves copy across mounts. Prints one line per
# trial and the totals; exits 1 when any pair ended in neither state.
set -euo pipefail

ferrow=$(realpath "${1:?usage: $0 FERROW [TRIALS [TICKETS [KILLS]]]}")
trials=${2:-26}
tickets=${3:-3000}
kills=${4:-4}
across=${FERROW_KILL_ACROSS_MOUNTS:-0}

tags=(UTILS GAMES NEWS)
dirs=(FILES/UTIL FILES/GAMES FILES/NEWS)

# A tree with the settings, the areas and the tickets with their files.
make_tree() {
  local tree=$1 i
  mkdir -p "$tree/FERROW" "$tree/IN" "$tree/QWK" "$tree/FILES/UTIL" \
    "$tree/FILES/GAMES"
  if [[ $across == 1 ]]; then
    ln -s "$(mktemp -d /dev/shm/ferrow-kill-XXXXXX)" "$tree/FILES/NEWS"
  else
    mkdir "$tree/FILES/NEWS"
  fi
  printf '%s\r\n' 'BBSID=MYBBS' 'UPLOADER=Sysop' 'INBOUND=C:\IN' \
    'QWKDIR=C:\QWK\' 'REPORT=TICKS.LOG' "PACKER=sh -c 'cp \"\$1\" \"\$0\"'" \
    >"$tree/FERROW/ferrow.cfg"
  printf '%s\r\n' 'Area 1=UTILS' 'Path 1=C:\FILES\UTIL\' 'File Area 1=12' \
    'Area 2=GAMES' 'Path 2=C:\FILES\GAMES\' 'File Area 2=14' \
    'Area 3=NEWS' 'Path 3=C:\FILES\NEWS\' 'File Area 3=7' \
    >"$tree/FERROW/ferrow.bbs"
  for ((i = 0; i < tickets; ++i)); do
    printf -v stem 'F%05d' "$i"
    printf 'Area %s\r\nFile %s.ZIP\r\nDesc file %s\r\n' "${tags[i % 3]}" \
      "$stem" "$stem" >"$tree/IN/$stem.TIC"
    printf 'received file %s\n' "$stem" >"$tree/IN/$stem.ZIP"
  done
}

run_ferrow() {
  cd "$1/FERROW" && FERROW_DRIVE_C=$1 exec "$ferrow" </dev/null >/dev/null 2>&1
}

total_kills=0 total_landed=0 total_pairs=0
total_placed=0 total_waiting=0 total_left=0 total_bad=0 total_hidden=0
failed=0

for ((trial = 1; trial <= trials; ++trial)); do
  tree=$(mktemp -d "${TMPDIR:-/tmp}/ferrow-kill-XXXXXX")
  make_tree "$tree"
  landed=0
  for ((k = 0; k < kills; ++k)); do
    (run_ferrow "$tree") &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 80)))"
    kill -KILL "$pid" 2>/dev/null || true
    status=0
    # The shell's own "Killed" notice is not wanted.
    { wait "$pid"; } 2>/dev/null || status=$?
    ((status == 137)) && landed=$((landed + 1))
  done
  status=0
  (run_ferrow "$tree") || status=$?

  # Listing lines by file name; a line of any other form is counted apart.
  declare -A listed=()
  stray=0
  for a in 0 1 2; do
    listing="$tree/${dirs[a]}/${tags[a]}.bbs"
    [[ -e $listing ]] || continue
    while read -r name count; do
      if [[ $name == STRAY ]]; then
        stray=$((stray + count))
      else
        listed[$name]=$count
      fi
    # A line of ours: the name padded to 12, a blank, "file <stem>" padded
    # to 60, in the listing of the stem's own area.
    done < <(awk -v area="$a" '{ sub(/\r$/, "") }
      $1 ~ /^F[0-9]+\.ZIP$/ && substr($1, 2, 5) % 3 == area &&
        $0 == sprintf("%-12s %-60s", $1, "file " substr($1, 1, 6)) {
        n[$1]++; next
      }
      { n["STRAY"]++ }
      END { for (k in n) print k, n[k] }' "$listing")
  done
  placed=0 waiting=0 left=0 bad=0
  for ((i = 0; i < tickets; ++i)); do
    printf -v stem 'F%05d' "$i"
    ticket=$tree/IN/$stem.TIC received=$tree/IN/$stem.ZIP
    moved=$tree/${dirs[i % 3]}/$stem.ZIP
    lines=${listed[$stem.ZIP]:-0}
    if [[ ! -e $ticket && ! -e $received && -e $moved ]] && ((lines == 1)); then
      placed=$((placed + 1))
    elif [[ -e $ticket && -e $received && ! -e $moved ]] && ((lines == 0)); then
      waiting=$((waiting + 1))
    elif [[ -e $ticket && ! -e $received && -e $moved ]] && ((lines == 1)); then
      # Placed, but the kill came before the ticket went; nothing is lost.
      left=$((left + 1))
    else
      bad=$((bad + 1))
      ((bad <= 3)) && echo "  $stem: ticket $([[ -e $ticket ]] && echo there || echo gone)," \
        "inbound $([[ -e $received ]] && echo yes || echo no)," \
        "in area $([[ -e $moved ]] && echo yes || echo no), listed $lines" >&2
    fi
  done
  unset listed
  hidden=$(find -L "$tree" -name '.ferrow-move-*' | wc -l)
  bad=$((bad + stray))
  printf 'trial %d: %d of %d kills mid-run, final exit %d: %d placed, %d waiting, %d placed with the ticket left, %d lost or doubled, %d hidden copies\n' \
    "$trial" "$landed" "$kills" "$status" "$placed" "$waiting" "$left" "$bad" \
    "$hidden"
  total_kills=$((total_kills + kills)) total_landed=$((total_landed + landed))
  total_pairs=$((total_pairs + tickets)) total_placed=$((total_placed + placed))
  total_waiting=$((total_waiting + waiting)) total_left=$((total_left + left))
  total_bad=$((total_bad + bad)) total_hidden=$((total_hidden + hidden))
  if ((bad + hidden + left > 0 || status != 0)); then
    failed=1
    echo "  kept: $tree" >&2
  else
    [[ -L $tree/FILES/NEWS ]] && rm -rf "$(readlink "$tree/FILES/NEWS")"
    rm -rf "$tree"
  fi
done

echo "trials: $trials; kills: $total_kills, landed mid-run: $total_landed;" \
  "pairs checked: $total_pairs"
echo "placed: $total_placed; waiting: $total_waiting; placed with the ticket" \
  "left: $total_left; lost or doubled: $total_bad; hidden copies left:" \
  "$total_hidden"
exit "$failed"
