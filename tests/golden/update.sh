#!/usr/bin/env bash
# Writes the golden outputs again from a build's lister, after a change that
# is meant to change them; review the difference before committing it.
# usage: tests/golden/update.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dump=$(cd "$build" && pwd)/cli/brellix-dump
"$build/tools/make-sample-tiff" "$tmp/sample.tif"
"$build/tools/make-sample-tiff" "$tmp/sample-be.tif" --big-endian
"$build/tools/make-sample-tiff" "$tmp/directories.tif" --directories
"$build/tools/make-sample-tiff" "$tmp/directories-be.tif" --directories --big-endian
# The files are named as given, relative to the folder they are in.
while read -r name file options; do
  # shellcheck disable=SC2086
  (cd "$tmp" && "$dump" $options "$file") >"$here/$name"
done <"$here/cases.txt"
echo "wrote $(wc -l <"$here/cases.txt") golden outputs"
