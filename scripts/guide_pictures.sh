#!/usr/bin/env bash
# Pictures of the windows for the user guide (data/help/pictures/<menu item>.png): the window fit
# test opens every window the main menus reach, as it shows on an 800x600 screen with one chart cast
# at the default place, and saves each one in the order they open (file and folder choosers left
# out). An item's picture is the first window it opens, its own; the windows its buttons open come
# after it. The items in `inside` are pictured by the last window they open instead (the guide shows
# the transits' time map). Run it after a window changes, on a built tree (HALCYRA_BUILD_DIR,
# default build/). Needs ImageMagick's convert.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_BUILD_DIR:-$root/build}"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
# Qt's offscreen screen at 800x600.
printf '{"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}' \
  >"$shots/screen.json"
QT_QPA_PLATFORM="offscreen:configfile=$shots/screen.json" HY_SCREENSHOT_DIR="$shots" \
  "$build/halcyra/app/hy_app_tests" --gtest_filter='WindowFitStartTest.EveryMenuWindowFitsTheSmallScreens' >/dev/null 2>&1 \
  || { echo "The window fit test failed: run it alone to see why." >&2; exit 1; }
out="$root/data/help/pictures"
mkdir -p "$out"
inside=" DynTransits "
for first in "$shots"/*-0-800x600.png "$shots"/MainWindow-800x600.png; do
  name="$(basename "$first")"
  item="${name%%-*}"
  own="$first"
  [[ "$inside" == *" $item "* ]] && own="$(ls "$shots/$item"-*800x600.png | sort -V | tail -1)"
  # 256 colours: a third of the size, the text as sharp.
  convert "$own" -strip +dither -colors 256 "PNG8:$out/$item.png"
done
echo "Pictures written to $out"
