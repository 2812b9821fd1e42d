#!/usr/bin/env bash
# Sets everything up and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 600
# The same game built for arm64 and tested under emulation, and compared with this build.
HOST_BUILD_DIR="${BUILD_DIR:-build}" scripts/test-arm64.sh
# Every input the game reads, fuzzed for a minute each (side by side).
scripts/fuzz.sh
