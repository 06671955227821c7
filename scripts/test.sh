#!/usr/bin/env bash
# Installs what is missing, checks that every relative link and anchor of the
# README and the guides leads somewhere (scripts/check-doc-links.py, under a
# second), then builds and runs every test twice:
#  1. g++, Debug, AddressSanitizer and UndefinedBehaviorSanitizer;
#  2. clang++, optimized (RelWithDebInfo), the same sanitizers, with the fuzz
#     targets, which ctest runs for a short smoke time (about 30 s in all).
# Warnings are errors in both. The golden digests run in both builds, so the
# output bytes are checked with both compilers, unoptimized and optimized.
# Then the browser page (scripts/web-test.sh): the WebAssembly module in Node
# and the page in headless Chromium, against the g++ build's fixtures and
# command-line program; then the HTML spoiler of a synthetic image in headless
# Chromium (scripts/map-spoiler-test.sh), which also leaves its screenshots,
# and the survey's report the same way (scripts/survey-report-test.sh); last the Debian package (scripts/package-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
python3 scripts/check-doc-links.py
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

build=build/test-gcc
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
  -DBRIMVALE_WERROR=ON -DBRIMVALE_SANITIZE=ON > /dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j 2

build=build/test-clang
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBRIMVALE_WERROR=ON -DBRIMVALE_FUZZ=ON -DBRIMVALE_BUILD_GUI=OFF -DBRIMVALE_BUILD_BENCH=OFF \
  > /dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j 2

bash scripts/web-test.sh build/test-gcc
bash scripts/map-spoiler-test.sh build/test-gcc
bash scripts/survey-report-test.sh build/test-gcc
# The Debian package: built, validated, installed, run, purged and built
# again from another folder (needs root or sudo to install).
bash scripts/package-test.sh build/test-gcc
