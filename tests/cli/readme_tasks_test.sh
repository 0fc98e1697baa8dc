#!/usr/bin/env bash
# The README's three scripting tasks, each one command: run as the README
# gives them over a small archive, their output must be what the archive holds.
# usage: readme_tasks_test.sh BRELLIX_DUMP MAKE_SAMPLE_TIFF README
set -euo pipefail
dump=$1
make_sample=$2
readme=$3
source "$(dirname "$0")/../install/checks.sh"
command -v jq >/dev/null || { echo "jq is missing (Debian package jq)"; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is missing (Debian package imagemagick)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p bin archive/photos archive/scans
ln -s "$dump" bin/brellix-dump
export PATH="$work/bin:$PATH"

# JPEG-compressed pages (one in a second page only), others that are not, GPS in a directory, findings.
convert -size 32x24 gradient:navy-gold -compress jpeg archive/photos/jpeg.tif
convert -size 32x24 gradient:red-blue -compress lzw archive/photos/lzw.tif
convert -size 32x24 gradient:red-blue -compress none -size 32x24 gradient:navy-gold -compress jpeg \
  archive/photos/second-page-jpeg.tif
"$make_sample" archive/scans/gps.tif --directories
"$make_sample" archive/scans/plain.tif
python3 - archive/scans/plain.tif archive/scans/unsorted.tif <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[18442:18466] = data[18454:18466] + data[18442:18454]  # two entries out of order
open(sys.argv[2], "wb").write(data)
PY
printf 'notes, not an image\n' >archive/notes.txt

# The commands, as the README gives them after "Three tasks, one command each".
mapfile -t tasks < <(awk '/^\*\*Three tasks, one command each\.\*\*/ {found = 1} found && /^brellix-dump / {print} found && /^```$/ && ++fences == 2 {exit}' "$readme")
check_equal "the README gives three tasks" 3 "${#tasks[@]}"
run() { bash -o pipefail -c "$1" 2>/dev/null || true; }

check_equal "the files whose Compression is JPEG" "archive/photos/jpeg.tif
archive/photos/second-page-jpeg.tif" "$(run "${tasks[0]}")"
check_equal "every GPS position in decimal degrees" '["archive/scans/gps.tif",48.858222222222224,-2.294583333333333,-35]' \
  "$(run "${tasks[1]}")"
per_code=$(run "${tasks[2]}")
check_equal "the findings per code: one of entries-unsorted" 1 "$(awk '$2 == "entries-unsorted" {print $1}' <<<"$per_code")"
check_equal "the findings per code: one of header-bad" 1 "$(awk '$2 == "header-bad" {print $1}' <<<"$per_code")"
check_equal "the findings per code: as many as the findings" \
  "$(brellix-dump --check --jsonl -r archive 2>/dev/null | grep -c '"code"' || true)" \
  "$(awk '{n += $1} END {print n}' <<<"$per_code")"
check "the findings per code: the most frequent first" sort -c -s -k1,1nr <<<"$per_code"
finish
