#!/usr/bin/env bash
# The program as a desktop installs it: the menu entry and the AppStream file
# validate, and the Debian package holds a program that runs from where apt
# would put it. Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail
what=$1 source=$2 build=$3
id=no.skarvona.Vareuttak

need() {
  command -v "$1" >/dev/null || { echo "skipped: $1 is not installed ($2)"; exit 77; }
}

case $what in
  desktop)
    need desktop-file-validate desktop-file-utils
    desktop-file-validate "$source/dist/linux/$id.desktop"
    ;;
  metainfo)
    need appstreamcli appstream
    appstreamcli validate --no-net "$source/dist/linux/$id.metainfo.xml"
    ;;
  package)
    need cpack cmake
    need dpkg-deb dpkg
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    cpack -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
    deb=$(ls "$tmp"/out/uttak_*.deb)
    dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
    for f in ./usr/bin/uttak ./usr/share/applications/$id.desktop \
             ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/metainfo/$id.metainfo.xml; do
      grep -qx "$f" "$tmp/files" || { echo "the package lacks $f"; cat "$tmp/files"; exit 1; }
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for p in libqt6widgets6 libqt6sql6-sqlite libqt6sql6-psql libqt6svg6 qt6-translations-l10n libcurl4 libsodium23; do
      [[ ", $depends," == *", $p,"* ]] || { echo "Depends does not name $p: $depends"; exit 1; }
    done
    dpkg-deb -x "$deb" "$tmp/root"
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM APPDATA="$tmp/appdata" "$tmp/root/usr/bin/uttak" --version)
    [[ $version == "uttak $(dpkg-deb -f "$deb" Version | sed 's/\.\([0-9]*\)$/-\1/') "* ]] \
      || { echo "unexpected version line: $version"; exit 1; }
    [ ! -e "$tmp/appdata" ] || { echo "--version wrote into the user's folder"; exit 1; }
    ;;
  *)
    echo "unknown check $what"; exit 2
    ;;
esac
