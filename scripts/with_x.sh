#!/usr/bin/env bash
# Runs a command under a fresh Xvfb with openbox, with DISPLAY set, and stops
# both afterwards. Screen size: BOARD_SCREEN (default 1280x1024x24). With
# BOARD_COMPOSITOR=1 a compositing manager (xcompmgr) runs as well.
set -euo pipefail

screen_size=${BOARD_SCREEN:-1280x1024x24}
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "with_x: no free X display number" >&2; exit 1; }

log_dir=$(mktemp -d)
# -noreset: Xvfb would otherwise reset, dropping root properties, whenever its last client leaves.
Xvfb "$display" -screen 0 "$screen_size" -noreset -nolisten tcp >"$log_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${compositor_pid:-}" ] && kill "$compositor_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$log_dir"
}
trap cleanup EXIT

for _ in $(seq 1 100); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "with_x: Xvfb did not start" >&2; cat "$log_dir/xvfb.log" >&2; exit 1; }

DISPLAY=$display openbox >"$log_dir/openbox.log" 2>&1 &
wm_pid=$!
# Ready once the manager has claimed the screen.
for _ in $(seq 1 100); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

if [ "${BOARD_COMPOSITOR:-0}" = 1 ]; then
  DISPLAY=$display xcompmgr -a >"$log_dir/xcompmgr.log" 2>&1 &
  compositor_pid=$!
  sleep 0.5  # it redirects the windows as it starts
fi

DISPLAY=$display "$@"
