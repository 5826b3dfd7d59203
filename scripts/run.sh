#!/usr/bin/env bash
# Builds the program (only what it needs: no tests, no benchmarks) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_BUILD_DIR:-$root/build}"
HALCYRA_BUILD_TARGETS=halcyra bash "$root/scripts/build.sh"
exec "$build/bin/halcyra" "$@"
