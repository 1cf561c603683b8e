#!/bin/bash
# Builds the Debian package from a clean copy of the checkout, shows what
# lintian says of it (and fails on an error), installs it on this machine and
# checks the installed program and desktop entry, then removes it again.
#
#   tests/package_check.sh SOURCE-FOLDER
set -eu
source_dir=$(readlink -f "${1:?usage: package_check.sh SOURCE-FOLDER}")
work=$(mktemp -d)
chmod 755 "$work"  # apt's sandbox user reads the package from here
trap 'rm -rf "$work"' EXIT
# Stopped from outside (a time limit): a failure, cleaned up as any other.
trap 'echo "FAIL: stopped while it ran"; exit 1' TERM INT
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# A clean copy: what git tracks, without any build folders.
mkdir "$work/klavion"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp --parents -t "$work/klavion")
else
    (cd "$source_dir" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$work/klavion"
fi

echo "== dpkg-buildpackage"
(cd "$work/klavion" && dpkg-buildpackage -b -us -uc -j"$(nproc)" >"$work/build.log" 2>&1) ||
    { tail -n 40 "$work/build.log"; echo "FAIL: the package did not build"; exit 1; }
deb=$(ls "$work"/klavion_*.deb)
echo "built $(basename "$deb")"
dpkg-deb --contents "$deb" | awk '{print "  " $6}'

echo "== lintian"
lintian --tag-display-limit 0 --display-info --pedantic "$deb" "$work"/klavion_*.changes | tee "$work/lintian.log" || true
if grep -q '^E: ' "$work/lintian.log"; then echo "FAIL: lintian reports errors"; exit 1; fi

echo "== installed"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: not installed"; exit 1; }
trap '$sudo dpkg -r klavion >/dev/null 2>&1; rm -rf "$work"' EXIT
version=$(env -u DISPLAY /usr/bin/klavion --version)
packaged=$(sed -n '1s/^klavion (\([^)-]*\).*/\1/p' "$source_dir/debian/changelog")
[ "$version" = "klavion $packaged" ] || { echo "FAIL: klavion --version said \"$version\", the package is $packaged"; exit 1; }
desktop-file-validate /usr/share/applications/io.github.korvath.klavion.desktop
echo "ok: the installed klavion answers \"$version\" and its desktop entry is valid"
