#!/usr/bin/env bash
# Builds everything and runs every test: the behaviour tests (offscreen) and,
# under a private Xvfb with openbox, the X11 and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
scripts/with_x.sh ctest --preset release "$@"
