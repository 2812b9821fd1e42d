#!/usr/bin/env bash
# The bot from a new campaign, headless, seed after seed: every run starts at level
# select, a script taps the start button, and the bot plays until it reaches the
# victory scene (or, with --campaign, until the twelfth boss brings it back to level
# select). Prints one line per level won with its game time and wall time.
#
#   scripts/bot-campaign.sh                  # seeds 1..20, the first boss each
#   scripts/bot-campaign.sh --campaign 1 2   # full campaigns for seeds 1 and 2
#   WEAPONS=melee scripts/bot-campaign.sh    # the bot never draws the gun
#
# BIN (default build/app/nightwave), WEAPONS (the bot's --bot-weapons: any, the
# default, or melee), JOBS (parallel runs, default 4), LIMIT (seconds
# of unscaled time a run may last before it counts as lost: 20000, or 240000 for a
# campaign). Exit status 1 when a run missed its goal.
set -uo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build/app/nightwave}
WEAPONS=${WEAPONS:-any}
JOBS=${JOBS:-4}
goal=victory
if [[ ${1:-} == --campaign ]]; then goal=campaign; shift; fi
seeds=("$@")
[[ ${#seeds[@]} -eq 0 ]] && seeds=($(seq 1 20))
limit=${LIMIT:-$([[ $goal == campaign ]] && echo 240000 || echo 20000)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

one() {
  local seed=$1
  local start=$(date +%s.%N)
  "$BIN" --headless --scene LevelSelect --script scripts/bot/start-campaign.txt --seed "$seed" \
    --bot --bot-goal "$goal" --bot-weapons "$WEAPONS" --seconds "$limit" --save-dir "$out/save$seed" --log "$out/log$seed" \
    --dump-state "$out/dump$seed.json" >/dev/null 2>"$out/err$seed"
  local rc=$?
  local end=$(date +%s.%N)
  echo "$rc $(echo "$end - $start" | bc)" >"$out/rc$seed"
}
export -f one
export BIN WEAPONS goal limit out
printf '%s\n' "${seeds[@]}" | xargs -P "$JOBS" -I{} bash -c 'one {}'

failed=0
for seed in "${seeds[@]}"; do
  read -r rc wall <"$out/rc$seed"
  scene=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['scene'])" "$out/dump$seed.json" 2>/dev/null)
  grep -h "bot: boss .* beaten\|bot: campaign over\|bot: died" "$out/log$seed" | sed "s/^/seed $seed: /"
  want=$([[ $goal == campaign ]] && echo LevelSelect || echo Victory)
  ok=yes
  [[ $rc != 0 || $scene != "$want" ]] && ok=no && failed=$((failed + 1))
  [[ $goal == campaign ]] && ! grep -q "bot: campaign over: 12 bosses" "$out/log$seed" && { [[ $ok == yes ]] && failed=$((failed + 1)); ok=no; }
  echo "seed $seed: ended in $scene (exit $rc), $wall s wall for the run, reached $want: $ok"
done
echo "$((${#seeds[@]} - failed)) of ${#seeds[@]} runs reached the goal"

# Per level over all runs, then per campaign: game time and wall time (mean, least,
# most) and the lives lost, as a table for the README.
for seed in "${seeds[@]}"; do sed "s/^/$seed /" "$out/log$seed"; done | awk '
  function row(name, n, g, gl, gh, w, wl, wh, d) {
    printf "| %s | %d | %.1f s (%.1f to %.1f) | %.2f s (%.2f to %.2f) | %d |\n", name, n, g / n, gl, gh, w / n, wl, wh, d
  }
  / bot: boss [0-9]+ beaten in / {
    b = $4; g = $7; w = $11; d = $15
    n[b]++; gs[b] += g; ws[b] += w; ds[b] += d
    if (n[b] == 1 || g < gl[b]) gl[b] = g; if (g > gh[b]) gh[b] = g
    if (n[b] == 1 || w < wl[b]) wl[b] = w; if (w > wh[b]) wh[b] = w
    if (b > top) top = b
    lost[$1] += d
  }
  / bot: campaign over: / {
    g = $8; w = $12; c++; cg += g; cw += w; cd += lost[$1]
    if (c == 1 || g < cgl) cgl = g; if (g > cgh) cgh = g
    if (c == 1 || w < cwl) cwl = w; if (w > cwh) cwh = w
  }
  END {
    if (!top) exit
    print ""
    print "| boss | runs | game time, mean (least to most) | wall time, mean (least to most) | lives lost |"
    print "|---|---|---|---|---|"
    for (b = 1; b <= top; b++) if (n[b]) row(b, n[b], gs[b], gl[b], gh[b], ws[b], wl[b], wh[b], ds[b])
    if (c) row("campaign", c, cg, cgl, cgh, cw, cwl, cwh, cd)
  }'
[[ $failed == 0 ]]
