#!/usr/bin/env bash
# The Debian package as CPack builds it: control fields and file list.
# Usage: package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1
app_id=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  fail "cpack -G DEB"
}
deb=$(ls "$work"/vantelle_"$version"_*.deb) || fail "no vantelle_${version}_*.deb"
[ "$(dpkg-deb -f "$deb" Package)" = vantelle ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps found the libraries; the fonts and the opener are named by hand.
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 libchm1 libarchive13 fonts-arphic-uming xdg-utils; do
  [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]] || fail "Depends lacks $dep: $depends"
done

dpkg-deb -c "$deb" | awk '{ print $6 $7 $8 }' >"$work/files"
for f in "./usr/bin/vantelle->../lib/vantelle/vantelle" \
  ./usr/lib/vantelle/vantelle ./usr/lib/vantelle/vantelle-chm ./usr/lib/vantelle/vantelle.installed ./usr/lib/vantelle/ghelp.chm \
  ./usr/lib/vantelle/system/jsp.vrn ./usr/lib/vantelle/system/personaladd.vrn \
  ./usr/lib/vantelle/system/slideshow.vrn ./usr/lib/vantelle/Menu/001.bos \
  ./usr/lib/vantelle/images/slide1.png \
  "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml" \
  "./usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
  grep -qxF -- "$f" "$work/files" || fail "the package lacks $f"
done
# Nothing of the build or the tests, no personal index of the builder's, no SDK.
if grep -E 'personal\.vrn$|testplugins|faulty|example\.htm|/personal/|^\./usr/include/' "$work/files"; then
  fail "the package holds files that are not the program's"
fi
echo "package: 1 passed, 0 failed"
