#!/usr/bin/env bash
# Configures and builds Halcyra into build/ (or $HALCYRA_BUILD_DIR): everything, or only the
# targets named in $HALCYRA_BUILD_TARGETS (blank-separated).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
if [ -n "${HALCYRA_BUILD_TARGETS:-}" ]; then
  read -r -a targets <<<"$HALCYRA_BUILD_TARGETS"
  cmake --build "$build" --target "${targets[@]}"
else
  cmake --build "$build"
fi
