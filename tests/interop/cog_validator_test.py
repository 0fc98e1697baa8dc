#!/usr/bin/env python3
"""The cog profile against GDAL's own validator of cloud-optimized GeoTIFFs.

usage: cog_validator_test.py BRELLIX_DUMP

Files are made with GDAL: its COG driver's output (small and large, with and
without overviews, BigTIFF, in each compression), gdal_translate's tiled and
stripped GeoTIFFs with overviews added after them by gdaladdo, and edits of a
valid COG that break one rule each (an overview's IFD, the data order, the
main IFD moved to the end). For each file, whether `meets` lists cog must be
what validate_cloud_optimized_geotiff.py (Debian's python3-gdal) says of it;
without GDAL's Python the test is skipped (exit 77).
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import writers  # noqa: E402


def validator():
    """The validator's module, as Debian installs it with python3-gdal."""
    for python in ("/usr/bin/python3", "python3"):
        found = subprocess.run([python, "-c", "import osgeo_utils.samples.validate_cloud_optimized_geotiff as v; "
                                              "print(v.__file__)"], capture_output=True, text=True)
        if found.returncode == 0:
            return python
    return None


CHECK = """import sys
from osgeo import gdal
from osgeo_utils.samples import validate_cloud_optimized_geotiff as v
gdal.UseExceptions()
for path in sys.argv[1:]:
    errors = v.validate(path, full_check=True)[1]  # warnings, errors, details
    print(path, "valid" if not errors else "invalid", "|".join(errors))
"""


def make_files(out):
    """The files of writers.cog_recipes(), by name; a file a writer could not make is a note."""
    def p(name):
        return os.path.join(out, name)

    made = writers.run_recipes(writers.cog_recipes(p))
    for outputs, reason in made.failed:
        print(f"note: {outputs} not made: {reason}")
    return {os.path.basename(f): f for f in writers.cog_files(p) if os.path.exists(f)}


def entries(data, at):
    """The entries of a classic little-endian IFD: {tag: (type, count, value field position)}."""
    count = struct.unpack_from("<H", data, at)[0]
    return {struct.unpack_from("<H", data, at + 2 + 12 * k)[0]:
            (*struct.unpack_from("<HI", data, at + 4 + 12 * k), at + 10 + 12 * k) for k in range(count)}


def edit_files(files, out):
    """Edits of a valid COG that each break one rule: the first IFD moved to the end, two tiles swapped."""
    with open(files["cog-none.tif"], "rb") as f:
        data = bytearray(f.read())
    first = struct.unpack_from("<I", data, 4)[0]
    count = struct.unpack_from("<H", data, first)[0]
    moved = bytearray(data) + (b"\0" if len(data) % 2 else b"")
    at = len(moved)
    moved += data[first:first + 2 + 12 * count + 4]
    struct.pack_into("<I", moved, 4, at)
    files["cog-ifd-moved.tif"] = os.path.join(out, "cog-ifd-moved.tif")
    with open(files["cog-ifd-moved.tif"], "wb") as f:
        f.write(moved)
    swapped = bytearray(data)
    ifd = entries(swapped, first)
    for tag in (324, 325):  # the first two tiles' offsets and byte counts, each pair swapped
        _, _, field = ifd[tag]
        array = struct.unpack_from("<I", swapped, field)[0]
        a, b = struct.unpack_from("<II", swapped, array)
        struct.pack_into("<II", swapped, array, b, a)
    files["cog-tiles-swapped.tif"] = os.path.join(out, "cog-tiles-swapped.tif")
    with open(files["cog-tiles-swapped.tif"], "wb") as f:
        f.write(swapped)


def meets_cog(dump, path):
    out = subprocess.run([dump, "--check", "--json", "--profile", "cog", path], capture_output=True, text=True)
    document = json.loads(out.stdout)
    return "cog" in document["meets"], [f["code"] for f in document["findings"] if f["profile"] == "cog"]


def main():
    dump = sys.argv[1]
    python = validator()
    if not python:
        print("skipped: GDAL's validator of cloud-optimized GeoTIFFs (python3-gdal) is not installed")
        return 77
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        files = make_files(tmp)
        edit_files(files, tmp)
        verdicts = {}
        out = subprocess.run([python, "-c", CHECK, *files.values()], capture_output=True, text=True, check=True)
        for line in out.stdout.splitlines():
            path, verdict, errors = line.split(" ", 2)
            verdicts[path] = (verdict == "valid", errors)
        valid = invalid = 0
        for name, path in sorted(files.items()):
            theirs, errors = verdicts[path]
            ours, codes = meets_cog(dump, path)
            valid += theirs
            invalid += not theirs
            if ours != theirs:
                problems.append(f"{name}: GDAL's validator says {'valid' if theirs else 'invalid'} ({errors}), "
                                f"the cog profile {'meets' if ours else 'breaks'} it: {codes}")
        if valid < 3 or invalid < 3:
            problems.append(f"{valid} valid and {invalid} invalid files: too few of either to compare")
    for problem in problems:
        print("FAIL", problem)
    print(f"{len(files)} files made with GDAL and tiffcp, {valid} valid and {invalid} invalid as GDAL's validator says;"
          f" the cog profile agrees on {len(files) - len(problems)}")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
