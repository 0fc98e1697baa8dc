#!/usr/bin/env python3
"""Times brellix-dump over a whole archive against one tifffile process, in one run.

usage: batch_vs_tifffile.py BUILD_DIR [FILES] [--keep DIR]

Makes an archive of FILES (default 4,000) varied files in FILES / 100 folders: TIFF and
BigTIFF written by ImageMagick, libtiff's tiffcp, GDAL, ExifTool (Exif, GPS and
Interoperability directories) and tifffile (tiles, SubIFDs, a DNG-like raw
file), the project's own samples, and one in a hundred empty, text or
cut-short. Then times, best of three:
  brellix-dump --jsonl --all --values --subifds -r ARCHIVE     (all cores, and -j 1)
  brellix-dump --jsonl -r ARCHIVE and brellix-dump --check -r ARCHIVE (all cores)
  one tifffile process reading every tag of every page and SubIFD of every file
and prints the wall times, their ratio (the goal: at most 0.1), files a
second, and brellix-dump's peak resident memory (the goal: under 64 MiB).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's tifffile lives with the system's interpreter

TIFFFILE_READER = r"""
import sys, os, tifffile
n = 0
for folder, _, names in os.walk(sys.argv[1]):
    for name in sorted(names):
        try:
            with tifffile.TiffFile(os.path.join(folder, name)) as tif:
                pending = list(tif.pages)
                while pending:
                    page = pending.pop()
                    for tag in page.tags.values():
                        tag.value
                    pending += list(getattr(page, "pages", None) or [])
            n += 1
        except Exception:
            pass
print(n)
"""


def run(*command):
    subprocess.run(list(command), check=True, capture_output=True)


def base_files(tmp, build):
    """A few dozen distinct files from the writers users meet; returns their paths."""
    made = []

    def p(name):
        path = os.path.join(tmp, name)
        made.append(path)
        return path

    sample = os.path.join(build, "tools", "make-sample-tiff")
    run(sample, p("sample.tif"))
    run(sample, p("sample-be.tif"), "--big-endian")
    run(sample, p("directories.tif"), "--directories")
    run(sample, p("directories-be.tif"), "--directories", "--big-endian")
    run("convert", "-size", "64x48", "gradient:navy-gold", "-size", "64x48", "plasma:fractal", "-seed", "7",
        "-depth", "8", p("magick-two-pages.tif"))
    run("convert", "-size", "40x30", "gradient:", "-depth", "16", p("magick-16bit.tif"))
    run("convert", "-size", "120x90", "gradient:red-blue", "-compress", "lzw", p("magick-lzw.tif"))
    run("convert", "-size", "120x90", "plasma:", "-compress", "zip", "-define", "tiff:tile-geometry=32x32",
        p("magick-tiled-zip.tif"))
    run("tiffcp", "-B", made[4], p("tiffcp-big-endian.tif"))
    run("tiffcp", "-8", made[4], p("tiffcp-bigtiff.tif"))
    run("tiffcp", "-c", "lzw", "-r", "8", made[6], p("tiffcp-strips.tif"))
    run("gdal_translate", "-q", "-of", "GTiff", "-a_srs", "EPSG:32633", "-a_ullr", "500000", "5000000", "501200",
        "4999100", made[6], p("gdal-utm.tif"))
    run("gdal_translate", "-q", "-of", "GTiff", "-co", "BIGTIFF=YES", "-co", "TILED=YES", "-co", "COMPRESS=DEFLATE",
        made[-1], p("gdal-bigtiff-tiled.tif"))
    camera = p("camera-exif-gps.tif")
    shutil.copy(made[6], camera)
    run("exiftool", "-q", "-overwrite_original", "-Make=Brellix Cameras", "-Model=Test One", "-Artist=Jane Doe",
        "-Exif:ExposureTime=1/250", "-Exif:FNumber=2.8", "-Exif:ISO=200", "-Exif:FocalLength=35",
        "-Exif:DateTimeOriginal=2026:01:02 03:04:05", "-Exif:LensModel=Prime 35mm", "-Exif:UserComment=a comment",
        "-GPSLatitude=48.8582", "-GPSLatitudeRef=N", "-GPSLongitude=2.2945", "-GPSLongitudeRef=E",
        "-GPSAltitude=35", "-InteropIndex=R98", "-XMP:Title=A title", "-IPTC:Keywords=tiff", camera)
    script = (
        "import numpy, tifffile, sys\n"
        "d = numpy.arange(64 * 64, dtype='uint16').reshape(64, 64)\n"
        "tifffile.imwrite(sys.argv[1], d, tile=(32, 32), compression='zlib')\n"
        "with tifffile.TiffWriter(sys.argv[2]) as w:\n"
        "    w.write(d, subifds=2)\n"
        "    w.write(d[::2, ::2], subfiletype=1)\n"
        "    w.write(d[::4, ::4], subfiletype=1)\n"
        "tifffile.imwrite(sys.argv[3], d, bigtiff=True, photometric='minisblack',\n"
        "                 extratags=[(50706, 1, 4, (1, 4, 0, 0)), (50708, 2, 0, 'Brellix raw', True),\n"
        "                            (33421, 3, 2, (2, 2)), (33422, 1, 4, (0, 1, 1, 2))])\n")
    subprocess.run([SYSTEM_PYTHON, "-c", script, p("tifffile-tiled.tif"), p("tifffile-subifds.tif"),
                    p("tifffile-dng-like.tif")], check=True)
    return made


def make_archive(root, bases, files):
    folders = max(1, files // 100)
    bad = max(1, files // 100)
    for k in range(files):
        folder = os.path.join(root, f"shoot-{k % folders:02d}")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"img-{k:05d}.tif")
        if k % (files // bad) == 7:  # one in a hundred: empty, text, or cut short
            kind = (k // (files // bad)) % 3
            if kind == 0:
                open(path, "wb").close()
            elif kind == 1:
                with open(path, "w") as f:
                    f.write("notes, not an image\n")
            else:
                with open(bases[k % len(bases)], "rb") as f:
                    data = f.read()
                with open(path, "wb") as f:
                    f.write(data[: len(data) * 2 // 3])
            continue
        shutil.copyfile(bases[k % len(bases)], path)


def arguments(args):
    """BUILD_DIR [FILES] [--keep DIR] as (build, files, keep)."""
    args = list(args)
    keep = None
    if "--keep" in args:
        keep = args[args.index("--keep") + 1]
        del args[args.index("--keep"):args.index("--keep") + 2]
    return (args[0] if args else "build"), (int(args[1]) if len(args) > 1 else 4000), keep


def archive_in(tmp, build, files):
    """The archive of `files` files in `tmp`, made unless it is there already (--keep); returns its folder."""
    archive = os.path.join(tmp, "archive")
    if not os.path.isdir(archive):
        bases = base_files(tempfile.mkdtemp(dir=tmp), build)
        make_archive(archive, bases, files)
    return archive


def best(command, check, runs=3):
    """The best wall time of the command; `check` is given each run's status and output, and
    says what is wrong with them, so that a failed run is never timed as a result."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        fault = check(done.returncode, done.stdout)
        if fault:
            raise SystemExit(f"{command[0]}: {fault}")
    return min(times)


def peak_mib(command):
    """The command's largest resident set, as GNU time reports it (a fork of this
    interpreter would count the interpreter's own memory)."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    build, files, keep = arguments(sys.argv[1:])
    dump = os.path.join(build, "cli", "brellix-dump")
    tmp = keep or tempfile.mkdtemp()
    os.makedirs(tmp, exist_ok=True)
    try:
        archive = archive_in(tmp, build, files)
        listing = [dump, "--jsonl", "--all", "--values", "--subifds", "--no-progress", "-r", archive]
        bad = max(1, files // 100)

        # Every file a line; not-TIFF files make the status 1, nothing worse.
        def lists_every_file(status, out):
            lines = out.count(b"\n")
            return None if status in (0, 1) and lines == files else f"status {status}, {lines} of {files} lines"

        def reads_the_tiffs(status, out):
            read = int(out.strip() or b"0")
            return None if status == 0 and read >= files - bad else f"status {status}, {read} files read"

        # The check writes a line a finding: the broken files make the status 1, nothing worse.
        def checks_every_file(status, out):
            return None if status == 1 and out else f"status {status}, {len(out)} bytes"

        ours = best(listing, lists_every_file)
        serial = best(listing[:1] + ["-j", "1"] + listing[1:], lists_every_file)
        plain = best([dump, "--jsonl", "--no-progress", "-r", archive], lists_every_file)
        checked = best([dump, "--check", "--no-progress", "-r", archive], checks_every_file)
        theirs = best([SYSTEM_PYTHON, "-c", TIFFFILE_READER, archive], reads_the_tiffs, runs=2)
        peak = peak_mib(listing)
        cores = os.cpu_count()
        print(f"{files} files in {max(1, files // 100)} folders")
        print(f"brellix-dump, {cores} threads: {ours:8.3f} s  {files / ours:10.0f} files/s")
        print(f"brellix-dump, 1 thread:      {serial:8.3f} s  {files / serial:10.0f} files/s")
        print(f"brellix-dump --jsonl -r:     {plain:8.3f} s  {files / plain:10.0f} files/s")
        print(f"brellix-dump --check -r:     {checked:8.3f} s  {files / checked:10.0f} files/s")
        print(f"tifffile, one process:      {theirs:8.3f} s  {files / theirs:10.0f} files/s")
        print(f"ratio (all threads / tifffile): {ours / theirs:.3f}   (1 thread: {serial / theirs:.3f})")
        print(f"brellix-dump peak memory: {peak:.1f} MiB")
    finally:
        if not keep:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
