#!/usr/bin/env bash
# Builds Halcyra and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
exec "$build/bin/halcyra" "$@"
