#!/usr/bin/env bash
# Installs what is missing, builds the browser page and serves it on
# 127.0.0.1 (port 8080, or the one given) until interrupted:
#   scripts/web.sh [PORT]
# The page is static: the folder build/web/site can be copied to any web
# server as it is. Nothing in it asks any other address for anything.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
bash scripts/install-deps.sh
site=$(bash scripts/web-build.sh)
echo
echo "Serving $site at http://127.0.0.1:$port/ (Ctrl+C stops it)."
echo "Open http://127.0.0.1:$port/ in a web browser."
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
