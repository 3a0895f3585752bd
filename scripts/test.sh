#!/usr/bin/env bash
# Installs what building and the tests need, builds, and runs every test; ends with
# CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VANTELLE_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" --test
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
