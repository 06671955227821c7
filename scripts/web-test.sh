#!/usr/bin/env bash
# The browser page's tests, run by scripts/test.sh after a native build:
#   scripts/web-test.sh NATIVE_BUILD
# builds the page, writes the fixture images with the native
# brimvale-write-fixtures, runs the module's tests in Node, then the page's
# tests in headless Chromium against the native command-line program.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:?usage: scripts/web-test.sh NATIVE_BUILD}
site=$(bash scripts/web-build.sh)
# The accessibility checker the page's test loads into the page, at the
# version the lock file names, from the npm registry.
npm ci --prefix web/tests --no-audit --no-fund --loglevel=error > /dev/null
fixtures=$(mktemp -d)
trap 'rm -rf "$fixtures"' EXIT
"$native/tests/brimvale-write-fixtures" "$fixtures" > /dev/null
echo "module: $(stat -c %s "$site/brimvale.wasm") bytes of WebAssembly, $(stat -c %s "$site/brimvale.js") bytes of JavaScript"

echo "== the module in Node"
BRIMVALE_WEB_SITE="$site" BRIMVALE_FIXTURES="$fixtures" node --test web/tests/module.test.mjs

echo "== the page in headless Chromium"
# Debian's Selenium belongs to Debian's Python.
/usr/bin/python3 web/tests/browser_test.py "$site" "$fixtures" "$native/brimvale-randomizer-cli"
