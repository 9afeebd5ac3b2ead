#!/usr/bin/env bash
# Sets up and builds kelvo (the program only, no tests), installs it into its program folder
# and starts it there. The program folder holds the user's settings, marked-file lists and
# recycle bin, so it lives outside the source tree: `rm -rf build` or `git clean` leave it
# alone.
#
#   bash scripts/run.sh [program folder]
#
# The folder is the argument, else $KELVO_PROGRAMMORDNER, else ~/.local/share/kelvo
# (${XDG_DATA_HOME:-~/.local/share}/kelvo).
set -euo pipefail
cd "$(dirname "$0")/.."

ordner="${1:-${KELVO_PROGRAMMORDNER:-${XDG_DATA_HOME:-$HOME/.local/share}/kelvo}}"

bash scripts/setup.sh
cmake --build build -j "$(nproc)" --target kelvo

mkdir -p "$ordner"
# Through a new file and a rename, so a copy of kelvo that is still running keeps its file.
install -m 755 build/kelvo "$ordner/.kelvo.neu"
mv -f "$ordner/.kelvo.neu" "$ordner/kelvo"
echo "kelvo: Programmordner $ordner"
exec "$ordner/kelvo"
