#!/usr/bin/env bash
# Starts Vantelle in a real X server (Xvfb) and writes PNGs of it.
#   scripts/screenshot.sh [--help-images] [out-folder]
# Without a flag it writes the README pictures main-window.png and main-window-menu.png
# into out-folder (default: docs/). With --help-images it also writes the manual's
# pictures into help/images/.
# The program runs from a copy of the runnable folder, with its own home and settings
# folders, so the run leaves the user's effects and settings alone and the pictures do
# not depend on them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VANTELLE_BUILD_DIR:-$root/build}

help_images=
out=
for arg in "$@"; do
  case $arg in
    --help-images) help_images=$root/help/images ;;
    -h | --help) sed -n 2,9p "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option: $arg" >&2; exit 2 ;;
    *) out=$arg ;;
  esac
done
out=${out:-$root/docs}
mkdir -p "$out"

# Only what the pictures need is built once the build is configured, so half-written
# parts elsewhere in the tree do not stop a run.
targets=(vantelle vantelle_xshot vantelle_data personalbox
  wizard_banner wizard_clock wizard_popup wizard_slideshow)
if [ -f "$build/build.ninja" ]; then
  if ! log=$(cmake --build "$build" --target "${targets[@]}" 2>&1); then
    printf '%s\n' "$log" >&2
    exit 1
  fi
else
  "$root/scripts/setup.sh" >/dev/null
fi
xshot=$build/tools/xshot/vantelle_xshot

# A fixed path per user, so that the save dialog shows the same folder in every run;
# the lock keeps two runs from sharing it.
work=${TMPDIR:-/tmp}/vantelle-screenshots-$(id -u)
exec 9>"$work.lock"
flock -n 9 || { echo "another screenshot run is using $work" >&2; exit 1; }
rm -rf "$work"
home=$work/使用者
site=$home/我的網站
mkdir -p "$site/images" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
: >"$site/index.htm"
touch -d '2024-05-01 09:30' "$site/index.htm" "$site/images"
cp -a "$build/Vantelle" "$work/Vantelle"
# The bundled personal index, not whatever the user added to the build's copy.
cp "$root/data/system/personal.vrn" "$work/Vantelle/system/personal.vrn"
export XDG_RUNTIME_DIR=$work/runtime

# Xvfb picks a free display itself and tells its number once it accepts clients.
Xvfb -screen 0 1024x768x24 -nolisten tcp -displayfd 8 8>"$work/display" >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

(
  cd "$site"
  exec env -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME -u QT_SCALE_FACTOR \
    HOME="$home" XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$work/Vantelle/vantelle"
) >/dev/null 2>&1 &
app=$!

win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vantellev3\.6$' | head -n1)
[ -n "$win" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y

# The pointer rests on the lower right of the code box, which has no tooltip and is
# clear of the menus. Resting outside the window would leave a menu button drawn
# raised after its menu closes.
park() { xdotool mousemove $((wx + 600)) $((wy + 420)); sleep 0.6; }
# click BUTTON x y: window-relative
click() { xdotool mousemove $((wx + $2)) $((wy + $3)) click "$1"; }
# grab FILE x y w h: window-relative
grab() { "$xshot" "$1" $((wx + $2)) $((wy + $3)) "$4" "$5"; }
# Visible windows of the program other than the main one (dialogs; menus are closed).
others() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$win" || true; }
wait_other() {
  for _ in $(seq 100); do
    local w
    w=$(others | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "no dialog appeared" >&2
  return 1
}
wait_no_other() {
  for _ in $(seq 100); do
    [ -z "$(others)" ] && return 0
    sleep 0.1
  done
  echo "a dialog did not close" >&2
  return 1
}
# Escape closes a menu button's menu; the pointer then passes over the button, which
# otherwise stays drawn raised when the menu closed with the pointer elsewhere.
close_menu() {
  xdotool key Escape
  sleep 0.3
  xdotool mousemove $((wx + $(menu_x "$1"))) $((wy + menu_y))
  sleep 0.3
  park
}
written=()
save() { for f; do cp "$tmp" "$f"; written+=("$f"); done; }
tmp=$work/shot.png

# Window-relative places of the design.
category_x() { echo $((20 + 55 * $1 + 27)); } # ToolBar2 buttons, 55 wide from x = 20
category_y=80
menu_x() { echo $((20 + 79 * $1 + 39)); } # ToolBar1 buttons, 79 wide from x = 20
menu_y=54
row_x=100 row1_y=127 # first list row
code_x=400 code_y=200
save_x=450 save_y=480

# 時間特效, its first effect shown in the code box.
click 1 "$(category_x 1)" $category_y
sleep 0.4
click 1 $row_x $row1_y
park
grab "$tmp" 0 0 700 507
save "$out/main-window.png"
if [ -n "$help_images" ]; then
  save "$help_images/main-window.png"
  grab "$tmp" 0 0 700 41
  save "$help_images/title-bar.png"
  grab "$tmp" 11 41 678 52 # both toolbar rows
  save "$help_images/categories.png"
fi

# The 特效代碼 menu open under its button.
click 1 "$(menu_x 1)" $menu_y
park
grab "$tmp" 0 0 700 507
save "$out/main-window-menu.png"
close_menu 1

if [ -n "$help_images" ]; then
  # The code box's own menu, with the code box and its button row around it.
  click 3 $code_x $code_y
  park
  grab "$tmp" 201 93 488 399
  save "$help_images/code-menu.png"
  xdotool key Escape
  sleep 0.3

  # The save dialog, grabbed as its own window, then cancelled.
  click 1 $save_x $save_y
  dialog=$(wait_other)
  xdotool mousemove 1 1
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  "$xshot" "$tmp" "$X" "$Y" "$WIDTH" "$HEIGHT"
  save "$help_images/save-dialog.png"
  xdotool key Escape
  wait_no_other

  # 精靈特效, its first row (the banner wizard) with the wizard's form in the code panel.
  click 1 "$(category_x 0)" $category_y
  sleep 0.4
  click 1 $row_x $row1_y
  park
  grab "$tmp" 0 0 700 507
  save "$help_images/wizard.png"

  # 網頁工具 > 個人特效箱 (its accelerator P), only opened: nothing is added to it.
  click 1 "$(menu_x 2)" $menu_y
  sleep 0.4
  xdotool key p
  park
  grab "$tmp" 0 0 700 507
  save "$help_images/personal-box.png"
fi
printf 'wrote %s\n' "${written[@]}"
