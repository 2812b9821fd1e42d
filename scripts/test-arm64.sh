#!/usr/bin/env bash
# The game for the phone's processor: cross-builds the headless game, its tests and its
# benchmarks for arm64 (CMake preset arm64, into build-arm64/), runs every test under
# qemu-aarch64-static, and compares the same replay and the same seeded level against
# this machine's own build (HOST_BUILD_DIR, default build/, built first by test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
HOST_BUILD_DIR=${HOST_BUILD_DIR:-build}
cmake --build "$HOST_BUILD_DIR" --target nightwave
cmake --preset arm64 -DNIGHTWAVE_HOST_BUILD="$(realpath "$HOST_BUILD_DIR")" >/dev/null
cmake --build --preset arm64
ctest --preset arm64 -j "$(nproc)"
