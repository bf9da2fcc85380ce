#!/usr/bin/env bash
# Kill trial: runs of ferrow on a tree of tickets in three areas are killed
# with SIGKILL at random moments (every third one while its slow packer
# runs, in the finish stage), with new tickets before each run; then one run
# goes to the end. Every ticket/file pair is then checked: placed exactly
# once (the file in its area, one listing line, the ticket gone), with no
# hidden copy left anywhere. And every placed file is checked against what
# the runs announced: it stands in the reply message of exactly one run,
# with its area's WCFILE line in that run's batch, or in more only when
# each run but the last of them was killed after its packer had started.
#
#   bench/kill_trial.sh FERROW [TRIALS [TICKETS [KILLS]]]
#
# FERROW is the built binary; TRIALS (26), TICKETS (3000, and 200 more
# before each further run) and KILLS per trial (4) say how much. With
# FERROW_KILL_ACROSS_MOUNTS=1 the third area lies on /dev/shm, so that its
# moves copy across mounts. Prints one line per trial and the totals; exits
# 1 when any pair ended in neither state or any announcement is amiss.
set -euo pipefail

ferrow=$(realpath "${1:?usage: $0 FERROW [TRIALS [TICKETS [KILLS]]]}")
trials=${2:-26}
tickets=${3:-3000}
kills=${4:-4}
more=200
across=${FERROW_KILL_ACROSS_MOUNTS:-0}

tags=(UTILS GAMES NEWS)
dirs=(FILES/UTIL FILES/GAMES FILES/NEWS)

# Tickets from $2 up to $3 with their files.
add_tickets() {
  local tree=$1 i
  for ((i = $2; i < $3; ++i)); do
    printf -v stem 'F%05d' "$i"
    printf 'Area %s\r\nFile %s.ZIP\r\nDesc file %s\r\n' "${tags[i % 3]}" \
      "$stem" "$stem" >"$tree/IN/$stem.TIC"
    printf 'received file %s\n' "$stem" >"$tree/IN/$stem.ZIP"
  done
}

# A tree with the settings, the areas, the packer and the first tickets.
# The packer keeps each run's message and batch under PACKETS/<n>/, n
# counting from 000001, and waits 50 ms before and after it makes the reply
# packet.
make_tree() {
  local tree=$1
  mkdir -p "$tree/FERROW" "$tree/IN" "$tree/QWK" "$tree/FILES/UTIL" \
    "$tree/FILES/GAMES" "$tree/PACKETS"
  if [[ $across == 1 ]]; then
    ln -s "$(mktemp -d /dev/shm/ferrow-kill-XXXXXX)" "$tree/FILES/NEWS"
  else
    mkdir "$tree/FILES/NEWS"
  fi
  cat >"$tree/pack.sh" <<'EOF'
n=1
while ! mkdir ../PACKETS/$(printf %06d $n) 2>/dev/null; do n=$((n + 1)); done
d=../PACKETS/$(printf %06d $n)
sleep 0.05
cp fermsg.bat "$d/bat"
cp "$2" "$d/msg.part" && mv "$d/msg.part" "$d/msg"
cp "$2" "$1"
sleep 0.05
touch "$d/done"
EOF
  printf '%s\r\n' 'BBSID=MYBBS' 'UPLOADER=Sysop' 'INBOUND=C:\IN' \
    'QWKDIR=C:\QWK\' 'REPORT=TICKS.LOG' 'PACKER=sh ../pack.sh' \
    >"$tree/FERROW/ferrow.cfg"
  printf '%s\r\n' 'Area 1=UTILS' 'Path 1=C:\FILES\UTIL\' 'File Area 1=12' \
    'Area 2=GAMES' 'Path 2=C:\FILES\GAMES\' 'File Area 2=14' \
    'Area 3=NEWS' 'Path 3=C:\FILES\NEWS\' 'File Area 3=7' \
    >"$tree/FERROW/ferrow.bbs"
  add_tickets "$tree" 0 "$tickets"
}

run_ferrow() {
  cd "$1/FERROW" && FERROW_DRIVE_C=$1 exec "$ferrow" </dev/null >/dev/null 2>&1
}

packets_of() { find "$1/PACKETS" -mindepth 1 -maxdepth 1 | wc -l; }

# A kill does not reach the packer: it finishes on its own. Its command
# line names the tree's reply packet.
wait_for_packers() {
  local d
  while pgrep -f -- "$1/QWK/MYBBS.rep" >/dev/null; do sleep 0.01; done
  for d in "$1"/PACKETS/*/; do
    [[ -d $d ]] || continue
    while [[ ! -e $d/done ]]; do sleep 0.01; done
  done
}

total_kills=0 total_landed=0 total_finish=0 total_pairs=0
total_placed=0 total_waiting=0 total_left=0 total_bad=0 total_hidden=0
total_again=0 total_unannounced=0
failed=0

for ((trial = 1; trial <= trials; ++trial)); do
  tree=$(mktemp -d "${TMPDIR:-/tmp}/ferrow-kill-XXXXXX")
  make_tree "$tree"
  count=$tickets
  landed=0 finish=0
  # Whether the run that made each packet, in order, was killed.
  killed_packets=()
  for ((k = 0; k < kills; ++k)); do
    before=$(packets_of "$tree")
    (run_ferrow "$tree") &
    pid=$!
    if ((k % 3 == 2)); then
      while (($(packets_of "$tree") == before)) && kill -0 "$pid" 2>/dev/null; do
        sleep 0.002
      done
    fi
    sleep "$(printf '0.%03d' $((RANDOM % 80)))"
    kill -KILL "$pid" 2>/dev/null || true
    status=0
    # The shell's own "Killed" notice is not wanted.
    { wait "$pid"; } 2>/dev/null || status=$?
    wait_for_packers "$tree"
    made=$(($(packets_of "$tree") - before))
    if ((status == 137)); then
      landed=$((landed + 1))
      ((made == 1)) && finish=$((finish + 1))
    fi
    ((made == 1)) && killed_packets+=("$((status == 137))")
    add_tickets "$tree" "$count" $((count + more))
    count=$((count + more))
  done
  status=0
  (run_ferrow "$tree") || status=$?
  wait_for_packers "$tree"
  killed_packets+=(0)

  # Listing lines by file name; a line of any other form is counted apart.
  declare -A listed=()
  stray=0
  for a in 0 1 2; do
    listing="$tree/${dirs[a]}/${tags[a]}.bbs"
    [[ -e $listing ]] || continue
    while read -r name n; do
      if [[ $name == STRAY ]]; then
        stray=$((stray + n))
      else
        listed[$name]=$n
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
  for ((i = 0; i < count; ++i)); do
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

  # The announcements: "W area packet" for every WCFILE line of a kept
  # batch, then "F file packet" for every entry of its message; then the
  # check.
  p=0 entries=$(mktemp)
  for d in "$tree"/PACKETS/*/; do
    LC_ALL=C awk -v p="$p" '
      BEGIN { tag[0] = "UTILS"; tag[1] = "GAMES"; tag[2] = "NEWS" }
      /^WCFILE/ {
        for (a = 0; a < 3; ++a) if (index($0, "\\" tag[a] ".BBS ")) print "W", a, p
      }' "$d/bat" >>"$entries"
    LC_ALL=C awk -v p="$p" 'BEGIN { RS = "\343" }
      /^ F[0-9]+\.ZIP +In Area: / { print "F", $1, p }' "$d/msg" >>"$entries"
    p=$((p + 1))
  done
  read -r again unannounced amiss < <(LC_ALL=C awk -v count="$count" \
    -v killed="${killed_packets[*]}" '
    BEGIN { n = split(killed, k, " ") }
    $1 == "W" { command[$2, $3] = 1; next }
    { seen[$2] = seen[$2] " " $3; area = substr($2, 2, 5) % 3
      if (!command[area, $3]) amiss++ }
    END {
      for (i = 0; i < count; ++i) {
        name = sprintf("F%05d.ZIP", i)
        m = split(seen[name], in_, " ")
        if (m == 0) { unannounced++; continue }
        # Every run but the last that announced the file was killed after
        # its packer had started.
        for (j = 1; j < m; ++j) {
          again++
          if (in_[j] == in_[j + 1] || k[in_[j] + 1] != 1) amiss++
        }
        delete seen[name]
      }
      for (name in seen) amiss++
      print again + 0, unannounced + 0, amiss + 0
    }' "$entries")
  rm -f "$entries"

  printf 'trial %d: %d of %d kills mid-run (%d after the packer started), final exit %d: %d placed, %d waiting, %d placed with the ticket left, %d lost or doubled, %d hidden copies; announced again %d, never %d, amiss %d\n' \
    "$trial" "$landed" "$kills" "$finish" "$status" "$placed" "$waiting" \
    "$left" "$bad" "$hidden" "$again" "$unannounced" "$amiss"
  total_kills=$((total_kills + kills)) total_landed=$((total_landed + landed))
  total_finish=$((total_finish + finish))
  total_pairs=$((total_pairs + count)) total_placed=$((total_placed + placed))
  total_waiting=$((total_waiting + waiting)) total_left=$((total_left + left))
  total_bad=$((total_bad + bad)) total_hidden=$((total_hidden + hidden))
  total_again=$((total_again + again))
  total_unannounced=$((total_unannounced + unannounced + amiss))
  if ((bad + hidden + left + waiting + unannounced + amiss > 0 ||
    status != 0)) || [[ -e $tree/FERROW/ferrow.jnl ]]; then
    failed=1
    echo "  kept: $tree" >&2
  else
    [[ -L $tree/FILES/NEWS ]] && rm -rf "$(readlink "$tree/FILES/NEWS")"
    rm -rf "$tree"
  fi
done

echo "trials: $trials; kills: $total_kills, landed mid-run: $total_landed" \
  "($total_finish after the packer started); pairs checked: $total_pairs"
echo "placed: $total_placed; waiting: $total_waiting; placed with the ticket" \
  "left: $total_left; lost or doubled: $total_bad; hidden copies left:" \
  "$total_hidden"
echo "announced again after a kill in the finish stage: $total_again;" \
  "never announced or amiss: $total_unannounced"
exit "$failed"
