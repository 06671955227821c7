#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with, when
# any of them is missing. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libcli11-dev libgtest-dev libgmock-dev
          libbenchmark-dev zlib1g-dev libssl-dev libdeflate-dev nlohmann-json3-dev qt6-base-dev pkg-config libxcb1-dev xvfb xauth
          # the browser page: its compiler, Node for the module's tests, and
          # headless Chromium driven by Selenium for the page's tests
          emscripten nodejs chromium chromium-driver python3-selenium
          # the Debian package: its build (manual pages, package tools, the
          # compiler cache the package build uses) and its checks
          help2man dpkg-dev ccache lintian desktop-file-utils appstream man-db file
          # the spoiler's JSON Schema check
          python3-jsonschema)
# cc65's ca65, ld65 and od65 assemble the 6502 routines the steps write
# (scripts/assemble-routines.py), for the native and the browser build.
packages+=(cc65)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm installs the page test's accessibility checker (web/tests/package.json);
# some Node packages bring their own npm, Debian's comes as its own package.
command -v npm > /dev/null || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
