#!/usr/bin/env python3
"""Runs the structure check on files written by other programs and on the sample.

usage: check_other_writers_test.py BRELLIX_DUMP MAKE_SAMPLE_TIFF

The check runs as scripts run it, through brellix-dump --check.

The files of other_writers_test.py (ImageMagick, libtiff's tools, GDAL with
BigTIFF, ExifTool's Exif and GPS, tifffile's SubIFDs) and more shapes made
here (tiles, the registered compressions, sparse files, overviews, planes,
alpha, palette, fax, CMYK, JPEG in YCbCr, GeoTIFFs of several coordinate
systems and in the cloud-optimized layout, ExifTool's GPS, XMP and IPTC, an
embedded ICC profile, tifffile's DNG-like raw file) are well formed: the
check must find no error and no warning in them, but for the rules that some
of them break on purpose, listed in KNOWN with the rule (a page without
XResolution and YResolution is only told, as info, by the default profile).
Anything at all in the sample is a failure.

Each file checked alone must exit 0 under the default profile, 98 % of them
at least (the statuses are counted and printed); under --profile baseline the
pages without a resolution are warnings of the baseline profile.
"""
import collections
import itertools
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import other_writers_test  # noqa: E402

LINE = re.compile(r"^(.*):(\d+): (error|warning|info): (.*) \[([a-z0-9-]+)\](?: \((.*)\))?$")
TIFFFILE = """import numpy, sys, tifffile
out = sys.argv[1]
rgb = numpy.arange(64 * 64 * 3, dtype='uint8').reshape(64, 64, 3)
tifffile.imwrite(out + '/tifffile-tiled.tif', rgb, tile=(32, 32), compression='zlib', photometric='rgb')
tifffile.imwrite(out + '/tifffile-planar.tif', numpy.zeros((3, 20, 30), 'uint16'), photometric='rgb',
                 planarconfig='separate')
tifffile.imwrite(out + '/tifffile-float.tif', numpy.zeros((20, 30), 'float32'))
tifffile.imwrite(out + '/tifffile-stack.tif', numpy.zeros((5, 20, 30), 'uint8'), photometric='minisblack')
tifffile.imwrite(out + '/tifffile-big.tif', rgb, bigtiff=True, photometric='rgb')
tifffile.imwrite(out + '/tifffile-channels.tif', numpy.zeros((20, 30, 5), 'uint8'), photometric='minisblack',
                 planarconfig='contig')
# A DNG-like file: a preview with DNGVersion, the camera's model, its colour matrix and LensInfo whose
# f-numbers are unknown (0/0), and the raw CFA image in a SubIFD.
matrix = (10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000)
with tifffile.TiffWriter(out + '/tifffile-dng.tif') as tif:
    tif.write(rgb, photometric='rgb', subfiletype=1, subifds=1, metadata=None, resolution=(72, 72),
              extratags=[(50706, 'B', 4, (1, 4, 0, 0), True), (50708, 's', 0, 'Brellix Test Camera', True),
                         (50721, '2i', 9, matrix, True), (50736, '2I', 4, (24, 1, 70, 1, 0, 0, 0, 0), True)])
    tif.write(numpy.arange(32 * 48, dtype='uint16').reshape(32, 48), photometric='cfa', subfiletype=0, metadata=None,
              extratags=[(33421, 'H', 2, (2, 2), True), (33422, 'B', 4, (0, 1, 1, 2), True)])
"""


def run(*command):
    subprocess.run(list(command), check=True, capture_output=True)


def make_more_files(source, out):
    """Shapes the interop files lack; returns the programs that could not make theirs."""
    def p(name):
        return os.path.join(out, name)

    grey, rgb = os.path.join(source, "gdal-geotiff.tif"), os.path.join(source, "magick-multipage.tif")
    commands = [
        ["gdal_translate", "-q", "-co", "TILED=YES", "-co", "COMPRESS=DEFLATE", grey, p("gdal-tiled-deflate.tif")],
        ["gdal_translate", "-q", "-co", "TILED=YES", "-co", "BLOCKXSIZE=16", "-co", "BLOCKYSIZE=16", "-co",
         "COMPRESS=ZSTD", rgb, p("gdal-zstd.tif")],
        ["gdal_translate", "-q", "-co", "COMPRESS=LZMA", grey, p("gdal-lzma.tif")],
        ["gdal_translate", "-q", "-co", "COMPRESS=WEBP", "-co", "TILED=YES", rgb, p("gdal-webp.tif")],
        ["gdal_translate", "-q", "-co", "COMPRESS=LERC", grey, p("gdal-lerc.tif")],
        ["gdal_translate", "-q", "-co", "COMPRESS=JPEG", "-co", "PHOTOMETRIC=YCBCR", "-co", "TILED=YES", rgb,
         p("gdal-jpeg-ycbcr.tif")],
        ["gdal_translate", "-q", "-co", "INTERLEAVE=BAND", rgb, p("gdal-planar.tif")],
        ["gdal_translate", "-q", "-b", "1", "-b", "2", "-b", "3", "-b", "1", "-co", "ALPHA=YES", rgb,
         p("gdal-rgba.tif")],
        ["gdal_create", "-of", "GTiff", "-outsize", "512", "512", "-bands", "1", "-co", "SPARSE_OK=TRUE", "-co",
         "TILED=YES", p("gdal-sparse.tif")],
        ["cp", grey, p("gdal-overviews.tif")],
        ["gdaladdo", "-q", p("gdal-overviews.tif"), "2", "4"],
        ["convert", "-size", "64x64", "plasma:", "-colors", "16", "-type", "Palette", p("magick-palette.tif")],
        ["convert", "-size", "200x100", "pattern:checkerboard", "-monochrome", "-compress", "Group4",
         p("magick-fax-g4.tif")],
        ["convert", "-size", "40x30", "gradient:red-blue", "-colorspace", "CMYK", p("magick-cmyk.tif")],
        ["convert", "-size", "40x30", "gradient:red-blue", "-alpha", "set", p("magick-rgba.tif")],
        ["convert", "-size", "40x30", "gradient:red-blue", "-compress", "jpeg", p("magick-jpeg.tif")],
        ["convert", "-size", "40x30", "gradient:red-blue", "-compress", "zip", "-density", "300",
         p("magick-zip.tif")],
        ["tiffcp", "-c", "jpeg", "-r", "16", rgb, p("tiffcp-jpeg.tif")],
        ["tiffcp", "-c", "zstd", rgb, p("tiffcp-zstd.tif")],
        ["tiffcp", "-c", "lzma", rgb, p("tiffcp-lzma.tif")],
        ["tiffcp", "-c", "packbits", rgb, p("tiffcp-packbits.tif")],
        ["tiffcp", "-p", "separate", rgb, p("tiffcp-separate.tif")],
        ["tiffcp", "-t", "-w", "32", "-l", "32", rgb, p("tiffcp-tiled.tif")],
        ["tiffcp", "-8", "-t", "-w", "16", "-l", "16", "-c", "zip", rgb, p("tiffcp-bigtiff-tiled.tif")],
        # Georeferences in several coordinate systems (codes, a projection of GDAL's own with
        # GeoDoubleParams, a rotated one in ModelTransformation) and the cloud-optimized layout.
        *[["gdal_create", "-of", "GTiff", "-outsize", "40", "20", "-bands", "1", "-a_srs", srs, "-a_ullr", *extent,
           p(f"gdal-crs-{name}.tif")] for name, srs, extent in GDAL_CRS],
        ["gdal_translate", "-q", "-of", "VRT", "-a_srs", "EPSG:32633", "-a_ullr", "500000", "4000200", "500200",
         "4000000", grey, p("rotated.vrt")],
        ["sed", "-i", "s|<GeoTransform>.*</GeoTransform>|<GeoTransform>500000, 10, 1, 4000200, 1, -20</GeoTransform>|",
         p("rotated.vrt")],
        ["gdal_translate", "-q", p("rotated.vrt"), p("gdal-rotated.tif")],
        ["gdal_translate", "-q", "-of", "COG", "-co", "COMPRESS=DEFLATE", "-co", "BLOCKSIZE=256",
         "-co", "OVERVIEW_RESAMPLING=AVERAGE", p("gdal-crs-utm.tif"), p("gdal-cog.tif")],
        ["gdal_create", "-of", "COG", "-outsize", "1024", "1024", "-bands", "3", "-a_srs", "EPSG:3857",
         "-a_ullr", "0", "1000000", "1000000", "0", "-co", "COMPRESS=LZW", p("gdal-cog-rgb.tif")],
        # Exif and GPS, XMP and IPTC as ExifTool writes them, and an ICC profile of Little CMS embedded by ImageMagick.
        ["cp", rgb, p("exiftool-gps.tif")],
        ["exiftool", "-q", "-overwrite_original", "-ExifVersion=0232", "-GPSLatitude=33.8688", "-GPSLatitudeRef=S",
         "-GPSLongitude=151.2093", "-GPSLongitudeRef=W", "-GPSAltitude=12", "-GPSAltitudeRef=1",
         "-GPSDifferential#=0", "-GPSDestLatitude=89.5", "-GPSDestLatitudeRef=N", "-GPSDestLongitude=179.99",
         "-GPSDestLongitudeRef=E", p("exiftool-gps.tif")],
        ["cp", rgb, p("exiftool-xmp-iptc.tif")],
        ["exiftool", "-q", "-overwrite_original", "-XMP-dc:Title=Harbour", "-XMP-dc:Subject=boats",
         "-IPTC:Keywords=harbour", "-IPTC:Caption-Abstract=" + "A long caption " * 40, p("exiftool-xmp-iptc.tif")],
        ["linkicc", "-x", "-o", p("profile.icc"), "*sRGB"],
        ["convert", rgb, "-profile", p("profile.icc"), p("magick-icc.tif")],
    ]
    failed = []
    for command in commands:
        if subprocess.run(command, capture_output=True).returncode != 0:
            failed.append(os.path.basename(command[-1]))
    for python in ("python3", "/usr/bin/python3"):
        if subprocess.run([python, "-c", TIFFFILE, out], capture_output=True).returncode == 0:
            break
    else:
        failed.append("tifffile")
    return failed


# Coordinate systems GDAL writes as GeoKeys: EPSG codes, and a projection of its own.
GDAL_CRS = [
    ("wgs84", "EPSG:4326", ["10", "50", "11", "49"]),
    ("utm", "EPSG:32633", ["500000", "4000200", "500400", "4000000"]),
    ("mercator", "EPSG:3857", ["0", "1000000", "1000000", "0"]),
    ("swiss", "EPSG:2056", ["2600000", "1200200", "2600400", "1200000"]),
    ("tmerc", "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996 +x_0=500000 +y_0=0 +ellps=GRS80 +units=m",
     ["500000", "4000200", "500400", "4000000"]),
]


GRID_TIFFFILE = """import itertools, numpy, sys, tifffile
out = sys.argv[1]
for dtype, shape, tile, compression, photometric in itertools.product(
        ('uint8', 'uint16', 'float32'), ((40, 30), (40, 30, 3)), (None, (16, 16)), (None, 'zlib'),
        ('auto',)):
    data = numpy.arange(numpy.prod(shape), dtype='uint32').reshape(shape).astype(dtype)
    name = f"{out}/tifffile-{dtype}-{len(shape)}-{'tiled' if tile else 'strips'}-{compression}.tif"
    rgb = len(shape) == 3
    tifffile.imwrite(name, data, tile=tile, compression=compression, photometric='rgb' if rgb else 'minisblack')
"""


def make_grid(out):
    """Many files of the common writers, as an archive holds them: each program's options crossed."""
    def p(name):
        return os.path.join(out, name)

    commands = []
    for compression, depth, colour, pages in itertools.product(("None", "LZW", "Zip", "RLE", "JPEG"), (8, 16),
                                                                ("gray", "rgb"), (1, 2)):
        if compression == "JPEG" and depth == 16:
            continue
        name = p(f"magick-{compression}-{depth}-{colour}-{pages}.tif")
        images = ["-size", "50x40", "gradient:navy-gold"] * pages
        commands.append(["convert", *images, "-depth", str(depth), "-colorspace", "Gray" if colour == "gray" else "sRGB",
                         "-compress", compression, name])
    for compression, layout in itertools.product(("none", "lzw", "zip", "packbits", "jpeg", "lzma", "zstd"),
                                                 (["-s", "-r", "16"], ["-t", "-w", "16", "-l", "16"])):
        for source in ("magick-None-8-rgb-2.tif", "magick-None-8-gray-1.tif"):
            kind = "tiles" if "-t" in layout else "strips"
            commands.append(["tiffcp", "-c", compression, *layout, p(source),
                             p(f"tiffcp-{compression}-{kind}-{source[7:]}")])
    grey = p("magick-None-16-gray-1.tif")
    for options in itertools.product(("TILED=NO", "TILED=YES"), ("COMPRESS=NONE", "COMPRESS=LZW", "COMPRESS=DEFLATE",
                                                                 "COMPRESS=ZSTD", "COMPRESS=PACKBITS"),
                                     ("BIGTIFF=NO", "BIGTIFF=YES")):
        name = p("gdal-" + "-".join(o.split("=")[1].lower() for o in options) + ".tif")
        commands.append(["gdal_translate", "-q", "-a_srs", "EPSG:4326", "-a_ullr", "10", "50", "11", "49",
                         *[a for o in options for a in ("-co", o)], grey, name])
    for blocks in ("256", "512"):
        commands.append(["gdal_translate", "-q", "-of", "COG", "-co", f"BLOCKSIZE={blocks}", grey, p(f"gdal-cog-{blocks}.tif")])
    failed = []
    for command in commands:
        if subprocess.run(command, capture_output=True).returncode != 0:
            failed.append(os.path.basename(command[-1]))
            if os.path.exists(command[-1]):
                os.remove(command[-1])  # what a failed writer left is no file of it
    for python in ("python3", "/usr/bin/python3"):
        if subprocess.run([python, "-c", GRID_TIFFFILE, out], capture_output=True).returncode == 0:
            break
    else:
        failed.append("tifffile grid")
    # ExifTool's metadata written into a share of them.
    for name in sorted(os.listdir(out))[::5]:
        subprocess.run(["exiftool", "-q", "-overwrite_original", "-Artist=Jane Doe", "-Exif:DateTimeOriginal=2026:01:02 03:04:05",
                        "-GPSLatitude=48.5", "-GPSLatitudeRef=N", p(name)], capture_output=True)
    return failed


# Compressions that a libtiff build may leave out.
OPTIONAL_CODECS = ("zstd", "lzma", "jpeg")


# Files that break a rule on purpose: (file, code) and the rule they break.
KNOWN = {
    ("gdal-sparse.tif", "block-absent"):
        "GDAL writes the empty tiles of a sparse file (SPARSE_OK) as offset and byte count 0, which libtiff refuses",
}


def allowed(finding):
    """Info, or a rule the file is known to break."""
    path, severity, code = finding[0], finding[2], finding[4]
    return severity == "info" or (os.path.basename(path), code) in KNOWN


def check(dump, files, *options):
    out = subprocess.run([dump, "--check", *options, *files], capture_output=True, text=True)
    if out.returncode == 2:
        raise RuntimeError(out.stderr)
    findings = []
    for line in out.stdout.splitlines():
        m = LINE.match(line)
        if not m:
            raise RuntimeError(f"not a finding line: {line!r}")
        findings.append(m.groups())
    return findings


def main():
    dump, make_sample = sys.argv[1], sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        interop, more = os.path.join(tmp, "interop"), os.path.join(tmp, "more")
        os.mkdir(interop)
        os.mkdir(more)
        files, _ = other_writers_test.make_files(interop)
        for name in make_more_files(interop, more):
            # Codecs a libtiff may be built without are left out with a note; any other writer
            # that fails would shrink what is checked, and fails the test.
            if any(codec in name for codec in OPTIONAL_CODECS):
                print(f"note: {name} was not written (its codec is not built in)")
            else:
                problems.append(f"{name} was not written")
        files += sorted(os.path.join(more, f) for f in os.listdir(more) if f.endswith(".tif"))
        grid = os.path.join(tmp, "grid")
        os.mkdir(grid)
        for name in make_grid(grid):
            if any(codec in name for codec in OPTIONAL_CODECS):
                print(f"note: {name} was not written (its codec is not built in)")
            else:
                problems.append(f"{name} was not written")
        files += sorted(os.path.join(grid, f) for f in os.listdir(grid) if f.endswith(".tif"))
        samples = [os.path.join(tmp, "sample.tif"), os.path.join(tmp, "sample-be.tif")]
        run(make_sample, samples[0])
        run(make_sample, samples[1], "--big-endian")
        findings = check(dump, files)
        for f in findings:
            if not allowed(f):
                problems.append(f"{os.path.basename(f[0])}:{f[1]}: {f[2]}: {f[3]} [{f[4]}]")
        for f in check(dump, samples):
            problems.append(f"sample {os.path.basename(f[0])}:{f[1]}: {f[2]}: {f[3]} [{f[4]}]")
        counts = {}
        for f in findings:
            counts[f[2]] = counts.get(f[2], 0) + 1
        # The exit status of each file alone, as a gate in a pipeline sees it.
        # Those that break a rule on purpose (KNOWN) are not among the valid ones.
        valid = [f for f in files if not any(os.path.basename(f) == name for name, _ in KNOWN)]
        statuses = collections.Counter(subprocess.run([dump, "--check", f], capture_output=True).returncode
                                       for f in valid)
        share = statuses[0] / len(valid)
        if share < 0.98:
            problems.append(f"only {share:.1%} of the valid files exit 0: {dict(statuses)}")
        # Baseline TIFF requires the resolution: told as a warning of its profile.
        unresolved = {f[0] for f in findings if f[4] == "required-tag-missing" and "XResolution" in f[3]}
        if not unresolved:
            problems.append("no file lacks a resolution, so baseline's rule is not tried")
        told = {f[0]: f for f in check(dump, sorted(unresolved), "--profile", "baseline")
                if f[4] == "required-tag-missing" and "XResolution" in f[3]}
        for path in sorted(unresolved):
            if path not in told or told[path][2] != "warning":
                problems.append(f"{os.path.basename(path)}: no warning of the missing resolution under baseline")
    for problem in problems:
        print("FAIL", problem)
    print(f"exit statuses of the {len(valid)} valid files checked alone: "
          + ", ".join(f"{n} exit {s}" for s, n in sorted(statuses.items())) + f" ({share:.1%} exit 0); "
          f"{len(told)} of {len(unresolved)} pages without a resolution are warnings under baseline")
    print(f"{len(files)} files of other writers and 2 samples checked: "
          + ", ".join(f"{n} {s}" for s, n in sorted(counts.items())) + " (known: " + "; ".join(KNOWN.values()) + ")")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
