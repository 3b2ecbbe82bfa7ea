#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs to build, run and test.
# Idempotent: apt is not touched when everything is already installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config mold
  qt6-base-dev qt6-base-private-dev libgl-dev
  libjpeg62-turbo-dev libtiff-dev libexiv2-dev
  # PNG, WebP, and HEIF/AVIF. Debian 12's libheif1 brings its codecs with
  # it: libde265 (HEVC) and dav1d and libaom (AV1) to decode, x265 and
  # libaom to encode the test files.
  libpng-dev libwebp-dev libheif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig fonts-dejavu-core
  xvfb xauth
  # The user's own pointer in the tests (xdotool), and a window manager
  # (openbox, told ready by xprop) for tests that play under one.
  xdotool openbox x11-utils
  # The program as a native Wayland client in the tests: a compositor of
  # their own and Qt's Wayland plugin.
  weston qt6-wayland
  # Installing and packaging: checking the desktop entry, building the
  # Debian package (dpkg-shlibdeps finds its dependencies).
  desktop-file-utils dpkg-dev file
  # Reading metadata back independently in the tests.
  libimage-exiftool-perl
  # Printing through a real CUPS queue in the tests.
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils libcups2-dev
  # velmora-batch as a cluster's job: a single-node Slurm in the tests, and
  # the GNU parallel recipe.
  slurm-wlm munge parallel
)
if [[ "${1:-}" == "--fuzz" ]]; then
  # libFuzzer comes with clang's runtime.
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  [[ "$status" == ii* ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
