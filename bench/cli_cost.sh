#!/usr/bin/env bash
# Whole-process cost of the command-line program against the floor of what
# it promises for its output: a durable copy of the same image, written under
# a temporary name, synced, renamed into place and its folder synced
# (bench/durable_copy, linked as the program is). Both replace the file the
# run before them wrote, as a player's second run does.
#
# Each round runs the two commands in turn, one run of each after the other,
# so that other work on the machine falls on both alike; it keeps the median
# wall time and the median processor time (user and system, the kernel's own
# count) of each. The figures are the medians over the rounds of the ratios
# of those medians, with the rounds' spread. The wall time rests mostly on
# the two syncs, which a busy disk stretches; the processor time is the work
# the program adds to the floor.
#
#   bench/cli_cost.sh [ROUNDS] [RUNS_PER_ROUND]     (defaults: 5 and 40)
#
# Builds a Release tree in $BRIMVALE_BENCH_BUILD (default build/bench-rel);
# $BRIMVALE_CLI measures another build of the program instead (to compare).
# Needs python3.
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
linking() { file -b "$1" | grep -o 'statically linked\|dynamically linked\|static-pie linked'; }
echo "linking: program $(linking "$cli"), durable copy $(linking "$copier")"
python3 - "$rounds" "$runs" "$cli" "$copier" <<'PY'
import os, statistics, sys, time

rounds, runs = int(sys.argv[1]), int(sys.argv[2])
program = [sys.argv[3], "--rom", "game.nes", "--seed", "42", "--flags", "JYHHB", "--music", "--color", "Random"]
copy = [sys.argv[4], "game.nes", "copy.nes"]
quiet = os.open(os.devnull, os.O_WRONLY)

def run(argv):
    """Wall and processor time of one run, in milliseconds."""
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, quiet, 1), (os.POSIX_SPAWN_DUP2, quiet, 2)])
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - start) / 1e6
    if status != 0:
        sys.exit(f"{argv[0]} failed with status {status}")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000

wall_ratios, cpu_ratios = [], []
for r in range(1, rounds + 1):
    times = {"program": [], "copy": []}
    for i in range(runs + 3):  # the first three of each warm the caches
        for name, argv in (("program", program), ("copy", copy)):
            t = run(argv)
            if i >= 3:
                times[name].append(t)
    wall = {k: statistics.median(t[0] for t in v) for k, v in times.items()}
    cpu = {k: statistics.median(t[1] for t in v) for k, v in times.items()}
    wall_ratios.append(wall["program"] / wall["copy"])
    cpu_ratios.append(cpu["program"] / cpu["copy"])
    print(f"round {r}: wall: program {wall['program']:.2f} ms, durable copy {wall['copy']:.2f} ms, "
          f"ratio {wall_ratios[-1]:.2f}; processor: {cpu['program']:.2f} ms against {cpu['copy']:.2f} ms, "
          f"ratio {cpu_ratios[-1]:.2f}")
for what, ratios in (("wall", wall_ratios), ("processor", cpu_ratios)):
    print(f"median {what} ratio over {len(ratios)} rounds: {statistics.median(ratios):.2f} "
          f"(rounds from {min(ratios):.2f} to {max(ratios):.2f})")
PY
