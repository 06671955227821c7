#!/usr/bin/env bash
# Compares the in-process generation (BM_GenerateInMemory) of this tree with
# that of another commit, side by side in one session: both benchmarks are
# built in Release (the other commit in a temporary worktree under /tmp),
# then each round runs the two one after the other, five repetitions each,
# and keeps their median processor times. Prints every round and, at the
# end, the median of each side and the median of the rounds' ratios (this
# tree over the other; below 1 is faster). The machine's noise hits both
# sides of a round alike, so read the ratio.
#
#   bash bench/compare.sh [COMMIT] [ROUNDS]       (defaults: 065905a, 7)
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-065905a}
rounds=${2:-7}
here_build=${BRIMVALE_BENCH_BUILD:-build/bench}
base_tree=${BRIMVALE_COMPARE_TREE:-/tmp/brimvale-compare-$(git rev-parse --short "$base")}
[ -d "$base_tree" ] || git worktree add --detach "$base_tree" "$base" >/dev/null 2>&1

configure() {
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_GUI=OFF -DBRIMVALE_BUILD_BENCH=ON \
    >/dev/null
  cmake --build "$2" --target brimvale_bench >/dev/null
}
configure . "$here_build"
configure "$base_tree" "$base_tree/build"

median_us() {  # the median processor time of BM_GenerateInMemory, in microseconds
  "$1" --benchmark_filter='^BM_GenerateInMemory$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median": print(b["cpu_time"])'
}

here_all=(); base_all=(); ratios=()
printf '%-6s %14s %14s %8s\n' round "$base us" "this tree us" ratio
for r in $(seq "$rounds"); do
  b=$(median_us "$base_tree/build/bench/brimvale_bench")
  h=$(median_us "$here_build/bench/brimvale_bench")
  ratio=$(python3 -c "print(f'{$h / $b:.3f}')")
  printf '%-6s %14.1f %14.1f %8s\n' "$r" "$b" "$h" "$ratio"
  base_all+=("$b"); here_all+=("$h"); ratios+=("$ratio")
done
python3 - "${#base_all[@]}" "${base_all[@]}" "${here_all[@]}" "${ratios[@]}" <<'PY'
import statistics, sys
n = int(sys.argv[1]); v = [float(x) for x in sys.argv[2:]]
b, h, r = v[:n], v[n:2 * n], v[2 * n:]
print(f"median of {n} rounds: base {statistics.median(b):.1f} us, this tree {statistics.median(h):.1f} us, "
      f"ratio {statistics.median(r):.3f}")
PY
