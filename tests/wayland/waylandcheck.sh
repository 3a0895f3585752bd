#!/usr/bin/env bash
# The program under Wayland in weston's headless compositor: it starts, maps its frameless
# 700 x 507 window with its title and no decorations, and keeps running until ended.
# Usage: waylandcheck.sh RUN_DIR. Exit 77 (skipped) when weston or the Qt Wayland plug-in
# is missing.
set -euo pipefail
run_dir=$1
command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null \
  || { echo "the Qt Wayland platform plug-in is not installed"; exit 77; }
work=$(mktemp -d)
compositor=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- weston:"; tail -n 20 "$work/weston.log" || true
  echo "--- the program (protocol log):"; grep -a -v '^\[' "$work/app.log" | tail -n 20 || true
  exit 1
}
until_true() { for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done; return 1; }

cp -a "$run_dir" "$work/Vantelle"
mkdir -p -m 700 "$work/runtime" "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
unset DISPLAY
weston --backend=headless-backend.so --socket=vantelle-check --idle-time=0 \
  >"$work/weston.log" 2>&1 &
compositor=$!
until_true '[ -S "$XDG_RUNTIME_DIR/vantelle-check" ]' || fail "weston did not start"

WAYLAND_DISPLAY=vantelle-check QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
  "$work/Vantelle/vantelle" >"$work/app.log" 2>&1 &
app=$!
until_true 'grep -aq "wl_surface@[0-9]*\.attach(wl_buffer" "$work/app.log"' \
  || fail "no window was mapped"
grep -aq 'xdg_toplevel@[0-9]*\.set_title("Vantellev3.6")' "$work/app.log" \
  || fail "the window has no title Vantellev3.6"
# One buffer of the window's own size: no decorations drawn around the frameless window.
grep -aq 'create_buffer(.*, 700, 507, ' "$work/app.log" || fail "no 700 x 507 buffer"
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended by itself"
grep -a -v '^\[' "$work/app.log" | grep -ai 'warning\|error' && fail "the program complained"
echo "wayland check: 1 passed, 0 failed"
