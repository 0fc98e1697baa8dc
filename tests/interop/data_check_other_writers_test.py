#!/usr/bin/env python3
"""Decodes every strip and tile of well-formed files of other writers.

usage: data_check_other_writers_test.py BRELLIX_DUMP

The files of check_other_writers_test.py (ImageMagick, libtiff's tools,
GDAL, tifffile, in many shapes) and tiffcp's output in every compression it
has (fax for a bilevel image) must give no data finding under
brellix-dump --check --data: only the structure check's findings that those
files are allowed.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_other_writers_test as structure  # noqa: E402
import other_writers_test  # noqa: E402

DATA_CODES = ("data-decode-failed", "data-short", "data-long", "jpeg-tables-missing", "predictor-mismatch",
              "compression-unsupported")
# tiffcp's compressions, each with its options where it has some (SGILog,
# for LogLuv images alone, is left out); the fax schemes and JBIG need a
# bilevel image.
COMPRESSIONS = ["none", "lzw", "lzw:2", "zip", "zip:2", "jpeg", "jpeg:r", "packbits", "lzma", "zstd", "webp",
                "lerc"]
BILEVEL = ["g3", "g3:2d", "g3:fill", "g4", "jbig"]


def tiffcp_files(out):
    """Writes the source in each of tiffcp's compressions; returns the files and the ones refused."""
    rgb, bilevel = os.path.join(out, "rgb.tif"), os.path.join(out, "bilevel.tif")
    subprocess.run(["convert", "-size", "256x160", "-seed", "3", "plasma:fractal", "-depth", "8", rgb], check=True)
    subprocess.run(["convert", "-size", "300x200", "pattern:checkerboard", "-monochrome", "-depth", "1", bilevel],
                   check=True)
    made, refused = [rgb, bilevel], []
    for scheme in COMPRESSIONS + BILEVEL:
        target = os.path.join(out, "tiffcp-" + scheme.replace(":", "-") + ".tif")
        # JBIG writes one strip only; one Deflate file is tiled.
        extra = {"zip:2": ["-t", "-w", "32", "-l", "32"], "jbig": []}.get(scheme, ["-r", "16"])
        result = subprocess.run(["tiffcp", "-c", scheme, *extra, bilevel if scheme in BILEVEL else rgb, target],
                                capture_output=True)
        (made if result.returncode == 0 else refused).append(target if result.returncode == 0 else scheme)
    return made, refused


def main():
    dump = sys.argv[1]
    problems, notes = [], []
    with tempfile.TemporaryDirectory() as tmp:
        interop, more = os.path.join(tmp, "interop"), os.path.join(tmp, "more")
        os.mkdir(interop)
        os.mkdir(more)
        files, _ = other_writers_test.make_files(interop)
        for name in structure.make_more_files(interop, more):
            notes.append(f"{name} was not written")
        files += sorted(os.path.join(more, f) for f in os.listdir(more) if f.endswith(".tif"))
        made, refused = tiffcp_files(more)
        files += made
        problems += [f"tiffcp -c {scheme} failed" for scheme in refused]
        out = subprocess.run([dump, "--check", "--data", *files], capture_output=True, text=True)
        if out.returncode == 2:
            problems.append(out.stderr)
        decoded = 0
        for line in out.stdout.splitlines():
            m = structure.LINE.match(line)
            if not m:
                problems.append(f"not a finding line: {line!r}")
            elif m.group(5) in DATA_CODES:
                problems.append(f"{os.path.basename(m.group(1))}:{m.group(2)}: {m.group(3)}: {m.group(4)} [{m.group(5)}]")
        decoded = len(files)
    for note in notes:
        print("note:", note)
    for problem in problems:
        print("FAIL", problem)
    print(f"{decoded} files of other writers decoded, strip by strip and tile by tile")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
