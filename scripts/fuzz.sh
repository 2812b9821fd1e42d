#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, libFuzzer, ASan and UBSan) into build-fuzz/ and
# runs every one side by side for FUZZ_SECONDS (default 60), each after the inputs
# kept under fuzz/regressions/TARGET/. Seeds are the game's own files (copied into
# build-fuzz/corpus/TARGET/) and fuzz/seeds/TARGET/. Any crash,
# sanitizer report, leak or hang (an input slower than FUZZ_TIMEOUT, default 10 s)
# fails the run; the input that did it is left in build-fuzz/findings/TARGET/.
# Extra arguments go to the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
RUN_SECONDS=${FUZZ_SECONDS:-60}
TIMEOUT=${FUZZ_TIMEOUT:-10}
BUILD=build-fuzz
TARGETS=(settings script set replay scene template textures materials meshes clips controllers)

cmake --preset fuzz "$@" >/dev/null
cmake --build "$BUILD"

# The game's own files of a target's kind. They are copied into the working corpus
# rather than named as corpus folders, so that nothing libFuzzer writes (new inputs,
# a merge) can ever land in content/: the game ships and hashes what is there.
own_files() {
  case "$1" in
    scene) echo content/scenes/*.json ;;
    template) find content/templates -name '*.json' ;;
    textures | materials | meshes | clips | controllers) [ -d "content/$1" ] && echo content/"$1"/*.json ;;
    script) echo docs/*.script ;;
  esac
  return 0
}

# Words of content for the JSON inputs: every component type and reflected field name,
# quoted as content writes them, so mutations put real names where names go.
DICT="$BUILD/content.dict"
{
  printf '"\\"%s\\""\n' type fields components children template overrides name tag position rotation scale
  grep -rhoE 'NW_COMPONENT\([A-Za-z0-9_]+\)' src | sed -E 's/NW_COMPONENT\((.*)\)/"\\"\1\\""/'
  grep -rhoE 'r\.(pub|priv)\("[A-Za-z0-9_]+"' src | sed -E 's/.*\("(.*)"/"\\"\1\\""/'
} | sort -u >"$DICT"
dict() {
  case "$1" in
    settings | script | replay) ;;
    *) echo "-dict=$DICT" ;;
  esac
}

failed=()
pids=()
for t in "${TARGETS[@]}"; do
  work="$BUILD/corpus/$t"
  findings="$BUILD/findings/$t"
  mkdir -p "$work" "$findings"
  # Templates of different folders share names (Tile0.json): keep each under its path.
  for f in $(own_files "$t"); do cp "$f" "$work/$(echo "$f" | tr / _)"; done
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    if ! "$BUILD/fuzz/fuzz_$t" -timeout="$TIMEOUT" fuzz/regressions/"$t"/* >"$findings/regressions.log" 2>&1; then
      echo "fuzz_$t: a regression input fails again (see $findings/regressions.log)" >&2
      failed+=("$t")
    fi
  fi
  # -close_fd_mask=3: the game's own messages about refused input would drown the report.
  "$BUILD/fuzz/fuzz_$t" -max_total_time="$RUN_SECONDS" -timeout="$TIMEOUT" -rss_limit_mb=2048 \
    -print_final_stats=1 -close_fd_mask=1 $(dict "$t") -artifact_prefix="$findings/" "$work" $([ -d "fuzz/seeds/$t" ] && echo "fuzz/seeds/$t") \
    >"$findings/run.log" 2>&1 &
  pids+=($!)
done

for i in "${!TARGETS[@]}"; do
  t=${TARGETS[$i]}
  log="$BUILD/findings/$t/run.log"
  if wait "${pids[$i]}"; then
    stats=$(grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" | sed 's/stat:://; s/: */=/' | tr '\n' ' ')
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1)
    echo "fuzz_$t: ok, $stats$cov"
  else
    echo "fuzz_$t: FAILED, see $log" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -5 >&2 || true
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
