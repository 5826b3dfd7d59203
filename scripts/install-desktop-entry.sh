#!/usr/bin/env bash
# Puts Halcyra in the desktop's application menu: a desktop entry that starts the built program, and
# its icon, in the user's own data folder (no root needed). Run again after moving the build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_BUILD_DIR:-$root/build}"
program="$(cd "$build/bin" && pwd)/halcyra"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$data/applications" "$data/icons/hicolor/scalable/apps"
cp "$root/data/desktop/halcyra.svg" "$data/icons/hicolor/scalable/apps/halcyra.svg"
# The program's path goes in quoted, as the desktop entry format asks for paths with blanks.
sed "s|@PROGRAM@|\"${program//|/\\|}\"|" "$root/data/desktop/halcyra.desktop.in" >"$data/applications/halcyra.desktop"
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database -q "$data/applications" || true
echo "Halcyra is in the application menu ($data/applications/halcyra.desktop)."
