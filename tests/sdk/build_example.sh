#!/usr/bin/env bash
# Installs the SDK from the build folder $1 into a fresh prefix under $3 and builds the
# example wizard $2 against that prefix alone, as an author outside the tree would.
set -euo pipefail
build=$1 example=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --component sdk --prefix "$work/prefix"
cmake -S "$example" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
cmake --build "$work/build" -j2
test -f "$work/build/hello.vrn"
