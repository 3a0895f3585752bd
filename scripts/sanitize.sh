#!/usr/bin/env bash
# Builds the program, its plug-ins and every test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the suites. Any finding fails the
# suite that hit it. Benchmarks are left out: they measure nothing useful here.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VANTELLE_ASAN_BUILD_DIR:-$root/build-asan}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTELLE_SANITIZE=ON -DVANTELLE_BUILD_BENCH=OFF
fi
cmake --build "$build"

supp=$root/scripts/sanitize
# halt_on_error: the first report ends the process, so ctest sees the suite fail.
# detect_leaks: see LEAKS below.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1:suppressions=$supp/asan.supp}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$supp/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900
