#!/usr/bin/env bash
# Writes cli/hot-functions.txt: the functions one run of the command-line
# program executes, for the linker to lay out side by side at the front of
# the static program. A run then maps a dozen 64 KB windows of program code
# instead of nearly all forty, and the kernel has fewer pages to map and to
# tear down: the start and end of every run, which bench/cli_cost.sh
# measures against its floor.
#
#   scripts/hot-functions.sh
#
# The run is the one bench/cli_cost.sh times (a single game of the synthetic
# image, with music and a random colour), executed under valgrind's
# callgrind, which lists every function it enters. Valgrind shows the
# program a processor of its own, so the C library picks other variants of
# its string functions there than on this machine: gdb reads the variants it
# picks here from the program's resolved function slots and adds them.
# Functions renamed or added since the list was made are simply laid out
# after it; rerun this after larger changes (the list is sorted by name, so
# its diff shows what changed). Needs valgrind, gdb, python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BRIMVALE_BENCH_BUILD:-build/bench-rel}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_GUI=OFF > /dev/null
cmake --build "$build" --target brimvale-randomizer-cli brimvale_write_fixture > /dev/null
cli=$(realpath "$build/brimvale-randomizer-cli")
if ! file -b "$cli" | grep -q 'statically linked'; then
  echo "hot-functions.sh: $cli is not linked statically; the list is for the static program" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/brimvale_write_fixture" "$work/game.nes" 1
run=(--rom game.nes --seed 42 --flags JYHHB --music --color Random)
(cd "$work" && valgrind --tool=callgrind --demangle=no --callgrind-out-file=run.callgrind "$cli" "${run[@]}" \
  > /dev/null 2> valgrind.log) || { cat "$work/valgrind.log" >&2; exit 1; }

# The string functions the C library resolved for this processor: the
# targets of the program's IRELATIVE slots once it has started.
readelf -rW "$cli" | awk '/IRELATIV/ { print "0x" $1 }' > "$work/slots"
{
  echo "set pagination off"
  echo "break main"
  echo "run ${run[*]} > /dev/null 2>&1"
  while read -r slot; do echo "info symbol *(void **) $slot"; done < "$work/slots"
  echo "kill"
} > "$work/gdb.commands"
(cd "$work" && gdb -q -batch -x gdb.commands "$cli" > resolved 2> /dev/null) || true

python3 - "$work/run.callgrind" "$work/resolved" > cli/hot-functions.txt <<'PY'
import re
import sys

names, seen = [], set()
def add(name):
    # pugixml comes as one section: only its static objects are made in a
    # run, and the whole library at the front would cost more than it saves.
    if "pugi" in name:
        return
    if name not in seen and not name.startswith("0x"):
        seen.add(name)
        names.append(name)

# Each function's name appears once in full, the first time callgrind
# records it; later records give only its number.
with open(sys.argv[1]) as run:
    for line in run:
        match = re.match(r"^c?fn=\(\d+\) (\S+)", line)
        if match:
            add(match.group(1))
with open(sys.argv[2]) as resolved:
    for line in resolved:
        match = re.match(r"^(\S+) in section \.text", line)
        if match:
            add(match.group(1))
# In name order, so that a list made again after a change differs only where
# the functions do: inside the dozen windows the order matters little.
print("\n".join(sorted(names)))
PY
echo "cli/hot-functions.txt: $(wc -l < cli/hot-functions.txt) functions" >&2
