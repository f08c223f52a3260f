#!/usr/bin/env bash
# Installs the Debian package on this machine, checks what it put in place,
# creates a profile through the window started from /usr/bin under Xvfb
# (tests/e2e, scenario profile_to_tray) with kfd.db expected in the per-user
# data folder, runs the installed keyfold-cli, and removes the package again.
#
# Usage: tests/package/package-test.sh PATH/TO/keyfold_VERSION_ARCH.deb
# Needs root. Exit code 77 (skipped): not root, or a keyfold package is
# already installed (it is left alone).
set -uo pipefail
deb=$(realpath "${1:?path to the .deb}")
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: installing a package needs root"; exit 77; fi
if dpkg-query -W -f='${Status}' keyfold 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIP: a keyfold package is installed already; not touching it"; exit 77
fi

fail() { echo "FAIL: $*"; exit 1; }
removed=0
remove() {
  [ $removed -eq 1 ] && return
  removed=1
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq keyfold >/dev/null 2>&1
}
trap remove EXIT

echo "- the package declares what it needs"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6core6 libsqlite3-0 libzxcvbn0 libcsv3 qt6-qpa-plugins; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

echo "- install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null || fail "apt-get install failed"
for file in /usr/bin/keyfold /usr/bin/keyfold-cli /usr/share/applications/com.korvane.Keyfold.desktop \
            /usr/share/metainfo/com.korvane.Keyfold.metainfo.xml \
            /usr/share/icons/hicolor/16x16/apps/com.korvane.Keyfold.png \
            /usr/share/icons/hicolor/256x256/apps/com.korvane.Keyfold.png \
            /usr/share/icons/hicolor/scalable/apps/com.korvane.Keyfold.svg; do
  [ -f "$file" ] || fail "$file is not installed"
done
desktop-file-validate /usr/share/applications/com.korvane.Keyfold.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/com.korvane.Keyfold.metainfo.xml >/dev/null ||
  fail "appstreamcli validate"

echo "- the installed keyfold-cli looks in the per-user data folder"
home=$(mktemp -d)
out=$(echo pw | XDG_DATA_HOME="$home/data" /usr/bin/keyfold-cli -u someone --password-stdin ls 2>&1)
[ $? -eq 1 ] || fail "keyfold-cli without a database: $out"
[[ "$out" == *"There is no Keyfold database at '$home/data/korvane-keyfold/kfd.db'"* ]] || fail "keyfold-cli: $out"
rm -rf "$home"

echo "- /usr/bin/keyfold under Xvfb: a profile, kfd.db in the per-user data folder"
KEYFOLD_E2E_INSTALLED=1 "$here/../e2e/e2e.sh" /usr/bin/keyfold profile_to_tray
code=$?
[ $code -eq 0 ] || { [ $code -eq 77 ] && exit 77; fail "end-to-end run (exit $code)"; }
[ ! -e /usr/bin/kfd.db ] || fail "kfd.db was made in /usr/bin"

echo "- remove"
remove
[ ! -e /usr/bin/keyfold ] || fail "/usr/bin/keyfold is still there after removal"
echo "PASS"
