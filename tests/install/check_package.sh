#!/usr/bin/env bash
# Builds the Debian package into a temporary directory and checks that it holds
# exactly the installed files below /usr, that its dependencies were computed from
# the programs' shared libraries and name a font with Chinese characters, that its
# changelog is of its version, that the programs carry Debian's hardening, and that
# lintian finds nothing to say but what the package overrides.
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

# The package adds what only Debian reads: lintian's overrides.
expected=$( (grep -v '^#' "$list" && echo share/lintian/overrides/corvane) | sed 's|^|./usr/|' | sort)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$packaged" = "$expected" ] ||
  fail "package files differ from $list:"$'\n'"$(diff <(echo "$expected") <(echo "$packaged"))"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libc6 libstdc++6 qt6-qpa-plugins libqt6svg6; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -Eq '(^|, )fonts-noto-cjk \|' <<<"$depends" || fail "Depends names no CJK font: $depends"

version=$(dpkg-deb -f "$deb" Version)
mkdir "$out/tree"
dpkg-deb -x "$deb" "$out/tree"
zcat "$out/tree/usr/share/doc/corvane/changelog.gz" | head -1 | grep -qF "corvane ($version)" ||
  fail "the changelog's first entry is not of version $version"

# BIND_NOW and RELRO in the dynamic section, and the checked functions of
# _FORTIFY_SOURCE and the stack protector among the imported symbols.
for program in corvane corvane-cli; do
  elf=$out/tree/usr/bin/$program
  readelf -d "$elf" | grep -Eq 'BIND_NOW|FLAGS.*NOW' || fail "$program is not linked with -z now"
  readelf -lW "$elf" | grep -q GNU_RELRO || fail "$program has no RELRO segment"
  symbols=$(readelf --dyn-syms -W "$elf")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "$program calls no fortified function"
done

# Errors, warnings and informational tags alike, pedantic ones too; overridden tags
# are left out. (Its stderr only says that root should not run it.)
findings=$(lintian --info --display-level '>=pedantic' --tag-display-limit 0 "$deb" 2>/dev/null) ||
  fail "lintian failed: $findings"
findings=$(grep -v '^N:' <<<"$findings" || true)
[ -z "$findings" ] || fail "lintian:"$'\n'"$findings"
echo "package OK: $(basename "$deb"), Depends: $depends"
