#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window. Without
# a display the window cannot be shown: this says so and prints the
# command-line program's help instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_TESTS=OFF \
  -DBRIMVALE_BUILD_BENCH=OFF > /dev/null
cmake --build "$build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the
window cannot be opened here. Run scripts/screenshot.sh to see what it looks
like; the command-line program below works without a display. The same
randomizer also runs in a web browser: bash scripts/web.sh builds the page
and serves it at http://127.0.0.1:8080/.

TEXT
  exec "$build/brimvale-randomizer-cli" --help
fi
exec "$build/brimvale-randomizer" "$@"
