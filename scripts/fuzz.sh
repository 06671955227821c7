#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS, one after the other.
#
#   scripts/fuzz.sh SECONDS [TARGET...]
#
# Corpora grow in $BRIMVALE_FUZZ_BUILD/fuzz-corpus/<target> (kept between
# runs, never committed); every crash, leak, timeout or out-of-memory input is
# written to $BRIMVALE_FUZZ_BUILD/fuzz-findings/<target>/ and the script then
# exits 1. Replay one with: <build>/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
all_targets=(generation_fuzz flags_fuzz seed_path_fuzz game_text_fuzz settings_fuzz map_drawing_fuzz bps_fuzz)
targets=("${@:-${all_targets[@]}}")

build=${BRIMVALE_FUZZ_BUILD:-build/fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBRIMVALE_WERROR=ON -DBRIMVALE_FUZZ=ON -DBRIMVALE_BUILD_GUI=OFF -DBRIMVALE_BUILD_BENCH=OFF \
  > /dev/null
cmake --build "$build" --target brimvale_fuzz_seeds "${targets[@]}" -- -j2
"$build/fuzz/brimvale_fuzz_seeds" "$build/fuzz-seeds" > /dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  log="$build/fuzz-logs/$target.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  echo "== $target: ${seconds}s (log: $log)"
  set +e
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$build/fuzz-seeds/$target" \
    > "$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  [ -n "$runs" ] || runs=$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' || echo "?")
  found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
            -o -name 'oom-*' \) | wc -l)
  units=$(find "$corpus" -type f | wc -l)
  summary+=("$(printf '%-16s %12s executions  %6s corpus inputs  %3s findings  exit %s' \
                "$target" "$runs" "$units" "$found" "$rc")")
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    grep -m1 -E 'ERROR|runtime error|check failed' "$log" || true
  fi
done
echo
printf '%s\n' "${summary[@]}"
exit $status
