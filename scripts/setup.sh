#!/usr/bin/env bash
# Installs what building, running and packaging need (Debian 12 packages), configures
# and builds.
#   setup.sh [--test] [cmake configure arguments...]
# --test also installs what the tests and CI need (X tools, Chromium, clang for the
# fuzzers). Configure arguments, when given, are applied to an existing build folder too.
# Idempotent: quick when everything is installed and nothing changed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VANTELLE_BUILD_DIR:-$root/build}

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libchm-dev fp-utils libbenchmark-dev
  fonts-arphic-uming fonts-dejavu-core
  libarchive-dev
  dpkg-dev file
)
if [ "${1:-}" = --test ]; then
  shift
  packages+=(
    xvfb xauth xdotool xclip x11-utils
    qt6-wayland weston
    chromium
    clang-14 libclang-rt-14-dev clang-format-14
    desktop-file-utils appstream
  )
  # The browser check's npm packages; a machine may carry its own Node.js already.
  command -v npm > /dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A first configure, or new arguments for an existing one (never dropped silently).
if [ ! -f "$build/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build"
