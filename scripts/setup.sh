#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, or the
# packages named as arguments (`make bench` names the tools it compares with).
# Only missing packages are installed; with nothing missing it does nothing.
set -euo pipefail
packages=("$@")
[ $# -gt 0 ] || packages=(
  build-essential cmake pkg-config
  zlib1g-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl1-mesa-dev
  # the translation files: lrelease and CMake's LinguistTools
  qt6-l10n-tools qt6-tools-dev
  libgtest-dev libgmock-dev
  # Simplified/Traditional Chinese (OpenCC), and the data the pinyin table is built from
  libopencc-dev libopencc-data opencc rime-data-terra-pinyin rime-essay
  fonts-noto-cjk
  xvfb xauth
  python3 python3-mutagen
  # photo metadata for the date rule, and the tools its tests make fixtures with
  libexiv2-dev exiv2 ffmpeg libheif-examples tzdata
  # other programs that read back the tags corvane-cli writes
  kid3-cli eyed3 libtag1-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  librsvg2-bin libqt6svg6
  # regular expressions of the replace rule
  libpcre2-dev
  # renames tested on real FUSE volumes: exFAT, FAT and NTFS images
  exfat-fuse exfatprogs fusefat dosfstools ntfs-3g util-linux
  # the slow volume the benchmark builds for itself
  libfuse3-dev fuse3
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
