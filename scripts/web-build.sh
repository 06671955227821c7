#!/usr/bin/env bash
# Builds the browser page with Emscripten into build/web/site (or
# $BRIMVALE_WEB_BUILD/site): the generator module (brimvale.js and
# brimvale.wasm) beside the page's HTML, CSS and JavaScript. Prints the folder.
#
# Emscripten's system libraries come prebuilt with Debian's package (its
# frozen cache), so nothing is compiled into a cache here; a build that needs
# another variant of them can set EM_CACHE to a folder under build/ and
# EM_FROZEN_CACHE=0 to build it there once.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BRIMVALE_WEB_BUILD:-build/web}
# Emscripten's JavaScript optimizer finds its modules here with Debian's Node.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# A fresh clone has no build folder yet: the configure log goes beside it.
mkdir -p "$(dirname "$build")"
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_WERROR=ON > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" >&2
echo "$build/site"
