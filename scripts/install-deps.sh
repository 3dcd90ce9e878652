#!/usr/bin/env bash
# Installs the Debian 12 packages Zarnex needs. Idempotent and quiet when
# everything is present. Groups: build (default), bench, fixtures.
#   scripts/install-deps.sh            build and test dependencies
#   scripts/install-deps.sh bench      also the benchmark baselines
#   scripts/install-deps.sh fixtures   also the tools that regenerate test fixtures
set -euo pipefail

build_pkgs=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-svg-dev libgl-dev
  libexiv2-dev libssl-dev libtag1-dev libmediainfo0v5
  libgtest-dev clang libclang-rt-14-dev
  binutils-mingw-w64-x86-64 libz-mingw-w64
  xvfb xauth desktop-file-utils
  openssl
  fonts-dejavu-core poppler-utils
  libfuse3-dev fuse3
)
bench_pkgs=(hyperfine rename mmv libimage-exiftool-perl time valgrind)
fixture_pkgs=(ffmpeg binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 libheif-examples libimage-exiftool-perl)

want=("${build_pkgs[@]}")
for group in "$@"; do
  case "$group" in
    bench) want+=("${bench_pkgs[@]}") ;;
    fixtures) want+=("${fixture_pkgs[@]}") ;;
    *) echo "install-deps: unknown group '$group' (known: bench, fixtures)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
