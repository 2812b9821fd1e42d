#!/usr/bin/env bash
# The bot from a new campaign, headless, seed after seed: every run starts at level
# select, a script taps the start button, and the bot plays until it reaches the
# victory scene (or, with --campaign, until the twelfth boss brings it back to level
# select). Prints one line per level won with its game time and wall time.
#
#   scripts/bot-campaign.sh                  # seeds 1..20, the first boss each
#   scripts/bot-campaign.sh --campaign 1 2   # full campaigns for seeds 1 and 2
#
# BIN (default build/app/nightwave), JOBS (parallel runs, default 4), LIMIT (seconds
# of unscaled time a run may last before it counts as lost: 20000, or 240000 for a
# campaign). Exit status 1 when a run missed its goal.
set -uo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build/app/nightwave}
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
    --bot --bot-goal "$goal" --seconds "$limit" --save-dir "$out/save$seed" --log "$out/log$seed" \
    --dump-state "$out/dump$seed.json" >/dev/null 2>"$out/err$seed"
  local rc=$?
  local end=$(date +%s.%N)
  echo "$rc $(echo "$end - $start" | bc)" >"$out/rc$seed"
}
export -f one
export BIN goal limit out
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
[[ $failed == 0 ]]
