#!/usr/bin/env bash
# The program as a desktop installs it: the menu entry and the AppStream file
# validate, the manual page renders without warnings and names every start
# option, and the Debian package holds a program that runs from where apt
# would put it and that lintian finds nothing wrong with.
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail
what=$1 source=$2 build=$3
id=no.skarvona.Vareuttak

need() {
  command -v "$1" >/dev/null || { echo "skipped: $1 is not installed ($2)"; exit 77; }
}

# The package as scripts/package makes it, into a folder of its own: $deb.
make_package() {
  need cpack cmake
  need dpkg-deb dpkg
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  cpack -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
  deb=$(ls "$tmp"/out/uttak_*.deb)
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
  manpage)
    need man man-db
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l "$build/dist/uttak.1" >"$tmp/page" 2>"$tmp/warnings"
    [ ! -s "$tmp/warnings" ] || { cat "$tmp/warnings"; exit 1; }
    options=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$build/uttak" --help \
              | grep -oE -- '(^|[ [])--?[a-z][a-z-]*(:[A-Z]+)?' | sed 's/^[ [ ]*//' | sort -u)
    [ -n "$options" ] || { echo "--help lists no options"; exit 1; }
    for o in $options; do
      grep -qF -- "$o" "$tmp/page" || { echo "the manual page lacks $o"; exit 1; }
    done
    ;;
  lintian)
    need lintian lintian
    make_package
    lintian "$deb" >"$tmp/lintian.log" 2>&1 || true
    cat "$tmp/lintian.log"
    ! grep -qE '^[EW]: ' "$tmp/lintian.log" || { echo "lintian found errors or warnings"; exit 1; }
    ;;
  package)
    make_package
    dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
    for f in ./usr/bin/uttak ./usr/share/applications/$id.desktop \
             ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/metainfo/$id.metainfo.xml \
             ./usr/share/man/man1/uttak.1.gz ./usr/share/doc/uttak/copyright ./usr/share/doc/uttak/changelog.gz; do
      grep -qx "$f" "$tmp/files" || { echo "the package lacks $f"; cat "$tmp/files"; exit 1; }
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for p in libqt6widgets6 libqt6sql6-sqlite libqt6sql6-psql libqt6svg6 qt6-translations-l10n libcurl4 libsodium23; do
      [[ ", $depends," == *", $p,"* ]] || { echo "Depends does not name $p: $depends"; exit 1; }
    done
    dpkg-deb -x "$deb" "$tmp/root"
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM APPDATA="$tmp/appdata" "$tmp/root/usr/bin/uttak" --version)
    package_version=$(dpkg-deb -f "$deb" Version)
    [[ $version == "uttak $package_version "* ]] || { echo "unexpected version line: $version"; exit 1; }
    changelog=$(gzip -dc "$tmp/root/usr/share/doc/uttak/changelog.gz" | head -n 1)
    [[ $changelog == "uttak ($package_version) "* ]] \
      || { echo "the changelog's last entry is not $package_version: $changelog"; exit 1; }
    [ ! -e "$tmp/appdata" ] || { echo "--version wrote into the user's folder"; exit 1; }
    ;;
  *)
    echo "unknown check $what"; exit 2
    ;;
esac
