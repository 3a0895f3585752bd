#!/usr/bin/env bash
# The install tree: cmake --install into a temporary DESTDIR, the desktop entry and the
# metainfo validated, then the installed program started from a read-only tree as an
# ordinary user (root writes into read-only folders) in Xvfb: it lists the bundled
# catalogue, writes the preview with its images into the cache folder and creates the
# personal index in the data folder. Usage: installtree.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d /tmp/vantelle-install.XXXXXX)
chmod 755 "$work"
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" || {
  cat "$work/install.log"
  fail "cmake --install"
}
lib=$root/usr/lib/vantelle
[ "$(readlink "$root/usr/bin/vantelle")" = ../lib/vantelle/vantelle ] || fail "bin/vantelle is no link to ../lib/vantelle/vantelle"
for f in vantelle vantelle-chm vantelle.installed ghelp.chm system/jsp.vrn system/personaladd.vrn picture/001.bos images/photo1.png; do
  [ -f "$lib/$f" ] || fail "lib/vantelle/$f is missing"
done
[ ! -e "$lib/system/personal.vrn" ] || fail "the personal index is installed with the program"
desktop=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
for size in 16 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "no ${size}px icon"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "no scalable icon"

# Read-only, as a system-wide install is.
chmod -R a-w "$lib"
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=vantelle-check
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
fi
home=$work/home
mkdir -p "$home"
cp "$here/drive.sh" "$work/drive.sh"
chmod 755 "$work/drive.sh"
chown -R "$user" "$home" 2>/dev/null || true
run=(bash)
[ "$(id -u)" -eq 0 ] && run=(runuser -u "$user" -- bash)
"${run[@]}" "$work/drive.sh" "$root" "$home" "$(grep '^StartupWMClass=' "$desktop" | cut -d= -f2)" \
  || fail "the installed program as $user"
[ -z "$(find "$lib" -newer "$work/install.log" -print -quit)" ] || fail "something was written into the installed folder"
echo "install tree: 1 passed, 0 failed"
