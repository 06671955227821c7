#!/usr/bin/env bash
# The survey's HTML report in headless Chromium, run by scripts/test.sh after
# a native build:   scripts/survey-report-test.sh NATIVE_BUILD
# writes the survey of 1,000 games of a synthetic image that carries map
# graphics with the native brimvale-write-survey, checks the report loads
# with no console message and no request and that the item list switches the
# pictures, and leaves its screenshot in build/screenshots/survey-report.png
# (and the summary beside it, survey-summary.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:?usage: scripts/survey-report-test.sh NATIVE_BUILD}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build/screenshots
"$native/tests/brimvale-write-survey" "$work" 1000
cp "$work/survey.txt" build/screenshots/survey-summary.txt
echo "== the survey report in headless Chromium ($(stat -c %s "$work/survey.html") bytes)"
/usr/bin/python3 tests/tools/survey_report_check.py "$work/survey.html" build/screenshots/survey-report.png
