#!/bin/bash
# Builds Klavion for Windows on this machine, into build-windows/:
#   klavion-VERSION-setup.exe   the installer (NSIS)
#   klavion-VERSION-windows.zip the program alone, with its licence
#   cross/klavion.exe           the program, statically linked
# The window's pictures are drawn here first, by the host build's
# render_pictures, exactly as the Linux program's are.
#
#   scripts/build-windows.sh [--tests]
# --tests also cross-builds the tests that run under wine (tests/windows/).
set -euo pipefail
root=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
out=$root/build-windows
tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON
"$root/scripts/install-deps.sh" --windows

version=$(sed -n 's/^project(klavion VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
# The four numbers a Windows file version has: 1.0 is 1.0.0.0.
file_version=$(awk -F. '{printf "%d.%d.%d.%d", $1, $2, $3, $4}' <<<"$version")
jobs=$(nproc)

echo "== drawing the pictures on this machine"
cmake -S "$root" -B "$out/host" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/host" -j"$jobs" --target render_pictures >/dev/null
mkdir -p "$out/pictures"
"$out/host/frontends/qt/widgets/render_pictures" "$out/pictures" 2>/dev/null

echo "== cross-building with mingw-w64"
cmake -S "$root" -B "$out/cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DKLAVION_PICTURES_DIR="$out/pictures" \
    -DKLAVION_WINDOWS_TESTS=$tests >/dev/null
cmake --build "$out/cross" -j"$jobs" >/dev/null
x86_64-w64-mingw32-strip "$out/cross/klavion.exe"

echo "== packing"
setup=$out/klavion-$version-setup.exe
zip=$out/klavion-$version-windows.zip
makensis -V2 -DVERSION="$version" -DFILE_VERSION="$file_version" -DEXE="$out/cross/klavion.exe" -DLICENSE="$root/LICENSE" -DOUTFILE="$setup" \
    "$root/frontends/win32/installer.nsi"
rm -rf "$out/zip" && mkdir -p "$out/zip/klavion-$version"
cp "$out/cross/klavion.exe" "$out/zip/klavion-$version/"
cp "$root/LICENSE" "$out/zip/klavion-$version/LICENSE.txt"
rm -f "$zip" && (cd "$out/zip" && cmake -E tar cf "$zip" --format=zip "klavion-$version")
ls -l "$out/cross/klavion.exe" "$setup" "$zip" | awk '{print "  " $5 " bytes  " $9}'
