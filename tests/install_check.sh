#!/bin/bash
# Installs into a scratch prefix and checks what a desktop needs: the program,
# its menu entry, its icons and a metainfo file that the validators accept.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/klavion share/applications/klavion.desktop share/metainfo/klavion.metainfo.xml \
            share/icons/hicolor/32x32/apps/klavion.png share/icons/hicolor/256x256/apps/klavion.png; do
    [ -e "$prefix/$file" ] || { echo "missing: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/klavion.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/klavion.metainfo.xml"
