#!/usr/bin/env bash
# Builds the Debian package into a temporary directory and checks that it holds
# exactly the installed files below /usr and that its dependencies were computed
# from the programs' shared libraries.
set -euo pipefail
build=$1
list=$2
cpack=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" ||
  fail "cpack: $(cat "$out/cpack.log")"
debs=("$out"/corvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single corvane_*.deb in $out"
deb=${debs[0]}

expected=$(grep -v '^#' "$list" | sed 's|^|./usr/|' | sort)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$packaged" = "$expected" ] ||
  fail "package files differ from $list:"$'\n'"$(diff <(echo "$expected") <(echo "$packaged"))"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libc6 libstdc++6 qt6-qpa-plugins libqt6svg6; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "package OK: $(basename "$deb"), Depends: $depends"
