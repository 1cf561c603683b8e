#!/bin/bash
# Installs into a scratch prefix and checks what a desktop needs: the program,
# its menu entry, its icons, its man page and a metainfo file that the
# validators accept.
set -eu
build=$1
id=io.github.korvath.klavion
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
files=(bin/klavion share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man1/klavion.1
       share/icons/hicolor/scalable/apps/$id.svg)
for size in 16 22 24 32 48 64 128 256; do files+=(share/icons/hicolor/${size}x${size}/apps/$id.png); done
for file in "${files[@]}"; do
    [ -e "$prefix/$file" ] || { echo "missing: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The desktop entry, the metainfo and the icons name each other.
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml"
# One version everywhere it is shown.
source_dir=$(dirname "$(readlink -f "$0")")/..
shown=$(env -u DISPLAY "$prefix/bin/klavion" --version | sed 's/^klavion //')
released=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$id.metainfo.xml" | head -n 1)
packaged=$(sed -n '1s/^klavion (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
[ "$shown" = "$released" ] && [ "$shown" = "$packaged" ] ||
    { echo "versions differ: --version $shown, metainfo $released, debian/changelog $packaged"; exit 1; }
echo "installed and valid: ${#files[@]} files, version $shown"
