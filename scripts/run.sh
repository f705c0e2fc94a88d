#!/usr/bin/env bash
# Installs what is missing, builds Tarnwick and starts it on the simulated bus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set), so Tarnwick cannot open its window here."
  echo "Start it under a virtual X server instead:"
  echo "  xvfb-run -a -s \"-screen 0 1280x800x24\" ./build/src/tarnwick"
  exit 2
fi
exec ./build/src/tarnwick
