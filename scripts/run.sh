#!/usr/bin/env bash
# Sets up, builds and starts kelvo; its build folder is its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/kelvo
