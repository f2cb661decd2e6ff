#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the installed tree: exactly
# the files of installed_files.txt, a desktop entry and a catalogue entry that the
# desktop's own validators accept and that point at each other, icons of the sizes
# their directories promise, manual pages that groff reads without a warning and
# that name every option of corvane-cli, and programs that run from there.
set -euo pipefail
build=$1
list=$2
prefix=/usr/local
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
root=$dest$prefix

expected=$(grep -v '^#' "$list" | sort)
installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] ||
  fail "installed files differ from $list:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"

app=org.corvane.Corvane
desktop=$root/share/applications/$app.desktop
# Hints count too: they point at a menu entry that lands in the wrong place.
validation=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$validation" ] ||
  fail "desktop-file-validate: $validation"
# validate-tree also checks that the catalogue entry finds its desktop entry.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml" ||
  fail "appstreamcli validate"

icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named $icon"
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/bin/$program" ] || fail "Exec names $program, which is not installed"

for png in "$root"/share/icons/hicolor/*x*/apps/"$icon".png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "${w}x${h}" = "$size" ] || fail "$png is ${w}x${h}"
done

for page in "$root"/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -ww -z -K utf8 -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "groff on $page: $warnings"
done

help=$("$root/bin/corvane-cli" --help) || fail "installed corvane-cli --help"
manual=$(zcat "$root/share/man/man1/corvane-cli.1.gz" | sed 's/\\-/-/g')
for option in $(grep -o -- '--[a-z0-9-]*' <<<"$help" | sort -u); do
  grep -q -- "$option" <<<"$manual" || fail "corvane-cli.1 does not describe $option"
done
echo "installed tree OK: $(wc -l <<<"$installed") files"
