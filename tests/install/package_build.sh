#!/usr/bin/env bash
# Builds the Debian packages of a build tree into OUT_DIR, for the package
# tests that follow.  usage: package_build.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out")
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb
