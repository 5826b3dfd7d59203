#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need (only what is missing).
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  lld  # links the program with its start-up code placed together
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libxcb1-dev  # a close box pressed while a modal question is up is read from X11
  libswe-dev swe-basic-data swe-standard-data swetest
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng
  libsqlite3-dev libgif-dev libpng-dev
  qt6-multimedia-dev libsndfile1-dev  # session recordings: sound input and output, wave files
  fonts-noto-core xdg-utils tzdata
  curl python3
  poppler-utils  # pdftotext: the tests read back what was printed to PDF
  libarchive-dev  # teacher settings packages (zip) are packed and checked by the program itself
  xvfb openbox x11-utils wmctrl  # window tests under a real window manager: a display, openbox, xprop, xwininfo, wmctrl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
