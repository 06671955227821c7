#!/usr/bin/env bash
# Prints the golden digest table of tests/support/golden_cases.h as the
# current code generates it, in the table's own format. With --write it also
# puts the new lines into that file (between its "golden table" markers);
# review the diff before committing: every moved digest is a changed game.
#
#   scripts/update-golden.sh [--write]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BRIMVALE_GOLDEN_BUILD:-build/golden}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIMVALE_BUILD_GUI=OFF \
  -DBRIMVALE_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" --target brimvale_tests -- -j2 > /dev/null
lines=$(BRIMVALE_PRINT_GOLDEN=1 "$build/tests/brimvale_tests" \
          --gtest_filter='GoldenOutputs.EveryCaseGivesItsRecordedDigest' | sed -n 's/^GOLDEN //p')
if [ -z "$lines" ]; then
  echo "the test printed no table" >&2
  exit 1
fi
count=$(printf '%s\n' "$lines" | wc -l)
if printf '%s\n' "$lines" | grep -q '""},$'; then
  echo "some case was refused: run the test to see why" >&2
  printf '%s\n' "$lines"
  exit 1
fi
printf '%s\n' "$lines"

if [ "${1:-}" = "--write" ]; then
  file=tests/support/golden_cases.h
  tmp=$(mktemp)
  awk -v lines="$lines" -v count="$count" '
    /golden table begin/ { print; print "inline constexpr std::array<GoldenCase, " count "> kGoldenCases{{";
                           print lines; print "}};"; skip = 1; next }
    /golden table end/ { skip = 0 }
    !skip { print }' "$file" > "$tmp"
  mv "$tmp" "$file"
  echo "written to $file"
  # A moved digest is another game for the same settings: the generator's
  # version goes up with it, and the table's new fingerprint beside it.
  fingerprint=$(awk -F'"' '/golden table begin/ { on = 1 } /golden table end/ { on = 0 }
                          on && /^ *\{/ { print $(NF - 1) }' "$file" | sha256sum | cut -c1-16)
  if ! grep -q "kGoldenFingerprint = \"$fingerprint\"" core/version.h; then
    echo "the digests moved: raise kGeneratorVersion in core/version.h and set kGoldenFingerprint = \"$fingerprint\""
  fi
fi
