#!/usr/bin/env bash
# Configures and builds the libFuzzer targets with clang into build-fuzz/ (or $1).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-fuzz}
cxx=$(command -v clang++-14 || command -v clang++)
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx"
cmake --build "$build"
