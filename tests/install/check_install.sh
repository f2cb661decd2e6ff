#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the installed tree: exactly
# the files of installed_files.txt, a desktop entry and a catalogue entry that the
# desktop's own validators accept and that point at each other, icons of the sizes
# their directories promise, manual pages that groff reads without a warning and
# that name every option of corvane-cli, file-manager actions that start the
# installed program with the selected paths, the licence, programs that run from
# there, and make uninstall leaving no file behind.
set -euo pipefail
build=$1
list=$2
source=$(cd "$(dirname "$list")/../.." && pwd)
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

# Any files and folders, and a window class the desktop matches to this entry.
grep -qx 'Exec=corvane %F' "$desktop" || fail "the desktop entry does not take %F"
grep -qx 'StartupWMClass=corvane' "$desktop" || fail "no StartupWMClass"
grep -q '^MimeType=.*application/octet-stream;' "$desktop" || fail "MimeType leaves files out"

# Dolphin's service menu (no validator exists for it) and Nemo's action.
servicemenu=$root/share/kio/servicemenus/corvane-rename.desktop
nemo=$root/share/nemo/actions/corvane-rename.nemo_action
for f in "$servicemenu" "$nemo"; do
  grep -qx "Exec=$program %F" "$f" || fail "$f does not start $program with the selection"
done
grep -qx 'MimeType=all/all;' "$servicemenu" || fail "the service menu leaves out files or folders"
grep -qx '\[Desktop Action renameWithCorvane\]' "$servicemenu" &&
  grep -qx 'Actions=renameWithCorvane;' "$servicemenu" || fail "service menu action not declared"
grep -qx 'Selection=notnone' "$nemo" && grep -qx 'Extensions=any;' "$nemo" ||
  fail "the Nemo action is not for any selection of files and folders"

grep -q '^License: GPL-3+$' "$root/share/doc/corvane/copyright" || fail "copyright names no GPL-3+"
zcat "$root/share/doc/corvane/changelog.gz" | head -1 | grep -q '^corvane (' ||
  fail "changelog.gz is no Debian changelog"

# The catalogue's screenshot is a PNG of the repository, of the size it says.
read -r shot width height < <(sed -n \
  's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/screenshots/\([^<]*\)</image>.*|\3 \1 \2|p' \
  "$root/share/metainfo/$app.metainfo.xml")
[ -n "${shot:-}" ] || fail "the catalogue entry has no screenshot"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$root/share/metainfo/$app.metainfo.xml" ||
  fail "the catalogue entry names no licence"

png_size() {
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  od -An -tu1 -j16 -N8 "$1" |
    awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}
[ "$(png_size "$source/data/screenshots/$shot")" = "${width}x${height}" ] ||
  fail "data/screenshots/$shot is not ${width}x${height}"

for png in "$root"/share/icons/hicolor/*x*/apps/"$icon".png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(png_size "$png")" = "$size" ] || fail "$png is $(png_size "$png")"
done

for page in "$root"/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -ww -z -K utf8 -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "groff on $page: $warnings"
done

help=$("$root/bin/corvane-cli" --help) || fail "installed corvane-cli --help"
help+=$("$root/bin/corvane-cli" tags --help) || fail "installed corvane-cli tags --help"
manual=$(zcat "$root/share/man/man1/corvane-cli.1.gz" | sed 's/\\-/-/g')
for option in $(grep -o -- '--[a-z0-9-]*' <<<"$help" | sort -u); do
  grep -q -- "$option" <<<"$manual" || fail "corvane-cli.1 does not describe $option"
done

# make uninstall with the same DESTDIR and PREFIX takes every file away again.
make -s -C "$source" uninstall DESTDIR="$dest" PREFIX="$prefix" >/dev/null
left=$(cd "$dest" && find . -type f -o -type l)
[ -z "$left" ] || fail "make uninstall left: $left"
echo "installed tree OK: $(wc -l <<<"$installed") files"
