#!/usr/bin/env bash
# The long soak: the bot plays DAYS in-game days (default 100) of Level1 headless,
# the campaign moving on whenever it wins (and starting again at level select after
# the twelfth boss), under the sanitizers. Not part of the test command: it takes
# the better part of an hour.
#
#   cmake --preset sanitize && cmake --build build-sanitize --target nightwave
#   scripts/soak.sh                         # build-sanitize, 100 days, seed 1
#   BUILD=build FPS=60 scripts/soak.sh      # the optimised build, for the frame cost
#
# Writes OUT (default soak-out/): soak.log (the game's log), samples.csv (one row
# every 10 s of game time: game seconds, days played, objects, live enemies,
# resident kB, wall ms per frame), the sanitizers' reports (asan.*, ubsan.*; none
# is the goal) and soak.png, the plot of objects, enemies and memory over the days
# (needs gnuplot: apt-get install gnuplot-nox). Exit status 1 when a sanitizer spoke
# or the run did not end by itself after its days. `scripts/soak.sh --report` only
# reads OUT/soak.log again (a run stopped early, or one still going) and redoes the
# samples, the summary and the plot.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-sanitize}
DAYS=${DAYS:-100}
SEED=${SEED:-1}
FPS=${FPS:-30}
OUT=${OUT:-soak-out}
mkdir -p "$OUT"
# The sanitizers want a whole path; OUT may be given either way.
OUT=$(realpath "$OUT")
export ASAN_OPTIONS="log_path=$OUT/asan:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="log_path=$OUT/ubsan:print_stacktrace=1"

rc=0
wall="(not run here)"
if [[ ${1:-} != --report ]]; then
  rm -rf "$OUT/save" "$OUT"/asan.* "$OUT"/ubsan.*
  start=$(date +%s)
  "$BUILD/app/nightwave" --headless --scene Level1 --seed "$SEED" --fps "$FPS" --bot --bot-goal endless \
    --bot-days "$DAYS" --save-dir "$OUT/save" --log "$OUT/soak.log" 2>"$OUT/stderr.txt"
  rc=$?
  wall=$(($(date +%s) - start))
fi

echo "game_s,days,objects,enemies,rss_kb,frame_ms" >"$OUT/samples.csv"
awk '/^bot: status/ {print $4 "," $6 "," $10 "," $12 "," $14 "," $16}' "$OUT/soak.log" >>"$OUT/samples.csv"
reports=$(ls "$OUT"/asan.* "$OUT"/ubsan.* 2>/dev/null | wc -l)
won=$(grep -c "bot: boss .* beaten" "$OUT/soak.log")
deaths=$(grep -c "bot: died" "$OUT/soak.log")
campaigns=$(grep -c "bot: campaign over" "$OUT/soak.log")
last=$(tail -1 "$OUT/samples.csv")
{
  if [[ ${1:-} == --report ]]; then echo "build $BUILD, seed $SEED, $FPS frames a second (read again from $OUT/soak.log)"; else echo "build $BUILD, seed $SEED, $FPS frames a second, $wall s wall, exit $rc"; fi
  echo "days played: $(tail -1 "$OUT/samples.csv" | cut -d, -f2) of $DAYS"
  echo "bosses beaten $won, campaigns finished $campaigns, deaths $deaths"
  echo "sanitizer reports: $reports"
  echo "last sample (game_s,days,objects,enemies,rss_kb,frame_ms): $last"
  awk -F, 'NR > 1 { if ($3 > mo) mo = $3; if ($4 > me) me = $4; if ($5 > mr) mr = $5; if (NR == 2) fr = $5 }
           END { print "most objects " mo ", most live enemies " me ", resident kB first " fr ", most " mr }' "$OUT/samples.csv"
} | tee "$OUT/summary.txt"

if command -v gnuplot >/dev/null; then
  gnuplot <<PLOT
set terminal pngcairo size 1100,900 font "DejaVu Sans,11"
set output "$OUT/soak.png"
set datafile separator ","
set grid
set key top left opaque
# From zero, so that a bounded line looks as flat as it is.
set yrange [0:*]
set multiplot layout 3,1 title "Soak: the bot plays $DAYS in-game days of Level1 ($BUILD, seed $SEED, $FPS fps)"
set ylabel "objects in the scene"
plot "$OUT/samples.csv" every ::1 using 2:3 with lines lw 1.5 title "objects"
set ylabel "live enemies"
plot "" every ::1 using 2:4 with lines lw 1.5 lc rgb "#c03030" title "live enemies"
set xlabel "in-game days played in Level1"
set ylabel "resident memory (MB)"
set key bottom right opaque
plot "" every ::1 using 2:(\$5/1024) with lines lw 2 lc rgb "#3070c0" title "resident memory"
unset multiplot
PLOT
fi
[[ $rc == 0 && $reports == 0 ]]
