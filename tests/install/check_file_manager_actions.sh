#!/usr/bin/env bash
# corvane --install-file-manager-actions, run from a copy of the program in a
# directory whose name needs quoting: it writes Thunar's uca.xml and Nautilus'
# script in the user's directories and nothing else, keeps the actions a uca.xml
# already has, adds its own once, leaves a file it cannot read as a list of actions
# alone, and both actions start the program with every selected path intact.
set -euo pipefail
corvane=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A directory that is not named bin, with a quote, a space, Chinese and an emoji.
progdir="$root/it's 程序 😀"
mkdir -p "$progdir"
cp "$corvane" "$progdir/corvane"
home=$root/home
config=$home/.config
data=$home/.local/share
uca=$config/Thunar/uca.xml
script="$data/nautilus/scripts/Rename with Corvane"

install_actions() {
  env -i HOME="$home" PATH="$PATH" ${xdg_config:+XDG_CONFIG_HOME="$xdg_config"} \
    "$progdir/corvane" --install-file-manager-actions
}

other='<action><name>Other</name><unique-id>1-1</unique-id><command>other %f</command></action>'
head='<?xml version="1.0" encoding="UTF-8"?>\n'
# name | uca.xml before (none: no file; \n a line break) | expected status | Thunar outcome
# The last case leaves the actions that the lines after the loop start.
cases=(
  "not a list|$head<settings/>\n|1|failed"
  "empty list|$head<actions/>\n|0|written"
  "no file|none|0|written"
  "other action|$head<actions>\n$other\n</actions>\n|0|written"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name before status outcome <<<"$case"
  rm -rf "$home"
  mkdir -p "$home"
  if [ "$before" != none ]; then
    mkdir -p "$config/Thunar"
    printf '%b' "$before" >"$uca"
  fi
  set +e
  out=$(xdg_config="" install_actions)
  got=$?
  set -e
  [ "$got" = "$status" ] || fail "$name: status $got, expected $status: $out"
  grep -qx "Thunar: $uca: $outcome" <<<"$out" || fail "$name: $out"
  grep -qx "Nautilus: $script: written" <<<"$out" || fail "$name: $out"

  if [ "$outcome" = failed ]; then
    cmp -s "$uca" <(printf '%b' "$before") || fail "$name: uca.xml was changed"
    continue
  fi
  xmllint --noout "$uca" || fail "$name: uca.xml is not well-formed"
  # Every line of the old file is still there, in its order, with ours added.
  if [ "$before" != none ]; then
    diff <(printf '%b' "$before" | grep -v '<actions/>') <(grep -Fxf <(printf '%b' "$before") "$uca") \
      >/dev/null || fail "$name: the old lines are not all kept: $(cat "$uca")"
  fi

  # Only the two files, in the user's own directories.
  written=$(cd "$root" && find . -type f ! -path "./it's*" | sort)
  [ "$written" = $'./home/.config/Thunar/uca.xml\n./home/.local/share/nautilus/scripts/Rename with Corvane' ] ||
    fail "$name: wrote $written"
  [ -x "$script" ] || fail "$name: the Nautilus script is not executable"

  # A second run changes nothing and adds no second action.
  sums=$(md5sum "$uca" "$script")
  out=$(xdg_config="" install_actions) || fail "$name: second run: $out"
  grep -qx "Thunar: $uca: already there" <<<"$out" || fail "$name: second run: $out"
  [ "$(md5sum "$uca" "$script")" = "$sums" ] || fail "$name: second run changed the files"
  [ "$(grep -c '<unique-id>corvane-rename-with-corvane</unique-id>' "$uca")" = 1 ] ||
    fail "$name: our action is not there once"
done

# Both actions hand the program each selected path as one argument. A stand-in
# program prints its arguments.
printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]\\n" "$a"; done\n' >"$progdir/corvane"
selected=("a b.mp3" "歌曲 😀.mp3" "it's")
expected=$(printf '[%s]\n' "${selected[@]}")
got=$(cd "$root" && "$script" "${selected[@]}")
[ "$got" = "$expected" ] || fail "Nautilus script passed: $got"
# Thunar substitutes %F with the quoted paths and splits the command as a shell would.
got=$(python3 - "$uca" "${selected[@]}" <<'PY'
import shlex, subprocess, sys, xml.etree.ElementTree as ET
actions = ET.parse(sys.argv[1]).getroot()
command = next(a.findtext("command") for a in actions
               if a.findtext("unique-id") == "corvane-rename-with-corvane")
argv = shlex.split(command.replace("%F", " ".join(shlex.quote(p) for p in sys.argv[2:])))
sys.stdout.write(subprocess.run(argv, capture_output=True, text=True, check=True).stdout)
PY
) || fail "Thunar's command did not run"
[ "$got" = "$expected" ] || fail "Thunar's command passed: $got"

# $XDG_CONFIG_HOME is where Thunar looks, when it is set.
cp "$corvane" "$progdir/corvane"
rm -rf "$home" && mkdir -p "$home"
out=$(xdg_config="$root/xdg" install_actions) || fail "XDG_CONFIG_HOME: $out"
[ -f "$root/xdg/Thunar/uca.xml" ] || fail "XDG_CONFIG_HOME: $out"

# Without a home there is nowhere to write.
set +e
out=$(env -i PATH="$PATH" "$progdir/corvane" --install-file-manager-actions)
got=$?
set -e
[ "$got" = 1 ] && grep -q "(no home directory): failed" <<<"$out" || fail "no home: $got $out"
echo "file-manager actions OK"
