#!/usr/bin/env bash
# The Debian package's tests, run by scripts/test.sh after a native build:
#   scripts/package-test.sh NATIVE_BUILD
# makes the package (scripts/package.sh), validates its desktop entry,
# AppStream metadata and the package itself (lintian: no error, no warning),
# installs it with apt-get, runs the installed programs (the command line on
# every golden case of the synthetic images, against the digests and against
# NATIVE_BUILD's command line; the window's --version; the manual pages; the
# bash completion), purges it and checks that nothing is left, then builds it
# again from a copy of the sources in another folder and compares the bytes.
# Installing needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:?usage: scripts/package-test.sh NATIVE_BUILD}
native=$(cd "$native" && pwd -P)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
mapfile -t made < <(bash scripts/package.sh)
deb=${made[0]}
page=${made[1]}
echo "package: $deb ($(stat -c %s "$deb") bytes), page: $page ($(stat -c %s "$page") bytes)"

echo "== validators"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/brimvale-randomizer.desktop"
# --no-net: the screenshot's and the home page's addresses are not fetched.
appstreamcli validate --pedantic --no-net --explain "$work"/root/usr/share/metainfo/*.metainfo.xml
lintian --fail-on error,warning --display-info "$deb"
# The completion it ships is read only by bash-completion's loader.
[ "$(dpkg-deb -f "$deb" Recommends)" = bash-completion ] || fail "the package does not recommend bash-completion"
for icon in "$work"/root/usr/share/icons/hicolor/*x*/apps/brimvale-randomizer.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  file "$icon" | grep -q "${size/x/ x }," || fail "$icon is not $size"
done
tar -tzf "$page" | grep -x "brimvale-randomizer-page-[0-9.]*/brimvale.wasm" > /dev/null || fail "the page's tarball holds no module"

echo "== install"
snapshot() {
  find /usr /etc /opt /var -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache \
       -o -path /var/log -o -path /var/tmp -o -path /var/backups \) -prune -o -print | sort
}
if dpkg-query -W -f='${Status}' brimvale-randomizer 2> /dev/null | grep -q "ok installed"; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -qq brimvale-randomizer > /dev/null
fi
snapshot > "$work/before.txt"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$deb" > /dev/null
installed=$(dpkg-query -W -f='${Version}' brimvale-randomizer)
echo "installed brimvale-randomizer $installed"

echo "== the installed programs"
/usr/bin/brimvale-randomizer-cli --version | grep -qx "brimvale-randomizer-cli ${installed%-*}" || fail "CLI --version"
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/brimvale-randomizer --version | grep -qx "brimvale-randomizer ${installed%-*}" ||
  fail "window --version"
for program in brimvale-randomizer brimvale-randomizer-cli; do
  page_text=$(MANWIDTH=80 man -P cat -l "$work/root/usr/share/man/man1/$program.1.gz" 2> /dev/null)
  grep -q -- "--version" <<< "$page_text" || fail "the manual page of $program lists no --version"
done
# Every golden case with the installed command line: the digest, and the same
# image, patch and spoiler files as the build tree's command line writes.
mkdir "$work/fixtures"
"$native/tests/brimvale-write-fixtures" "$work/fixtures" > /dev/null
cases=0
while read -r file seed flags music colour digest; do
  for who in installed tree; do
    mkdir -p "$work/$who/$cases"
    cp "$work/fixtures/$file" "$work/$who/$cases/"
  done
  args=(--rom "$file" --seed "$seed" --flags "$flags" --color "$colour" --patch --spoiler)
  [ "$music" = True ] && args+=(--music)
  (cd "$work/installed/$cases" && /usr/bin/brimvale-randomizer-cli "${args[@]}" > made.txt 2> /dev/null)
  (cd "$work/tree/$cases" && "$native/brimvale-randomizer-cli" "${args[@]}" > made.txt 2> /dev/null)
  output=$(head -1 "$work/installed/$cases/made.txt")
  [ "$(sha256sum < "$work/installed/$cases/$output" | cut -d' ' -f1)" = "$digest" ] ||
    fail "$file seed $seed flags $flags: the installed program's image differs from the golden digest"
  diff -r "$work/installed/$cases" "$work/tree/$cases" > /dev/null ||
    fail "$file seed $seed flags $flags: the installed program's files differ from the build tree's"
  cases=$((cases + 1))
done < <(python3 -c '
import json, sys
for c in json.load(open(sys.argv[1]))["golden"]:
    print(c["file"], c["seed"].strip(), c["flags"], c["music"], c["colour"], c["digest"])
' "$work/fixtures/cases.json")
[ "$cases" -gt 0 ] || fail "no golden case was run"
echo "the installed command line made every golden case's files as the build tree's does ($cases cases)"
# The completion, as bash offers it after TAB.
complete_words() {
  bash -c 'source /usr/share/bash-completion/completions/brimvale-randomizer-cli
           COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _brimvale_randomizer_cli
           printf "%s\n" "${COMPREPLY[@]}"' completion "$@"
}
check_completion() {
  local want=$1; shift
  local got; got=$(complete_words "$@" | paste -sd '|')
  [ "$got" = "$want" ] || fail "completion of '$*': got '$got', want '$want'"
}
check_completion "--preset" brimvale-randomizer-cli --pre
check_completion "Levels\\ only" brimvale-randomizer-cli --preset lev
check_completion "Items\\ and\\ enemies\\ only" brimvale-randomizer-cli --preset "Items\\ a"
check_completion "Pale\\ Blue|Pink|Plum" brimvale-randomizer-cli --seed 1 --color p
check_completion "" brimvale-randomizer-cli --seed 4
options=$(complete_words brimvale-randomizer-cli -- | wc -l)
listed=$(/usr/bin/brimvale-randomizer-cli --help | awk '/^ +-/ {print $1}' | tr , '\n' | grep -c '^--')
[ "$options" -eq "$listed" ] || fail "the completion offers $options long options, --help lists $listed"
(cd "$work/fixtures" && check_completion "fixture-1.nes" brimvale-randomizer-cli --rom fixture-1)
# The menu entry as a launcher shows it: its icon and name.
xvfb-run --auto-servernum /usr/bin/python3 scripts/package_menu_shot.py build/screenshots/menu-entry.png > /dev/null

echo "== purge"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -qq brimvale-randomizer > /dev/null
snapshot > "$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the purged package left the files above"
echo "nothing left after the purge"

echo "== a second build from another folder"
mkdir -p "$work/elsewhere/sources"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' path; do
  [ -e "$path" ] && printf '%s\0' "$path"
done | tar --null -T - -cf - | tar -xf - -C "$work/elsewhere/sources"
BRIMVALE_NO_CCACHE=1 BRIMVALE_PACKAGE_BUILD="$work/elsewhere/build" BRIMVALE_DIST="$work/elsewhere/dist" \
  bash "$work/elsewhere/sources/scripts/package.sh" > /dev/null
for made_file in "$deb" "$page"; do
  again="$work/elsewhere/dist/$(basename "$made_file")"
  if ! cmp "$made_file" "$again"; then
    command -v diffoscope > /dev/null && diffoscope "$made_file" "$again" | head -100
    fail "$(basename "$made_file") differs between two builds"
  fi
done
echo "the second build gave the same bytes: $(sha256sum < "$deb" | cut -d' ' -f1)"
