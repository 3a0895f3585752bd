#!/usr/bin/env bash
# Runs as the ordinary user: the installed program in Xvfb, driven with xdotool.
# Usage: drive.sh INSTALL_ROOT HOME WM_CLASS
set -euo pipefail
root=$1
home=$2
wm_class=$3
lib=$root/usr/lib/vantelle
app=
xvfb=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$home/app.log" ] && { echo "--- the program's output:"; tail -n 40 "$home/app.log"; }
  exit 1
}
until_true() { for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done; return 1; }

mkdir -p -m 700 "$home/runtime"
export HOME=$home XDG_RUNTIME_DIR=$home/runtime
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config
export BROWSER=true # the preview's open request goes nowhere
unset QT_QPA_PLATFORM
exec 3> "$home/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
until_true '[ -s "$home/display" ]' || fail "Xvfb did not start"
export DISPLAY=:$(cat "$home/display")

# Started through the bin link, as the desktop entry does.
"$root/usr/bin/vantelle" >"$home/app.log" 2>&1 &
app=$!
win=$(timeout 20 xdotool search --sync --name '^Vantellev3.6$' | head -n1) || fail "no main window"
xprop -id "$win" WM_CLASS | grep -q "\"$wm_class\"\$" || fail "WM_CLASS is not $wm_class: $(xprop -id "$win" WM_CLASS)"
index=$XDG_DATA_HOME/vantelle/system/personal.vrn
until_true '[ -f "$index" ]' || fail "no personal index in the data folder"
grep -q '^Number=0' "$index" || fail "the new personal index is not empty"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }

# 圖片特效, its first effect (four images), then 預覽特效.
click 322 80
click 100 127
click 275 477
preview=$XDG_CACHE_HOME/vantelle/preview
# The effect declares no charset: the preview puts the Big5 declaration first.
expected_preview=$home/expected-preview.htm
{ printf '<meta charset="big5">\r\n'; cat "$lib/picture/001.bos"; } > "$expected_preview"
until_true 'cmp -s "$preview/example.htm" "$expected_preview"' \
  || fail "the preview in the cache folder is not picture/001.bos"
for image in photo1.png photo2.png photo3.png photo4.png; do
  cmp -s "$preview/$image" "$lib/images/$image" || fail "$image is not beside the preview"
done

click 683 13
until_true '! kill -0 "$app" 2>/dev/null' || fail "the close hot spot did not end the program"
wait "$app" || fail "exit code $?"
app=
