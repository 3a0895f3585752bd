#!/usr/bin/env bash
# Builds the program, its plug-ins and every test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the suites; any finding fails the
# suite that hit it. Extra arguments go to ctest (say -R tst_damaged); without any, every
# suite but the browser checks runs.
# Benchmarks are left out: timing under the sanitizers tells nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VANTELLE_ASAN_BUILD_DIR:-$root/build-asan}

# Configured every time with its options, so that a folder configured otherwise (by hand,
# or before an option existed) still gets the sanitizer build.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTELLE_SANITIZE=ON -DVANTELLE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

# halt_on_error: the first report ends the process, so the suite fails there.
# detect_leaks: the suites are leak-free with Qt 6.4 as it is, so leaks count too. A leak
# whose stack shows "<unknown module>" was allocated in a plug-in that has since been
# released (dlclose): the frames of an unmapped library cannot be named afterwards.
# Plug-ins and host are built alike (the same flags reach every MODULE library), which
# ASan needs. The one suppression (lsan.supp) is a leak inside libdbus under the xcb
# platform; the offscreen suites report nothing.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Without arguments the browser checks are left out: they test the pages in Chromium, which
# the sanitizers do not see, and the test command runs them.
[ $# -eq 0 ] && set -- -LE browser
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
