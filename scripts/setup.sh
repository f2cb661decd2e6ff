#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, or the
# packages named as arguments (`make bench` names the tools it compares with).
# Only missing packages are installed; with nothing missing it does nothing.
set -euo pipefail
packages=("$@")
[ $# -gt 0 ] || packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl1-mesa-dev
  libgtest-dev libgmock-dev
  fonts-noto-cjk
  xvfb xauth
  python3 python3-mutagen
  clang libclang-rt-14-dev clang-format
  librsvg2-bin libqt6svg6
  # the checks of the installed tree and of the Debian package
  desktop-file-utils appstream groff-base dpkg-dev file lintian libxml2-utils
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
