#!/usr/bin/env bash
# The README's recipe for splitting an archive across GNU parallel's job
# slots (or machines, with -S): run here with two slots, its output must be
# the one-process run's once sorted.
# usage: parallel_recipe_test.sh BRELLIX_DUMP MAKE_SAMPLE_TIFF
set -euo pipefail
dump=$1
make_sample=$2
command -v parallel >/dev/null || { echo "GNU parallel is missing (Debian package parallel)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p archive/scans "archive/odd names"
for i in $(seq 1 40); do "$make_sample" "archive/scans/page$i.tif"; done
for i in $(seq 1 12); do "$make_sample" "archive/odd names/two words $i.tif" --big-endian; done
printf 'x' >"archive/odd names/$(printf 'line\nbreak.tif')"
printf 'not a tiff\n' >archive/notes.txt
# The recipe, as the README gives it.
find archive -type f -print0 |
  parallel --will-cite --pipe --recend '\0' --block 2k -j 2 "$dump" --jsonl --no-progress --files-from - -0 >split.jsonl || true
"$dump" --jsonl -r archive >whole.jsonl 2>/dev/null || true
if ! diff <(sort split.jsonl) <(sort whole.jsonl) >/dev/null; then
  echo "the split run differs from the whole run:"
  diff <(sort split.jsonl) <(sort whole.jsonl) | head -20
  exit 1
fi
lines=$(wc -l <whole.jsonl)
[ "$lines" -eq 54 ] || { echo "expected 54 files, got $lines"; exit 1; }
echo "ok: $lines files split over two job slots, the same output once sorted"
