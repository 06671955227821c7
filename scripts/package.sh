#!/usr/bin/env bash
# Makes the Debian package and a tarball of the browser page's site in dist/
# (or $BRIMVALE_DIST) and prints their paths:
#   dist/brimvale-randomizer_VERSION-1_ARCH.deb
#   dist/brimvale-randomizer-page_VERSION.tar.gz
# The page is built with Emscripten, the programs in Release with Debian's
# hardening flags; both builds go under build/package (or
# $BRIMVALE_PACKAGE_BUILD). Two runs on one commit give the same bytes, from
# any folder: every date is SOURCE_DATE_EPOCH (the last commit's time unless
# set) and no build path is kept.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd -P)
bash scripts/install-deps.sh
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2> /dev/null) ||
    { echo "Not in a git checkout: set SOURCE_DATE_EPOCH, the time every date in the package takes" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
build=${BRIMVALE_PACKAGE_BUILD:-build/package}
dist=${BRIMVALE_DIST:-dist}
mkdir -p "$build" "$dist"
build=$(cd "$build" && pwd -P)
dist=$(cd "$dist" && pwd -P)
version=$(sed -n 's/^project(BrimvaleRandomizer VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# Neither the source folder nor the build folder is kept in what is built.
prefix_maps="-ffile-prefix-map=$source=. -ffile-prefix-map=$build=build"
launcher=()
if [ -z "${BRIMVALE_NO_CCACHE:-}" ] && command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

echo "== the browser page" >&2
site=$(CXXFLAGS="$prefix_maps" BRIMVALE_WEB_BUILD="$build/web" bash scripts/web-build.sh)

echo "== the programs and the package" >&2
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $prefix_maps" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ "${launcher[@]}" \
    -DBRIMVALE_BUILD_TESTS=OFF -DBRIMVALE_BUILD_BENCH=OFF -DBRIMVALE_STATIC_CLI=OFF \
    -DBRIMVALE_PACKAGE=ON -DBRIMVALE_PAGE_SITE="$site" > "$build/native.configure.log"
cmake --build "$build/native" --target brimvale-randomizer brimvale-randomizer-cli brimvale_package_files >&2
rm -rf "$build/native/package"
(cd "$build/native" && cpack -G DEB > cpack.log) || { cat "$build/native/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/native/package/brimvale-randomizer_*.deb)
rm -f "$dist"/brimvale-randomizer_*.deb "$dist"/brimvale-randomizer-page_*.tar.gz
cp "$deb" "$dist/"

# The page's site as a tarball: names sorted, owner root, every date the
# commit's, gzip without a name or time.
page="$dist/brimvale-randomizer-page_$version.tar.gz"
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode=u+rwX,go+rX,go-w --transform="s,^\.,brimvale-randomizer-page-$version," \
    -C "$site" -cf - . | gzip -9 -n > "$page"
echo "$dist/$(basename "$deb")"
echo "$page"
