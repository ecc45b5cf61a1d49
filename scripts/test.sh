#!/usr/bin/env bash
# Builds everything and runs every test: the behaviour tests (offscreen) and,
# under a private Xvfb with openbox, the X11 and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
# Tests that read or drive the one X server run one at a time, after the rest.
scripts/with_x.sh bash -c 'ctest --preset release -E "X11|E2E" "$@" && ctest --preset release -R "X11|E2E" -j1 "$@"' ctest "$@"
# The colour key again, with a compositing manager.
BOARD_COMPOSITOR=1 scripts/with_x.sh ctest --preset release -R "X11|BoardWindowE2E|PenE2E|CaptureE2E" -j1 "$@"

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
# the end-to-end tests once is enough.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
scripts/with_x.sh bash -c 'ctest --preset sanitize -E "X11|E2E" "$@" && ctest --preset sanitize -R "X11" -j1 "$@"' ctest "$@"
# A short fuzz run: 60 seconds for each target.
scripts/fuzz.sh 60
