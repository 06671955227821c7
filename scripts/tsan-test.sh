#!/usr/bin/env bash
# The code that runs on several threads, under ThreadSanitizer: the survey's
# tests, in this process and as the command-line program runs it on every
# core (tests/survey/survey_test.cpp, tests/cli/separate_processes_test.cpp).
# Any data race ends the run with an error.
#
#   scripts/tsan-test.sh
#
# Builds with clang++ in $BRIMVALE_TSAN_BUILD (default build/test-tsan),
# without the window and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BRIMVALE_TSAN_BUILD:-build/test-tsan}
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DBRIMVALE_WERROR=ON -DBRIMVALE_TSAN=ON -DBRIMVALE_BUILD_GUI=OFF -DBRIMVALE_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" --target brimvale_tests brimvale-randomizer-cli brimvale-write-survey
ctest --test-dir "$build" --output-on-failure -j 2 -R '^(Survey|SurveyWorkflow|SurveyJson|SeparateProcesses)\.'
