#!/usr/bin/env bash
# Sets up what playing needs, builds the game alone (the tests and benchmarks are
# test.sh's) and opens it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
TARGETS=nightwave scripts/build.sh
exec build/app/nightwave "$@"
