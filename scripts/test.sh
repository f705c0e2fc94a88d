#!/usr/bin/env bash
# Installs what is missing, builds Tarnwick with its tests and runs every test
# headless; then builds the tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan) and runs them there, and runs every
# fuzz target for 20 seconds (build-fuzz, clang). Exits non-zero when any test
# fails or any sanitizer or fuzz target reports. TW_TEST_QUICK=1 runs the first
# suite only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 --timeout 600
[ "${TW_TEST_QUICK:-0}" = 1 ] && exit 0

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=ON >/dev/null
cmake --build build-asan -j2
ctest --test-dir build-asan --output-on-failure -j2 --timeout 900

bash scripts/fuzz.sh all 20
