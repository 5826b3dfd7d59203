#!/usr/bin/env bash
# Builds the program (only what it needs: no tests, no benchmarks) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_BUILD_DIR:-$root/build}"
HALCYRA_BUILD_TARGETS=halcyra bash "$root/scripts/build.sh"
# The application menu gets an entry that starts this build again without building.
bash "$root/scripts/install-desktop-entry.sh" || echo "The desktop entry could not be installed." >&2
exec "$build/bin/halcyra" "$@"
