#!/usr/bin/env bash
# The program in a real X server (Xvfb, no window manager), driven as a user would: menu
# accelerators and shortcuts, the exact captions of the message box and About window, the
# keyboard focus after they close, clicks at the window's component positions, the X
# clipboard, the preview file. Usage: x11check.sh RUN_DIR XSHOT TITLE
set -euo pipefail
run_dir=$1
xshot=$2
title=$3 # the window's title, "Vantellev" and the version
work=$(mktemp -d)
app=
xvfb=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/app.log" ] && { echo "--- the program's output:"; tail -n 60 "$work/app.log"; }
  exit 1
}

# A copy of the runnable folder, so that the check writes nothing into the build.
cp -a "$run_dir" "$work/Vantelle"
rm "$work/Vantelle/time/002.bos" # an effect that fails to load
mkdir -p -m 700 "$work/runtime" "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
export BROWSER=true # the preview's open request goes nowhere
exec 3> "$work/display"
# -noreset: root window properties (Xft.dpi below) outlive the clients that set them.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
unset QT_QPA_PLATFORM

"$work/Vantelle/vantelle" >"$work/app.log" 2>&1 &
app=$!
# Waits up to 10 s for a condition (slow builds, a loaded machine).
until_true() { for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done; return 1; }
win=$(timeout 20 xdotool search --sync --name "^${title//./\\.}\$" | head -n1) || fail "no main window"
viewable() { xwininfo -id "$win" 2>/dev/null | grep -q 'Map State: IsViewable'; }
designSize() { eval "$(xdotool getwindowgeometry --shell "$win")"; [ "$WIDTH" = 700 ] && [ "$HEIGHT" = 507 ]; }
until_true viewable || fail "the main window was never mapped"
until_true designSize || fail "window is ${WIDTH}x$HEIGHT"
# The program takes events in the order they come, so clicks need no pauses between them.
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }

# Alt+H opens the help menu without a click first; Escape closes it.
before=$(windows)
xdotool key alt+h
until_true '[ "$(windows)" -gt "$before" ]' || fail "Alt+H opened no menu"
xdotool key Escape
until_true '[ "$(windows)" -eq "$before" ]' || fail "Escape left the menu open"

# Opens the help menu with Alt+H and closes it again: the main window has the keyboard.
help_menu_opens() {
  local before
  before=$(windows)
  xdotool key alt+h
  until_true '[ "$(windows)" -gt "$before" ]' || return 1
  xdotool key Escape
  until_true '[ "$(windows)" -eq "$before" ]' || return 1
  sleep 0.3
}
# The one visible window of the program with exactly this caption.
caption_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w")" = "$1" ] && { echo "$w"; return; }
  done
}

# The keyboard alone: Ctrl+3 文字特效, Alt+Down its first effect, Ctrl+Shift+C 複製特效,
# F5 預覽特效.
xdotool key ctrl+3
sleep 0.3
xdotool key alt+Down
expected=$(iconv -f CP950 -t UTF-8 "$run_dir/text/001.bos" | tr -d '\r')
xdotool key ctrl+shift+c
until_true '[ "$(xclip -o -selection clipboard 2>/dev/null)" = "$expected" ]' \
  || fail "Ctrl+Shift+C did not copy text/001.bos"
xdotool key F5
# The effect declares no charset: the preview puts the Big5 declaration first.
{ printf '<meta charset="big5">\r\n'; cat "$run_dir/text/001.bos"; } > "$work/expected-preview.htm"
until_true 'cmp -s "$work/Vantelle/images/example.htm" "$work/expected-preview.htm"' \
  || fail "F5 did not preview text/001.bos"

# A failed load: the message box is captioned exactly 警告; once it is closed, the main
# window has the keyboard again without a click.
xdotool key ctrl+2
sleep 0.3
xdotool key alt+Down alt+Down
until_true '[ -n "$(caption_window 警告)" ]' || fail "no message box captioned exactly 警告"
until_true '[ "$(xdotool getwindowfocus)" = "$(caption_window 警告)" ]' \
  || fail "the message box did not take the keyboard"
xdotool key Return
until_true '[ -z "$(caption_window 警告)" ]' || fail "the message box did not close"
sleep 0.5
help_menu_opens || fail "no keyboard focus on the main window after the message box"

# The About window is captioned exactly 關於本軟件, and gives the keyboard back too.
xdotool key alt+h
sleep 0.5
xdotool key a
until_true '[ -n "$(caption_window 關於本軟件)" ]' || fail "no About window captioned exactly 關於本軟件"
until_true '[ "$(xdotool getwindowfocus)" = "$(caption_window 關於本軟件)" ]' \
  || fail "the About window did not take the keyboard"
xdotool key Escape
until_true '[ -z "$(caption_window 關於本軟件)" ]' || fail "the About window did not close"
sleep 0.5
help_menu_opens || fail "no keyboard focus on the main window after the About window"

# 時間特效 (second toolbar row), its first effect, then 複製特效: the X clipboard holds the code.
click 102 80
click 100 127
click 363 477
expected=$(iconv -f CP950 -t UTF-8 "$run_dir/time/001.bos" | tr -d '\r')
until_true '[ "$(xclip -o -selection clipboard 2>/dev/null)" = "$expected" ]' \
  || fail "the clipboard does not hold time/001.bos"

# 預覽特效 writes the code box's bytes to images/example.htm, after the Big5 declaration
# the effect leaves to the page.
click 275 477
{ printf '<meta charset="big5">\r\n'; cat "$run_dir/time/001.bos"; } > "$work/expected-preview.htm"
until_true 'cmp -s "$work/Vantelle/images/example.htm" "$work/expected-preview.htm"' \
  || fail "preview file differs from time/001.bos"

# 使用幫助 shows the manual, read by the program's own vantelle-chm helper.
click 638 477
until_true 'xdotool search --onlyvisible --name "^Vantelle 3.6 使用說明\$" >/dev/null' \
  || fail "使用幫助 showed no help window"
# Without a window manager it covers the main window: out of the way, off the screen.
help_win=$(xdotool search --onlyvisible --name "^Vantelle 3.6 使用說明\$" | head -n1)
xdotool windowmove "$help_win" 1100 0
until_true '[ "$(xdotool getwindowgeometry --shell "$help_win" | sed -n "s/^X=//p")" -ge 1100 ]' \
  || fail "the help window did not move"
helper=$(pgrep -P "$app" -x vantelle-chm) || fail "no vantelle-chm helper beside the program"
# A help file that kills its reader ends only the help: the window says so, the program stays.
chm=$work/Vantelle/ghelp.chm
lzxc=$(grep -obUa LZXC "$chm" | head -n1 | cut -d: -f1)
printf '\0\0\0\0' | dd of="$chm" bs=1 seek=$((lzxc + 12)) conv=notrunc status=none
touch -d '+1 minute' "$chm"
click 638 477
until_true 'xdotool search --onlyvisible --name "^ghelp\$" >/dev/null' \
  || fail "a damaged help file left no help window"
kill -0 "$app" 2>/dev/null || fail "a damaged help file ended the program"
! kill -0 "$helper" 2>/dev/null || fail "the helper of the replaced file still runs"

# The close hot spot ends the program with exit code 0.
click 683 13
until_true '! kill -0 "$app" 2>/dev/null' || fail "the close hot spot did not end the program"
wait "$app" || fail "exit code $?"
app=

# Scaled screens: Xft.dpi alone (as a desktop sets it) and QT_SCREEN_SCALE_FACTORS make the
# whole window larger, by fractions as well; Ctrl+Q ends it.
scaled_size() { # environment assignment or "", Xft.dpi or ""; prints WIDTHxHEIGHT
  if [ -n "$2" ]; then
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$2"
  else
    xprop -root -remove RESOURCE_MANAGER
  fi
  env $1 "$work/Vantelle/vantelle" >"$work/app.log" 2>&1 &
  app=$!
  local w
  w=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name "^${title//./\\.}\$" | head -n1)
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$w")"
  echo "${WIDTH}x$HEIGHT"
  xdotool key ctrl+q
  until_true '! kill -0 "$app" 2>/dev/null' || fail "Ctrl+Q did not end the scaled program"
  app=
}
[ "$(scaled_size "" 192)" = 1400x1014 ] || fail "Xft.dpi 192 did not scale the window by 2"
[ "$(scaled_size "" 144)" = 1050x761 ] || fail "Xft.dpi 144 did not scale the window by 1.5"
[ "$(scaled_size QT_SCREEN_SCALE_FACTORS=1.25 "")" = 875x634 ] \
  || fail "QT_SCREEN_SCALE_FACTORS=1.25 did not scale the window"
echo "x11 check: 1 passed, 0 failed"
