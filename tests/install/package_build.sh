#!/usr/bin/env bash
# Builds the Debian packages of a build tree into OUT_DIR, for the package
# tests that follow.  usage: package_build.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
# Under a strict umask, so that the package tests see folders made whatever
# the umask of the one who builds.
(cd "$build" && umask 077 && cpack -G DEB -B "$out")
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb
