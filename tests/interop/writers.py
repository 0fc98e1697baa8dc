"""TIFF files written at test time by other programs: ImageMagick, libtiff's tools, GDAL,
ExifTool and tifffile.

A file is made by a recipe: the writer it belongs to, the files it makes and the commands
that make them, run in turn. A command may read the files of other recipes, which are made
before it. A recipe whose program is missing is skipped, and the writer named in the notes;
one that fails while its program is there is a failure, which the caller reports (but for
the compressions a libtiff build may leave out).

interop_files() makes the small set other_writers_test.py compares in every detail.
"""
import collections
import concurrent.futures
import functools
import os
import shutil
import subprocess
import sys

WRITERS = ("ImageMagick", "libtiff", "GDAL", "ExifTool", "tifffile")
# Compressions that a build of libtiff, and so of ImageMagick and GDAL, may leave out.
OPTIONAL_CODECS = ("zstd", "lzma", "jpeg", "webp", "lerc", "jbig")

Recipe = collections.namedtuple("Recipe", "writer outputs steps")


def recipe(writer, outputs, *steps):
    return Recipe(writer, tuple([outputs] if isinstance(outputs, str) else outputs), steps)


@functools.lru_cache(maxsize=None)
def tifffile_python():
    """A Python that imports tifffile: this one, or the system's, to which Debian's belongs."""
    for python in (sys.executable, "/usr/bin/python3"):
        if python and subprocess.run([python, "-c", "import numpy, tifffile"], capture_output=True).returncode == 0:
            return python
    return None


class Made:
    """What a run of recipes made: the files of each writer, the notes of writers skipped, the
    outputs of recipes that failed with the reason."""

    def __init__(self):
        self.files = {writer: [] for writer in WRITERS}
        self.notes = []
        self.failed = []

    def all_files(self):
        return sorted(f for files in self.files.values() for f in files)


def missing_program(step, python):
    """The program of a command, when it is not there (cp and sed only copy and edit the
    writers' files, and are always there)."""
    program = step[0]
    if program is None:
        return "Python with tifffile"
    if program in ("cp", "sed") or program == python:
        return None
    return None if shutil.which(program) else program


def run_recipe(r):
    """Runs a recipe's commands; returns None, or why it failed (after removing what it left)."""
    for step in r.steps:
        result = subprocess.run(step, capture_output=True)
        if result.returncode != 0:
            reason = f"{os.path.basename(step[0])} exited {result.returncode}: " + \
                     result.stderr.decode("utf-8", "replace").strip()[-300:]
            break
    else:
        absent = [o for o in r.outputs if not os.path.exists(o)]
        if not absent:
            return None
        reason = "it did not write " + ", ".join(os.path.basename(o) for o in absent)
    for o in r.outputs:
        if os.path.exists(o):
            os.remove(o)  # what a failed writer left is no file of its
    return reason


def run_recipes(recipes, jobs=8):
    """Makes the recipes' files, each after those it reads, up to `jobs` commands at once."""
    python = tifffile_python()
    made = Made()
    maker = {o: i for i, r in enumerate(recipes) for o in r.outputs}
    needs = [{maker[a] for s in r.steps for a in s if isinstance(a, str) and maker.get(a, i) != i}
             for i, r in enumerate(recipes)]
    lost = set()
    skipped = collections.defaultdict(lambda: collections.defaultdict(int))
    pending = set(range(len(recipes)))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        while pending:
            ready = sorted(i for i in pending if not needs[i] & pending)
            pending -= set(ready)
            runnable = []
            for i in ready:
                r = recipes[i]
                absent = sorted({m for m in (missing_program(s, python) for s in r.steps) if m})
                if absent or needs[i] & lost:
                    skipped[r.writer][", ".join(absent) or "file made by a writer skipped or failed"] += \
                        len(r.outputs)
                    lost.add(i)
                else:
                    runnable.append(i)
            for i, reason in zip(runnable, pool.map(run_recipe, [recipes[i] for i in runnable])):
                r = recipes[i]
                if reason is None:
                    made.files[r.writer] += r.outputs
                else:
                    lost.add(i)
                    made.failed.append((", ".join(os.path.basename(o) for o in r.outputs), reason))
    for writer, reasons in skipped.items():
        for what, count in sorted(reasons.items()):
            made.notes.append(f"skipped {count} files of {writer}: no {what}")
    return made


def python_step(script, *arguments):
    """A command that runs a script of tifffile's calls (None where no Python has tifffile)."""
    return [tifffile_python(), "-c", script, *arguments]


def interop_recipes(p):
    """The files other_writers_test.py compares: a few of each writer, BigTIFF and byte-swapped
    twins among them."""
    subifds = ("import numpy, tifffile, sys\n"
               "d = numpy.arange(64, dtype='uint8').reshape(8, 8)\n"
               "with tifffile.TiffWriter(sys.argv[1]) as w:\n"
               "    w.write(d, subifds=2, description='with subifds')\n"
               "    w.write(d[::2, ::2], subfiletype=1)\n"
               "    w.write(d[::4, ::4], subfiletype=1)\n"
               "    w.write(d + 1, description='page two')\n")
    return [
        recipe("ImageMagick", p("magick-multipage.tif"),
               ["convert", "-size", "64x48", "gradient:navy-gold", "-size", "64x48", "plasma:fractal", "-seed", "7",
                "-size", "32x32", "xc:gray", "-depth", "8", "-set", "comment", "three pages from ImageMagick",
                p("magick-multipage.tif")]),
        recipe("ImageMagick", p("magick-16bit.tif"),
               ["convert", "-size", "40x30", "gradient:", "-depth", "16", "-set", "comment", "sixteen bits",
                p("magick-16bit.tif")]),
        recipe("ImageMagick", p("magick-8bit-lzw.tif"),
               ["convert", "-size", "40x30", "gradient:red-blue", "-depth", "8", "-compress", "lzw",
                p("magick-8bit-lzw.tif")]),
        recipe("libtiff", p("tiffcp-big.tif"), ["tiffcp", "-B", p("magick-multipage.tif"), p("tiffcp-big.tif")]),
        recipe("libtiff", p("tiffcp-little.tif"), ["tiffcp", "-L", p("magick-multipage.tif"), p("tiffcp-little.tif")]),
        recipe("libtiff", p("tiffcp-joined.tif"),
               ["tiffcp", p("magick-16bit.tif"), p("magick-8bit-lzw.tif"), p("tiffcp-joined.tif")]),
        recipe("libtiff", p("tiffset-ascii.tif"),
               ["cp", p("tiffcp-big.tif"), p("tiffset-ascii.tif")],
               ["tiffset", "-s", "305", "Brellix interop test, tiffset", p("tiffset-ascii.tif")],
               ["tiffset", "-s", "315", "A. N. Artist", p("tiffset-ascii.tif")],
               ["tiffset", "-s", "269", "doc", p("tiffset-ascii.tif")]),  # four bytes: inside the entry
        recipe("GDAL", p("gdal-geotiff.tif"),
               ["gdal_translate", "-q", "-of", "GTiff", "-a_srs", "EPSG:4326", "-a_ullr", "10", "50", "11", "49",
                "-mo", "TIFFTAG_SOFTWARE=gdal interop", p("magick-16bit.tif"), p("gdal-geotiff.tif")]),
        # libtiff's tools drop the GeoTIFF tags they do not know; GDAL writes the big-endian twin itself.
        recipe("GDAL", p("gdal-geotiff-big.tif"),
               ["gdal_translate", "-q", "-of", "GTiff", "-co", "ENDIANNESS=BIG", p("gdal-geotiff.tif"),
                p("gdal-geotiff-big.tif")]),
        recipe("ExifTool", p("exiftool-metadata.tif"),
               ["cp", p("magick-multipage.tif"), p("exiftool-metadata.tif")],
               ["exiftool", "-q", "-overwrite_original", "-Artist=Jane Doe", "-Copyright=(c) 2026 test",
                "-XMP:Title=An XMP title", "-IPTC:Keywords=tiff", "-Exif:UserComment=exif comment",
                "-Exif:DateTimeOriginal=2026:01:02 03:04:05", "-Exif:ExposureTime=1/250", "-Exif:FNumber=2.8",
                "-GPSLatitude=48.5", "-GPSLatitudeRef=N", "-GPSAltitude=123.4", "-InteropIndex=R98",
                p("exiftool-metadata.tif")]),
        # BigTIFF: libtiff's copy of classic files, and GDAL's own.
        recipe("libtiff", p("bigtiff-tiffcp.tif"),
               ["tiffcp", "-8", p("exiftool-metadata.tif"), p("bigtiff-tiffcp.tif")]),
        recipe("libtiff", p("bigtiff-tiffcp-big.tif"),
               ["tiffcp", "-8", "-B", p("magick-multipage.tif"), p("bigtiff-tiffcp-big.tif")]),
        recipe("libtiff", p("bigtiff-tiffcp-little.tif"),
               ["tiffcp", "-8", "-L", p("magick-multipage.tif"), p("bigtiff-tiffcp-little.tif")]),
        recipe("GDAL", p("bigtiff-gdal.tif"),
               ["gdal_translate", "-q", "-of", "GTiff", "-co", "BIGTIFF=YES", p("gdal-geotiff.tif"),
                p("bigtiff-gdal.tif")]),
        recipe("GDAL", p("bigtiff-gdal-big.tif"),
               ["gdal_translate", "-q", "-of", "GTiff", "-co", "BIGTIFF=YES", "-co", "ENDIANNESS=BIG",
                p("gdal-geotiff.tif"), p("bigtiff-gdal-big.tif")]),
        # SubIFDs, as tifffile writes reduced images.
        recipe("tifffile", p("tifffile-subifds.tif"), python_step(subifds, p("tifffile-subifds.tif"))),
    ]


def interop_twins(p):
    """The pairs of interop files that hold the same values in the two byte orders."""
    return [(p("tiffcp-little.tif"), p("tiffcp-big.tif")), (p("gdal-geotiff.tif"), p("gdal-geotiff-big.tif")),
            (p("bigtiff-tiffcp-little.tif"), p("bigtiff-tiffcp-big.tif")),
            (p("bigtiff-gdal.tif"), p("bigtiff-gdal-big.tif"))]


def interop_files(out):
    """Writes the interop files; returns their paths and the byte-order twins. A writer that
    fails is an error; a missing Python with tifffile only leaves its file out, with a note."""
    def p(name):
        return os.path.join(out, name)

    made = run_recipes(interop_recipes(p))
    if made.failed:
        raise RuntimeError("; ".join(f"{name}: {reason}" for name, reason in made.failed))
    for note in made.notes:
        print("note:", note)
    return made.all_files(), interop_twins(p)
