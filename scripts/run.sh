#!/usr/bin/env bash
# Builds the board and starts it on the current X display.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  echo "board: no X display: set DISPLAY to the X display to run on (e.g. DISPLAY=:0)" >&2
  exit 1
fi
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target board
exec build/release/board "$@"
