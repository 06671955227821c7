#!/usr/bin/env bash
# Builds the window, starts it on a private X server (Xvfb) and saves it as
# PNG images, one per option page, so that anyone can look at the window
# without a display:
#   scripts/screenshot.sh [OUTPUT.png] [FLAGS]
# OUTPUT.png (default build/screenshots/window.png) shows the first page;
# OUTPUT-enemies.png, OUTPUT-items.png and OUTPUT-miscellaneous.png the
# others. FLAGS, when given, is set into the flags box first (e.g. JYHGV).
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-build/screenshots/window.png}
flags=${2:-}
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_TESTS=OFF \
  -DBRIMVALE_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" --target brimvale-window-shot
mkdir -p "$(dirname "$output")"
args=("$output")
[ -n "$flags" ] && args+=("$flags")
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  "$build/brimvale-window-shot" "${args[@]}"
