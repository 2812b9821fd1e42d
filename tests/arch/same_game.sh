#!/usr/bin/env bash
# The same game on this machine's processor (HOST) and on the cross-built one (TARGET,
# through EMULATOR), one check at a time:
#   level         the same seed makes the same level: once built, every object is the same
#                 in the dumps but those the navigation and physics libraries move (below)
#   menu-replay   a replay of level select recorded on HOST plays on TARGET to its recorded end
#   level-replay  a replay of the bot in a level recorded on HOST, played on TARGET: where the
#                 two part is printed (first frame, object, field). They part in the first
#                 frame, where Detour first moves the agents: Debian builds Recast/Detour
#                 (and Bullet) with fused multiply-adds on arm64, which round differently
#                 from the same sums on x86-64. So this checks that it plays, says where
#                 it parts, and that in that frame only what those libraries move differs
#   campaign      the bot's campaign from the same seed on both: the same outcome (boss beaten,
#                 victory scene, the saved record byte for byte)
# usage: same_game.sh CHECK HOST EMULATOR TARGET CONTENT SCRIPTS
set -euo pipefail
check=$1 host=$2 emulator=$3 target=$4 content=$5 scripts=$6
[ -x "$host" ] || { echo "same_game: no build of this machine's own at $host (build the default preset first)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/nw-samegame-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
on_host() { "$host" --content "$content" "$@"; }
on_target() { $emulator "$target" --content "$content" "$@"; }

case $check in
  level)
    # Generated in the first frame's set-ups; the agents have taken one step on the mesh.
    for seed in 1 77 12345; do
      mkdir -p "h$seed" "t$seed"
      on_host --headless --scene Level1 --seed "$seed" --frames 1 --save-dir "h$seed" --dump-state "h$seed.json" 2>/dev/null
      on_target --headless --scene Level1 --seed "$seed" --frames 1 --save-dir "t$seed" --dump-state "t$seed.json" 2>/dev/null
      echo -n "seed $seed: "
      python3 "$scripts/dumpdiff.py" --except-moving "h$seed.json" "t$seed.json" ||
        { echo "seed $seed makes another level on the target"; exit 1; }
    done
    # The comparison tells levels apart at all: two seeds are two levels.
    if python3 "$scripts/dumpdiff.py" --except-moving h1.json h77.json >/dev/null; then
      echo "seeds 1 and 77 made the same level"; exit 1
    fi ;;
  menu-replay)
    printf '0.5 click NextPlayer\n1 type NameField Ada\n1.5 click NextPlayer\n2 click PreviousPlayer\n3 quit\n' >menu.script
    mkdir -p save
    on_host --headless --seed 3 --scene LevelSelect --script menu.script --record menu.replay --save-dir save 2>/dev/null
    on_target --replay menu.replay ;;
  level-replay)
    mkdir -p save hs ts
    on_host --headless --bot --scene Level1 --seed 7 --frames 600 --record level.replay --save-dir save 2>/dev/null
    if on_target --replay level.replay; then echo "the level replay reached its recorded end on the target too"; exit 0; fi
    # Where they part: the first frame whose dumps differ, and what differs in it. What
    # differs must be what the libraries move; anything else parting is ours.
    for frames in 1 2 4 8 16 32 64 128 256 600; do
      on_host --headless --bot --scene Level1 --seed 7 --frames $frames --save-dir hs --dump-state h.json 2>/dev/null
      on_target --headless --bot --scene Level1 --seed 7 --frames $frames --save-dir ts --dump-state t.json 2>/dev/null
      if ! cmp -s h.json t.json; then
        python3 "$scripts/dumpdiff.py" h.json t.json || true
        python3 "$scripts/dumpdiff.py" --except-moving h.json t.json ||
          { echo "by frame $frames more than the agents and bodies differ"; exit 1; }
        exit 0
      fi
    done
    echo "the replay parted on the target, yet every dump up to frame 600 is the same"
    exit 1 ;;
  campaign)
    for side in host target; do
      mkdir -p "$side"
      "on_$side" --headless --bot --bot-goal victory --scene LevelSelect --script "$scripts/bot/start-campaign.txt" \
        --seed 4 --seconds 7200 --save-dir "$side" --log "$side.log" --dump-state "$side.json" 2>"$side.err" ||
        { cat "$side.err"; exit 1; }
      grep -q "Campaign boss beaten" "$side.log" || { echo "the bot did not beat the boss on the $side"; exit 1; }
      python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); sys.exit(d["scene"] != "Victory")' "$side.json" ||
        { echo "the $side run did not end in the victory scene"; exit 1; }
      grep -h "beaten in" "$side.log"
    done
    cmp host/settings.json target/settings.json || { diff host/settings.json target/settings.json; exit 1; } ;;
  *) echo "same_game: no check named $check" >&2; exit 2 ;;
esac
