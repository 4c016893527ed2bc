#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-5compat-dev libqscintilla2-qt6-dev qt6-multimedia-dev qt6-image-formats-plugins
  libqt6svg6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libhunspell-dev hunspell-en-us hunspell-en-gb hunspell-de-de hunspell-cs hunspell-sk hunspell-fr hunspell-ru hunspell-pl
  hunspell hunspell-es hunspell-it hunspell-ro hunspell-el  # Latin: Debian packages no Hunspell dictionary; put la_LA.aff/.dic in dict/Hunspell/
  libarchive-dev libsquish-dev
  xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core fonts-wqy-microhei adwaita-icon-theme
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
