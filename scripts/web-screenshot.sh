#!/usr/bin/env bash
# Builds the browser page and draws it in headless Chromium, one PNG per
# option page at 1280 x 720 and one at a phone's width:
#   scripts/web-screenshot.sh [OUTPUT.png] [FLAGS]
# OUTPUT.png (default build/screenshots/page.png) shows the first page;
# OUTPUT-enemies.png, OUTPUT-items.png, OUTPUT-miscellaneous.png and
# OUTPUT-phone.png the others. FLAGS, when given, is typed into the flags box.
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-build/screenshots/page.png}
flags=${2:-}
bash scripts/install-deps.sh
site=$(bash scripts/web-build.sh)
mkdir -p "$(dirname "$output")"
/usr/bin/python3 scripts/web_screenshot.py "$site" "$output" $flags
