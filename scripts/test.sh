#!/usr/bin/env bash
# Sets up, builds the program and its tests and runs the whole test suite (windows offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --build build -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
