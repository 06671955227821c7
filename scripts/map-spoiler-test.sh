#!/usr/bin/env bash
# The HTML spoiler in headless Chromium, run by scripts/test.sh after a native
# build:   scripts/map-spoiler-test.sh NATIVE_BUILD
# writes the spoiler of a real generation of a synthetic image that carries
# map graphics with the native brimvale-write-map-spoiler, checks it loads
# with no console message and no request, and leaves its screenshots in build/screenshots/ (map-spoiler.png
# and map-spoiler-phone.png), which anyone can make again this way.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:?usage: scripts/map-spoiler-test.sh NATIVE_BUILD}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build/screenshots
"$native/tests/brimvale-write-map-spoiler" "$work/spoiler.html" > /dev/null
echo "== the HTML spoiler in headless Chromium ($(stat -c %s "$work/spoiler.html") bytes)"
# Debian's Selenium belongs to Debian's Python.
/usr/bin/python3 tests/tools/map_spoiler_check.py "$work/spoiler.html" build/screenshots/map-spoiler.png
