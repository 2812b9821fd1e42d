#!/usr/bin/env bash
# Sets everything up and opens the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/app/nightwave "$@"
