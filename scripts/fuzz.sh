#!/usr/bin/env bash
# Builds the libFuzzer targets (every halcyra/*/fuzz/<name>_fuzz.cpp) with clang, AddressSanitizer
# and UBSan into build-fuzz/ (or $HALCYRA_FUZZ_BUILD_DIR) and runs the chosen ones for a given time.
# Not part of CI. Findings (crash-*, leak-*, timeout-*, oom-*) are left in fuzz-out/<target>/findings/;
# each run's last statistics (runs, coverage) go to fuzz-out/summary.txt.
#   scripts/fuzz.sh                          every target, $FUZZ_SECONDS (default 90) seconds each
#   scripts/fuzz.sh -t 600 profile_files     one target for ten minutes
#   scripts/fuzz.sh -l                       list the targets
# FUZZ_PARALLEL (default 1) targets run at once; FUZZ_JOBS (default 4) compile jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCYRA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-90}"
parallel="${FUZZ_PARALLEL:-1}"

all_targets() {
  find "$root/halcyra" -path '*/fuzz/*_fuzz.cpp' -printf '%f\n' | sed 's/_fuzz\.cpp$//' | sort
}

while getopts "t:l" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    l) all_targets; exit 0 ;;
    *) echo "usage: $0 [-t seconds] [-l] [target...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ "$#" -gt 0 ]; then targets=("$@"); else mapfile -t targets < <(all_targets); fi
for t in "${targets[@]}"; do
  if ! all_targets | grep -qx "$t"; then echo "unknown fuzz target: $t (see $0 -l)" >&2; exit 2; fi
done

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
mkdir -p "$out"

run_one() {
  local t="$1" binary seeds corpus log
  binary="$(find "$build/halcyra" -name "${t}_fuzz" -type f -perm -u+x | head -n 1)"
  seeds="$(find "$root/halcyra" -path "*/fuzz/seeds/$t" -type d | head -n 1)"
  corpus="$out/$t/corpus"
  log="$out/$t/last-run.log"
  mkdir -p "$corpus" "$out/$t/findings"
  echo "== $t for ${seconds}s"
  local status=0
  "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/$t/findings/" "$corpus" ${seeds:+"$seeds"} >"$log" 2>&1 || status=$?
  # The last status line holds the run count and the coverage reached.
  local last
  last="$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)"
  printf '%s\t%s\t%ss\texit %s\t%s\n' "$(date -u +%FT%TZ)" "$t" "$seconds" "$status" "$last" >>"$out/summary.txt"
  echo "   $t: exit $status; $last"
  return "$status"
}

status=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=("$!")
  if [ "${#pids[@]}" -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
# A target that found something leaves its input in findings/; the run as a whole then fails.
exit "$status"
