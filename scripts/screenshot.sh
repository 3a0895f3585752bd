#!/usr/bin/env bash
# Starts Vantelle in a real X server (Xvfb) and writes PNGs of the main window, one with a
# menu open: scripts/screenshot.sh [out-folder] (default: docs/).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VANTELLE_BUILD_DIR:-$root/build}
out=${1:-$root/docs}
mkdir -p "$out"
"$root/scripts/setup.sh" >/dev/null

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$build/Vantelle/vantelle" &
app=$!
for _ in $(seq 100); do
  win=$(xdotool search --name '^Vantellev3.6' 2>/dev/null | head -n1) && [ -n "$win" ] && break
  sleep 0.1
done
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
shot() { "$build/tools/xshot/vantelle_xshot" "$1" "$X" "$Y" "$2" "$3"; }

# An effect selected, so that the code box shows code.
xdotool mousemove $((X + 100)) $((Y + 140)) click 1
sleep 0.5
shot "$out/main-window.png" 700 507
xdotool mousemove $((X + 120)) $((Y + 54)) click 1
sleep 0.5
shot "$out/main-window-menu.png" 700 507
xdotool key Escape
echo "wrote $out/main-window.png and $out/main-window-menu.png"
