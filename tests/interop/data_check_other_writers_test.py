#!/usr/bin/env python3
"""Decodes every strip and tile of well-formed files of other writers.

usage: data_check_other_writers_test.py BRELLIX_DUMP

The valid set of writers.py (ImageMagick, libtiff's tools in every
compression tiffcp has, GDAL, ExifTool and tifffile, in many shapes) must give
no data finding under brellix-dump --check --data: only the structure check's
findings that those files are allowed.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_other_writers_test as structure  # noqa: E402

DATA_CODES = ("data-decode-failed", "data-short", "data-long", "jpeg-tables-missing", "predictor-mismatch",
              "compression-unsupported")


def main():
    dump = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        files = structure.make_files(tmp, problems)
        out = subprocess.run([dump, "--check", "--data", *files], capture_output=True, text=True)
        if out.returncode == 2:
            problems.append(out.stderr)
        for line in out.stdout.splitlines():
            m = structure.LINE.match(line)
            if not m:
                problems.append(f"not a finding line: {line!r}")
            elif m.group(5) in DATA_CODES:
                problems.append(f"{os.path.basename(m.group(1))}:{m.group(2)}: {m.group(3)}: {m.group(4)} [{m.group(5)}]")
    for problem in problems:
        print("FAIL", problem)
    print(f"{len(files)} files of other writers decoded, strip by strip and tile by tile")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
