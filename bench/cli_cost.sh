#!/usr/bin/env bash
# Whole-process cost of the command-line program against the floor of what
# it promises for its output: a durable copy of the same image, written under
# a temporary name, synced, renamed into place and its folder synced
# (bench/durable_copy, linked as the program is), measured with hyperfine in
# paired rounds: each round times both commands one after the other, and the
# figure is the median over the rounds of the ratio of their median wall
# times, with the rounds' spread. Other work on the machine moves both
# commands of a round alike, so the ratio is steadier than either time. Both
# replace the file the run before them wrote, as a player's second run does.
#
#   bench/cli_cost.sh [ROUNDS] [RUNS_PER_ROUND]     (defaults: 5 and 40)
#
# Builds a Release tree in $BRIMVALE_BENCH_BUILD (default build/bench-rel);
# $BRIMVALE_CLI measures another build of the program instead (to compare).
# Needs hyperfine and python3 (Debian packages).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
runs=${2:-40}
build=${BRIMVALE_BENCH_BUILD:-build/bench-rel}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_GUI=OFF > /dev/null
cmake --build "$build" --target brimvale-randomizer-cli brimvale_write_fixture brimvale_durable_copy > /dev/null
cli=$(realpath "${BRIMVALE_CLI:-$build/brimvale-randomizer-cli}")
copier=$(realpath "$build/bench/brimvale_durable_copy")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/brimvale_write_fixture" "$work/game.nes" 1
cd "$work"
program="$cli --rom game.nes --seed 42 --flags JYHHB --music --color Random"
copy="$copier game.nes copy.nes"
linking() { file -b "$1" | grep -o 'statically linked\|dynamically linked'; }
echo "linking: program $(linking "$cli"), durable copy $(linking "$copier")"
for round in $(seq "$rounds"); do
  hyperfine -N --style none -w 3 -r "$runs" --export-json "round$round.json" "$program" "$copy" > /dev/null
done
python3 - "$rounds" <<'PY'
import json, statistics, sys
ratios = []
for r in range(1, int(sys.argv[1]) + 1):
    program, copy = (statistics.median(c["times"]) for c in json.load(open(f"round{r}.json"))["results"])
    ratios.append(program / copy)
    print(f"round {r}: program {program * 1000:.2f} ms, durable copy {copy * 1000:.2f} ms, ratio {program / copy:.2f}")
print(f"median ratio over {len(ratios)} rounds: {statistics.median(ratios):.2f} "
      f"(rounds from {min(ratios):.2f} to {max(ratios):.2f})")
PY
