#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and configures the build folder ./build.
# Building is left to run.sh (the program only) and test.sh (program and tests). Further
# packages a caller needs come as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins libqscintilla2-qt6-dev
          qt6-translations-l10n libqscintilla2-qt6-l10n
          libgtest-dev googletest fonts-dejavu-core fonts-liberation2
          libvips-dev libvips-tools libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev
          libheif-dev libheif-examples libraw-dev
          qt6-webengine-dev xvfb xauth xdotool dbus-daemon
          libhunspell-dev hunspell-de-de tidy libgumbo-dev libimage-exiftool-perl
          exfat-fuse exfatprogs "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_TESTS=ON "${launcher[@]}"
