#!/usr/bin/env bash
# Writes halcyra/app/startup_functions.txt: the program's own functions that a warm start runs up to
# its first shown main window, which the link places side by side. Run it on a Release build after
# start-up changed much (a stale list still links; the functions it misses are only placed apart).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_BUILD_DIR:-$root/build}"
program="$build/bin/halcyra"
home="$(mktemp -d)"
trace="$(mktemp)"
trap 'rm -rf "$home" "$trace"' EXIT
export QT_QPA_PLATFORM=offscreen HALCYRA_QUIT_WHEN_SHOWN=1 HALCYRA_HOME="$home/"
# The first start makes the user's files; the second is the warm start that is traced.
"$program" >/dev/null 2>&1 || true
valgrind --tool=callgrind --callgrind-out-file="$trace" --demangle=no --compress-strings=no \
  --dump-instr=no "$program" >/dev/null 2>&1 || true
# Names of functions (fn=) while the object (ob=) is the program itself; the symbols of the
# program are kept, the loader's and the libraries' left out.
awk -v prog="$program" '
  /^ob=/ { ob = substr($0, 4) }
  /^fn=/ { if (ob == prog) print substr($0, 4) }
' "$trace" | grep -v -e '^(below main)$' -e '^0x' | LC_ALL=C sort -u >"$root/halcyra/app/startup_functions.txt"
wc -l <"$root/halcyra/app/startup_functions.txt"
