#!/usr/bin/env bash
# Builds the chart-file fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) into
# build-fuzz/ (or $HALCYRA_FUZZ_BUILD_DIR) and runs each for $FUZZ_SECONDS seconds (default 90).
# Not part of CI. Findings (crash-*, leak-*, timeout-*) are left in the build folder's fuzz-out/.
#   scripts/fuzz_chartfiles.sh                  all targets
#   scripts/fuzz_chartfiles.sh current_format   one target
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-90}"
targets=("${@:-current_format record_formats comment_chunks chart_files}")
read -r -a targets <<<"${targets[*]}"

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHALCYRA_FUZZ=ON -DHALCYRA_TESTS=OFF -DHALCYRA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
fi
cmake --build "$build" -j "${FUZZ_JOBS:-4}" --target "${targets[@]/%/_fuzz}"

export QT_QPA_PLATFORM=offscreen
# Undefined behaviour stops the run and leaves its input, like a crash.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
out="$build/fuzz-out"
status=0
for t in "${targets[@]}"; do
  corpus="$out/$t/corpus"
  mkdir -p "$corpus" "$out/$t/findings"
  seeds="$root/halcyra/chartfiles/fuzz/seeds/$t"
  [ -d "$seeds" ] || seeds=""
  echo "== $t for ${seconds}s"
  "$build/halcyra/chartfiles/fuzz/${t}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
    -timeout=10 -artifact_prefix="$out/$t/findings/" "$corpus" ${seeds:+"$seeds"} || status=1
done
# A target that found something leaves its input in findings/; the run as a whole then fails.
exit "$status"
