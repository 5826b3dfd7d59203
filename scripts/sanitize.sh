#!/usr/bin/env bash
# Builds the whole program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer, linked
# with link-time optimisation and -Wodr (two different types of one name in one program stop the
# link), into build-sanitize/ (or $HALCYRA_SANITIZE_BUILD_DIR), then runs every test. Not part of CI:
# it takes a long while. SANITIZE_JOBS (default: all cores) compile jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="${SANITIZE_JOBS:-$(nproc)}"
sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
lto="-flto=auto -Wodr -Werror=odr -Werror=lto-type-mismatch"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHALCYRA_BENCH=OFF -DHALCYRA_PCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers -flto=auto" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers $lto"
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# Qt's own allocations at exit are not ours to chase; everything else stops the test that meets it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest -j "$jobs" --timeout 1800 --output-on-failure
