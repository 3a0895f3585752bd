#!/usr/bin/env bash
# Configures and builds the libFuzzer targets with clang into build-fuzz/ (or $1, or
# $VANTELLE_FUZZ_BUILD_DIR). Needs the Debian packages clang-14 and libclang-rt-14-dev.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${VANTELLE_FUZZ_BUILD_DIR:-$root/build-fuzz}}
cxx=$(command -v clang++-14 || command -v clang++)
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx"
cmake --build "$build"
