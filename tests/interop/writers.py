"""TIFF files written at test time by other programs: ImageMagick, libtiff's tools, GDAL,
ExifTool and tifffile.

A file is made by a recipe: the writer it belongs to, the files it makes and the commands
that make them, run in turn. A command may read the files of other recipes, which are made
before it. A recipe whose program is missing is skipped, and the writer named in the notes;
one that fails while its program is there is a failure, which the caller reports (but for
the compressions a libtiff build may leave out).

interop_files() makes the small set other_writers_test.py compares in every detail;
broad_files() makes that set and about 190 more shapes, for the comparison with tiffdump
and tifffile; valid_files() makes the broad set and the grids of each writer's options,
about 930 files, on which the structure check must find no fault.
"""
import collections
import concurrent.futures
import functools
import itertools
import os
import shutil
import subprocess
import sys

WRITERS = ("ImageMagick", "libtiff", "GDAL", "ExifTool", "tifffile")
# Compressions that a build of libtiff, and so of ImageMagick and GDAL, may leave out.
OPTIONAL_CODECS = ("zstd", "lzma", "jpeg", "webp", "lerc", "jbig")

Recipe = collections.namedtuple("Recipe", "writer outputs steps partial")


def recipe(writer, outputs, *steps, partial=False):
    """A recipe. A partial one writes each of its files whole or not at all (ExifTool's batches,
    the scripts of tifffile's and GDAL's calls, which go on past a file they cannot write): a
    file it leaves out fails alone, and the others stand."""
    return Recipe(writer, tuple([outputs] if isinstance(outputs, str) else outputs), steps, partial)


# The Python modules a script of each writer imports; a step runs such a script with a Python
# that has them, named "python:" and the key.
PYTHON_MODULES = {"tifffile": ("numpy", "tifffile"), "gdal": ("numpy", "osgeo.gdal")}


@functools.lru_cache(maxsize=None)
def python_with(key):
    """A Python that imports the modules of the key: this one, or the system's, to which
    Debian's tifffile and GDAL belong."""
    imports = "import " + ", ".join(PYTHON_MODULES[key])
    for python in (sys.executable, "/usr/bin/python3"):
        if python and subprocess.run([python, "-c", imports], capture_output=True).returncode == 0:
            return python
    return None


def tifffile_python():
    return python_with("tifffile")


class Made:
    """What a run of recipes made: the files of each writer, the notes of writers skipped, the
    outputs of recipes that failed with the reason."""

    def __init__(self):
        self.files = {writer: [] for writer in WRITERS}
        self.notes = []
        self.failed = []

    def all_files(self):
        return sorted(f for files in self.files.values() for f in files)


def program_of(step):
    """The program a command runs: a Python with a writer's modules for "python:KEY"."""
    program = step[0]
    return python_with(program[len("python:"):]) if program.startswith("python:") else program


def missing_program(step):
    """The program of a command, when it is not there (cp and sed only copy and edit the
    writers' files, and are always there)."""
    program = step[0]
    if program.startswith("python:"):
        key = program[len("python:"):]
        return None if python_with(key) else "Python with " + ", ".join(PYTHON_MODULES[key])
    if program in ("cp", "sed"):
        return None
    return None if shutil.which(program) else program


def run_recipe(r):
    """Runs a recipe's commands; returns the files it made and those it did not, each with
    why (after removing what a failed command left)."""
    reason = None
    for step in r.steps:
        result = subprocess.run([program_of(step), *step[1:]], capture_output=True)
        said = result.stderr.decode("utf-8", "replace").strip()
        if result.returncode != 0:
            reason = f"{os.path.basename(step[0])} exited {result.returncode}: " + said[-300:]
            break
    absent = [o for o in r.outputs if not os.path.exists(o)]
    if reason is None or r.partial:
        failed = [(o, reason or why_not_written(o, said)) for o in absent]
        return [o for o in r.outputs if o not in absent], failed
    for o in r.outputs:
        if os.path.exists(o):
            os.remove(o)  # what a failed writer left is no file of its
    return [], [(o, reason) for o in r.outputs]


def why_not_written(output, said):
    """What a writer said of a file it did not write: its lines that name the file."""
    name = os.path.basename(output)
    lines = [line for line in said.splitlines() if name in line]
    return "it did not write it" + (": " + " ".join(lines)[-300:] if lines else "")


def files_read(recipes):
    """For each recipe, the files of other recipes its commands read, and the recipes that make them."""
    maker = {}
    for i, r in enumerate(recipes):
        for o in r.outputs:
            if o in maker:
                raise ValueError(f"{o} is made by two recipes")
            maker[o] = i
    reads = [{a for s in r.steps for a in s if maker.get(a, i) != i} for i, r in enumerate(recipes)]
    return reads, [{maker[a] for a in files} for files in reads]


def run_recipes(recipes, jobs=8):
    """Makes the recipes' files, each after those it reads, up to `jobs` commands at once: a
    recipe starts as soon as the files it reads are there."""
    made = Made()
    reads, needs = files_read(recipes)
    lost = set()  # the files not made
    skipped = collections.defaultdict(lambda: collections.defaultdict(int))
    waiting = set(range(len(recipes)))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        running = {}
        while waiting or running:
            pending = waiting | set(running.values())
            ready = sorted(i for i in waiting if not needs[i] & pending)
            if not ready and not running:
                raise ValueError("recipes that read each other's files: " +
                                 ", ".join(recipes[i].outputs[0] for i in sorted(waiting)))
            for i in ready:
                waiting.discard(i)
                r = recipes[i]
                absent = sorted({m for m in (missing_program(s) for s in r.steps) if m})
                if absent or reads[i] & lost:
                    skipped[r.writer][", ".join(absent) or "file made by a writer skipped or failed"] += \
                        len(r.outputs)
                    lost.update(r.outputs)
                else:
                    running[pool.submit(run_recipe, r)] = i
            if not running:
                continue
            finished, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in finished:
                r, (written, failed) = recipes[running.pop(future)], future.result()
                made.files[r.writer] += written
                lost.update(o for o, _ in failed)
                for reason in dict.fromkeys(why for _, why in failed):
                    made.failed.append((", ".join(os.path.basename(o) for o, why in failed if why == reason), reason))
    for writer, reasons in skipped.items():
        for what, count in sorted(reasons.items()):
            made.notes.append(f"skipped {count} files of {writer}: no {what}")
    return made


def python_step(script, *arguments, key="tifffile"):
    """A command that runs a script of a writer's calls with a Python that has its modules."""
    return ["python:" + key, "-c", script, *arguments]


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


# --- The broad set --------------------------------------------------------------------------

IMAGE = ["-size", "48x32", "-seed", "7", "plasma:fractal"]
MAGICK_COLOURS = {"gray": ["-colorspace", "Gray"], "rgb": ["-type", "TrueColor"],
                  "rgba": ["-alpha", "set", "-channel", "A", "-evaluate", "set", "60%", "+channel",
                           "-type", "TrueColorAlpha"],
                  "cmyk": ["-colorspace", "CMYK"], "palette": ["-colors", "16", "-type", "Palette"]}


def magick_recipes(p):
    """ImageMagick: each colour model in 8 bits uncompressed, LZW and Deflate, and in 16 bits;
    bilevel files in the fax schemes; float and 32-bit samples; the other compressions; several
    pages in both byte orders; tiles, planes, a predictor, alpha and its metadata."""
    recipes = []

    def magick(name, *arguments):
        recipes.append(recipe("ImageMagick", p(name), ["convert", *IMAGE, *arguments, p(name)]))

    for (colour, options), depth, compress in itertools.product(MAGICK_COLOURS.items(), (8, 16),
                                                                 ("None", "LZW", "Zip")):
        if depth == 8 or (compress == "None" and colour not in ("palette", "cmyk")):
            magick(f"magick-{colour}-{depth}-{compress.lower()}.tif", *options, "-depth", str(depth),
                   "-compress", compress)
    for compress in ("None", "RLE", "Fax", "Group4"):
        magick(f"magick-bilevel-{compress.lower()}.tif", "-monochrome", "-depth", "1", "-compress", compress)
    # Float samples compressed: this ImageMagick sets a predictor on them that libtiff refuses
    # for uncompressed data.
    for colour, compress in (("gray", "Zip"), ("rgb", "LZW")):
        magick(f"magick-{colour}-float32.tif", *MAGICK_COLOURS[colour], "-depth", "32", "-define",
               "quantum:format=floating-point", "-compress", compress)
    magick("magick-gray-float64.tif", "-colorspace", "Gray", "-depth", "64", "-define", "quantum:format=floating-point",
           "-compress", "Zip")
    magick("magick-gray-32.tif", "-colorspace", "Gray", "-depth", "32")
    magick("magick-gray-jpeg.tif", "-colorspace", "Gray", "-depth", "8", "-compress", "JPEG", "-quality", "80")
    for compress in ("JPEG", "LZMA", "Zstd", "WebP"):
        magick(f"magick-rgb-{compress.lower()}.tif", "-type", "TrueColor", "-depth", "8", "-compress", compress)
    for endian in ("MSB", "LSB"):
        name = f"magick-pages-{endian.lower()}.tif"
        recipes.append(recipe("ImageMagick", p(name),
                              ["convert", *IMAGE, "-size", "32x24", "gradient:navy-gold", "-size", "16x16", "xc:gray",
                               "-depth", "8", "-endian", endian, "-compress", "LZW", p(name)]))
    magick("magick-gray16-msb.tif", "-colorspace", "Gray", "-depth", "16", "-endian", "MSB")
    magick("magick-rgb-tiles.tif", "-depth", "8", "-define", "tiff:tile-geometry=16x16")
    magick("magick-rgb-planes.tif", "-depth", "8", "-interlace", "Plane")
    magick("magick-rgb-predictor.tif", "-depth", "8", "-compress", "LZW", "-define", "tiff:predictor=2")
    magick("magick-rgba-associated.tif", *MAGICK_COLOURS["rgba"], "-depth", "8", "-define", "tiff:alpha=associated")
    magick("magick-gray-alpha.tif", "-colorspace", "Gray", "-alpha", "set", "-depth", "8")
    magick("magick-metadata.tif", "-depth", "8", "-set", "comment", "a comment\nof two lines", "-set", "label",
           "a label", "-density", "300", "-units", "PixelsPerInch", "-set", "tiff:artist", "A. N. Artist",
           "-set", "tiff:copyright", "(c) 2026", "-set", "tiff:make", "Brellix", "-set", "tiff:model", "Test",
           "-set", "tiff:document", "document name", "-set", "tiff:hostcomputer", "host")
    # Sources the other writers read.
    recipes.append(recipe("ImageMagick", p("source.ppm"), ["convert", *IMAGE, "-depth", "8", p("source.ppm")]))
    recipes.append(recipe("ImageMagick", p("source.pgm"),
                          ["convert", *IMAGE, "-colorspace", "Gray", "-depth", "8", p("source.pgm")]))
    recipes.append(recipe("ImageMagick", p("source.pbm"), ["convert", *IMAGE, "-monochrome", p("source.pbm")]))
    recipes.append(recipe("ImageMagick", p("source.raw"),
                          ["convert", *IMAGE, "-colorspace", "Gray", "-depth", "8", "gray:" + p("source.raw")]))
    recipes.append(recipe("ImageMagick", p("source.g3"), ["convert", *IMAGE, "-monochrome", "fax:" + p("source.g3")]))
    recipes.append(recipe("ImageMagick", p("magick-gray16-big.tif"),
                          ["convert", "-size", "600x400", "-seed", "3", "plasma:fractal", "-colorspace", "Gray",
                           "-depth", "16", p("magick-gray16-big.tif")]))
    return recipes


def libtiff_recipes(p):
    """libtiff's tools: tiffcp in each compression it has, in strips and tiles, BigTIFF, both
    byte orders and separate planes; tiffcrop, tiffsplit, fax2tiff, ppm2tiff, raw2tiff and the
    converters between colour models."""
    rgb, grey16, bilevel = p("magick-rgb-8-none.tif"), p("magick-gray-16-none.tif"), p("magick-bilevel-none.tif")
    pages = p("magick-pages-lsb.tif")
    recipes = []

    def tool(name, *command):
        recipes.append(recipe("libtiff", p(name), [*command, p(name)]))

    for scheme in ("none", "lzw", "zip", "zip:2", "jpeg", "jpeg:r", "packbits", "lzma", "zstd", "webp",
                   "lerc"):
        tool(f"tiffcp-{scheme.replace(':', '-')}.tif", "tiffcp", "-c", scheme, "-r", "16", rgb)
    tool("tiffcp-sgilog.tif", "tiffcp", "-c", "sgilog", grey16)  # as LogL: SGILog takes no RGB
    for scheme in ("lzw", "zip:2", "jpeg"):
        tool(f"tiffcp-tiles-{scheme.replace(':', '-')}.tif", "tiffcp", "-c", scheme, "-t", "-w", "16", "-l", "16", rgb)
    for scheme in ("g3", "g3:2d", "g4", "jbig", "packbits"):
        tool(f"tiffcp-bilevel-{scheme.replace(':', '-')}.tif", "tiffcp", "-c", scheme, bilevel)
    tool("tiffcp-bigtiff-tiles-zip.tif", "tiffcp", "-8", "-c", "zip", "-t", "-w", "16", "-l", "16", grey16)
    tool("tiffcp-bigtiff-lzw-pages.tif", "tiffcp", "-8", "-c", "lzw:2", pages)
    tool("tiffcp-bigtiff-separate-big.tif", "tiffcp", "-8", "-B", "-p", "separate", rgb)
    tool("tiffcp-gray16-big-endian.tif", "tiffcp", "-B", grey16)
    tool("tiffcp-separate-lzw.tif", "tiffcp", "-p", "separate", "-c", "lzw", rgb)
    tool("tiffcp-separate-tiles.tif", "tiffcp", "-p", "separate", "-t", "-w", "16", "-l", "16", rgb)
    tool("tiffcrop-region.tif", "tiffcrop", "-U", "px", "-z", "1,1,32,24", rgb)
    tool("tiffcrop-rotated.tif", "tiffcrop", "-R", "90", rgb)
    tool("tiffcrop-tiles-lzw.tif", "tiffcrop", "-t", "-w", "16", "-l", "16", "-c", "lzw", rgb)
    recipes.append(recipe("libtiff", [p(f"tiffsplit-{n}.tif") for n in ("aaa", "aab", "aac")],
                          ["tiffsplit", pages, p("tiffsplit-")]))
    for name, options in (("fax2tiff-g3.tif", []), ("fax2tiff-g4.tif", ["-8"]),
                          ("fax2tiff-classic.tif", ["-c", "-5", "-r", "16"])):
        recipes.append(recipe("libtiff", p(name), ["fax2tiff", *options, "-o", p(name), p("source.g3")]))
    for name, options, source in (("ppm2tiff-zip-rows.tif", ["-c", "zip", "-r", "4"], "source.ppm"),
                                  ("ppm2tiff-packbits-res.tif", ["-c", "packbits", "-R", "150"], "source.pgm"),
                                  ("ppm2tiff-bilevel.tif", [], "source.pbm")):
        tool(name, "ppm2tiff", *options, p(source))
    tool("raw2tiff.tif", "raw2tiff", "-w", "48", "-l", "32", "-d", "byte", "-b", "1", "-c", "lzw", p("source.raw"))
    tool("tiffmedian.tif", "tiffmedian", "-C", "16", rgb)
    tool("tiff2bw.tif", "tiff2bw", rgb)
    tool("tiffdither.tif", "tiffdither", p("magick-gray-8-none.tif"))
    tool("tiff2rgba.tif", "tiff2rgba", rgb)
    tool("pal2rgb.tif", "pal2rgb", p("tiffmedian.tif"))
    recipes.append(recipe("libtiff", p("tiffset-tags.tif"),
                          ["cp", p("gdal-crs-utm.tif"), p("tiffset-tags.tif")],
                          ["tiffset", "-s", "270", "described by tiffset", p("tiffset-tags.tif")],
                          ["tiffset", "-s", "285", "page name", p("tiffset-tags.tif")],
                          ["tiffset", "-s", "297", "2", "1", "2", p("tiffset-tags.tif")]))
    return recipes


GDAL_CRS = [("wgs84", "EPSG:4326", ["10", "50", "11", "49"]),
            ("utm", "EPSG:32633", ["500000", "4000200", "500400", "4000000"]),
            ("utm-south", "EPSG:32756", ["300000", "6250200", "300400", "6250000"]),
            ("laea", "EPSG:3035", ["4000000", "3000200", "4000400", "3000000"]),
            ("mercator", "EPSG:3857", ["0", "1000000", "1000000", "0"]),
            ("swiss", "EPSG:2056", ["2600000", "1200200", "2600400", "1200000"]),
            ("tmerc", "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996 +x_0=500000 +y_0=0 +ellps=GRS80 +units=m",
             ["500000", "4000200", "500400", "4000000"])]

# Rational polynomial coefficients, added to a virtual copy of a GDAL file, which GTiff writes
# into its RPCCoefficientTag.
RPC = ('<Metadata domain="RPC">' + "".join(f'<MDI key="{key}">{value}</MDI>' for key, value in (
    ("LINE_OFF", 16), ("SAMP_OFF", 24), ("LAT_OFF", 48.5), ("LONG_OFF", 10.5), ("HEIGHT_OFF", 100),
    ("LINE_SCALE", 16), ("SAMP_SCALE", 24), ("LAT_SCALE", 0.01), ("LONG_SCALE", 0.01), ("HEIGHT_SCALE", 50),
    ("LINE_NUM_COEFF", " ".join(["0", "0", "-1"] + ["0"] * 17)), ("LINE_DEN_COEFF", " ".join(["1"] + ["0"] * 19)),
    ("SAMP_NUM_COEFF", " ".join(["0", "1"] + ["0"] * 18)), ("SAMP_DEN_COEFF", " ".join(["1"] + ["0"] * 19))))
       + "</Metadata>")


def gdal_recipes(p):
    """GDAL: GTiff in its creation options (tiles, compressions, predictors, BigTIFF, planes,
    sparse files, bit depths, profiles), each sample type, nodata and metadata, RPCs, several
    coordinate systems and a rotated one, internal masks, overviews inside and beside the file,
    and the cloud-optimized layout."""
    grey, rgb, big = p("gdal-source.tif"), p("magick-rgb-8-none.tif"), p("magick-gray16-big.tif")
    recipes = [recipe("GDAL", grey, ["gdal_translate", "-q", "-a_srs", "EPSG:4326", "-a_ullr", "10", "50", "11", "49",
                                     p("magick-gray-16-none.tif"), grey])]

    def translate(name, source, *options):
        creation = [a for o in options if "=" in o and not o.startswith("-") for a in ("-co", o)]
        rest = [o for o in options if "=" not in o or o.startswith("-")]
        recipes.append(recipe("GDAL", p(name), ["gdal_translate", "-q", *rest, *creation, source, p(name)]))

    translate("gdal-tiled-16.tif", grey, "TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16", "COMPRESS=LZW")
    for codec in ("LZW", "DEFLATE", "PACKBITS", "ZSTD", "LZMA", "LERC", "LERC_DEFLATE", "LERC_ZSTD"):
        translate(f"gdal-{codec.lower()}.tif", grey, f"COMPRESS={codec}")
    translate("gdal-lzw-predictor.tif", grey, "COMPRESS=LZW", "PREDICTOR=2")
    translate("gdal-deflate-predictor-tiled.tif", rgb, "COMPRESS=DEFLATE", "PREDICTOR=2", "ZLEVEL=9", "TILED=YES")
    translate("gdal-float-predictor.tif", grey, "-ot", "Float32", "COMPRESS=DEFLATE", "PREDICTOR=3")
    translate("gdal-jpeg-ycbcr.tif", rgb, "COMPRESS=JPEG", "PHOTOMETRIC=YCBCR", "TILED=YES")
    translate("gdal-webp.tif", rgb, "COMPRESS=WEBP", "TILED=YES")
    for codec in ("CCITTRLE", "CCITTFAX3", "CCITTFAX4"):
        translate(f"gdal-{codec.lower()}.tif", p("magick-bilevel-none.tif"), f"COMPRESS={codec}", "NBITS=1")
    translate("gdal-bigtiff.tif", grey, "BIGTIFF=YES", "TILED=YES", "COMPRESS=DEFLATE")
    translate("gdal-bigtiff-band.tif", rgb, "BIGTIFF=YES", "INTERLEAVE=BAND", "ENDIANNESS=BIG")
    translate("gdal-big-endian-tiled.tif", rgb, "ENDIANNESS=BIG", "TILED=YES", "COMPRESS=DEFLATE")
    translate("gdal-alpha.tif", rgb, "-b", "1", "-b", "2", "-b", "3", "-b", "1", "ALPHA=YES")
    translate("gdal-nbits12.tif", p("magick-gray-8-none.tif"), "-ot", "UInt16", "NBITS=12", "COMPRESS=LZW")
    translate("gdal-baseline.tif", grey, "PROFILE=BASELINE")
    translate("gdal-geotiff-1.1.tif", grey, "GEOTIFF_VERSION=1.1")
    for kind in ("Int8", "UInt32", "Float64", "CFloat32", "UInt64"):
        # GDAL 3.6 writes signed bytes through PIXELTYPE; later ones have Int8 itself.
        options = ["-ot", "Byte", "PIXELTYPE=SIGNEDBYTE"] if kind == "Int8" else ["-ot", kind]
        translate(f"gdal-{kind.lower()}.tif", grey, *options)
    translate("gdal-metadata.tif", grey, "-a_nodata", "-9", "-a_scale", "0.5", "-a_offset", "10",
              "-mo", "TIFFTAG_IMAGEDESCRIPTION=described by GDAL", "-mo", "TIFFTAG_DATETIME=2026:01:02 03:04:05",
              "-mo", "TIFFTAG_ARTIST=A. N. Artist", "-mo", "TIFFTAG_XRESOLUTION=300", "-mo", "TIFFTAG_YRESOLUTION=300",
              "-mo", "TIFFTAG_RESOLUTIONUNIT=2", "-mo", "AREA_OR_POINT=Point", "-mo", "PROJECT=brellix")
    recipes.append(recipe("GDAL", p("gdal-sparse.tif"),
                          ["gdal_create", "-of", "GTiff", "-outsize", "512", "512", "-bands", "1",
                           "-co", "SPARSE_OK=TRUE", "-co", "TILED=YES", p("gdal-sparse.tif")]))
    for name, srs, extent in GDAL_CRS:
        recipes.append(recipe("GDAL", p(f"gdal-crs-{name}.tif"),
                              ["gdal_create", "-of", "GTiff", "-outsize", "40", "20", "-bands", "1", "-a_srs", srs,
                               "-a_ullr", *extent, p(f"gdal-crs-{name}.tif")]))
    recipes.append(recipe("GDAL", p("gdal-rotated.tif"),
                          ["gdal_translate", "-q", "-of", "VRT", "-a_srs", "EPSG:32633", "-a_ullr", "500000", "4000200",
                           "500200", "4000000", grey, p("rotated.vrt")],
                          ["sed", "-i", "s|<GeoTransform>.*</GeoTransform>|"
                                        "<GeoTransform>500000, 10, 1, 4000200, 1, -20</GeoTransform>|", p("rotated.vrt")],
                          ["gdal_translate", "-q", p("rotated.vrt"), p("gdal-rotated.tif")]))
    recipes.append(recipe("GDAL", p("gdal-rpc.tif"),
                          ["gdal_translate", "-q", "-of", "VRT", grey, p("rpc.vrt")],
                          ["sed", "-i", f"/<VRTDataset/a {RPC}", p("rpc.vrt")],
                          ["gdal_translate", "-q", p("rpc.vrt"), p("gdal-rpc.tif")]))
    recipes.append(recipe("GDAL", p("gdal-mask.tif"),
                          ["gdal_translate", "-q", "-a_nodata", "0", "-mask", "1", "--config", "GDAL_TIFF_INTERNAL_MASK",
                           "YES", grey, p("gdal-mask.tif")]))
    recipes.append(recipe("GDAL", p("gdal-warped.tif"),
                          ["gdalwarp", "-q", "-t_srs", "EPSG:3857", "-co", "TILED=YES", p("gdal-crs-wgs84.tif"),
                           p("gdal-warped.tif")]))
    recipes.append(recipe("GDAL", p("gdal-overviews.tif"), ["cp", big, p("gdal-overviews.tif")],
                          ["gdaladdo", "-q", "-r", "average", p("gdal-overviews.tif"), "2", "4", "8"]))
    recipes.append(recipe("GDAL", p("gdal-overviews-deflate.tif"),
                          ["cp", p("gdal-tiled-16.tif"), p("gdal-overviews-deflate.tif")],
                          ["gdaladdo", "-q", "--config", "COMPRESS_OVERVIEW", "DEFLATE",
                           p("gdal-overviews-deflate.tif"), "2"]))
    # -ro writes the overviews beside the file, as a TIFF of their own.
    recipes.append(recipe("GDAL", [p("gdal-external.tif"), p("gdal-external.tif.ovr")],
                          ["cp", big, p("gdal-external.tif")],
                          ["gdaladdo", "-q", "-ro", p("gdal-external.tif"), "2", "4"]))
    for name, options in (("gdal-cog.tif", ["COMPRESS=DEFLATE", "BLOCKSIZE=256", "OVERVIEW_RESAMPLING=AVERAGE"]),
                          ("gdal-cog-bigtiff.tif", ["BIGTIFF=YES", "BLOCKSIZE=128"]),
                          ("gdal-cog-no-overviews.tif", ["OVERVIEWS=NONE", "COMPRESS=ZSTD"])):
        translate(name, big, "-of", "COG", *options)
    recipes.append(recipe("GDAL", p("gdal-cog-rgb.tif"),
                          ["gdal_create", "-of", "COG", "-outsize", "1024", "1024", "-bands", "3", "-a_srs", "EPSG:3857",
                           "-a_ullr", "0", "1000000", "1000000", "0", "-co", "COMPRESS=LZW", p("gdal-cog-rgb.tif")]))
    recipes.append(recipe("GDAL", p("gdal-cog-mask.tif"),
                          ["gdal_translate", "-q", "-of", "COG", "-a_nodata", "0", "-mask", "1", "-co", "BLOCKSIZE=128",
                           big, p("gdal-cog-mask.tif")]))
    return recipes


EXIF = ["-Make=Brellix Optics", "-Model=Test 1", "-Orientation#=1", "-Software=exiftool test", "-Artist=Jane Doe",
        "-Copyright=(c) 2026 test", "-Exif:ExposureTime=1/250", "-Exif:FNumber=2.8", "-Exif:ISO=200",
        "-Exif:DateTimeOriginal=2026:01:02 03:04:05", "-Exif:SubSecTimeOriginal=123", "-Exif:ExposureCompensation=-0.7",
        "-Exif:FocalLength=35", "-Exif:Flash#=16", "-Exif:UserComment=exif comment", "-Exif:LensInfo=24 70 2.8 4",
        "-Exif:LensModel=Zoom 24-70", "-Exif:ColorSpace#=1", "-Exif:MeteringMode#=5", "-Exif:ShutterSpeedValue=1/250",
        "-Exif:ApertureValue=2.8", "-Exif:ExifVersion=0232", "-Exif:BrightnessValue=-1.5", "-Exif:OffsetTime=+01:00"]
GPS = ["-GPSVersionID=2.3.0.0", "-GPSLatitude=48.8583", "-GPSLatitudeRef=N", "-GPSLongitude=2.2945",
       "-GPSLongitudeRef=E", "-GPSAltitude=35.5", "-GPSAltitudeRef#=0", "-GPSTimeStamp=12:34:56",
       "-GPSDateStamp=2026:01:02", "-GPSMapDatum=WGS-84", "-GPSSatellites=7", "-GPSImgDirection=123.4",
       "-GPSImgDirectionRef=T", "-GPSSpeed=12", "-GPSSpeedRef#=K", "-GPSProcessingMethod=GPS", "-GPSDOP=1.5"]
GPS_SOUTH_WEST = ["-GPSLatitude=33.8688", "-GPSLatitudeRef=S", "-GPSLongitude=151.2093", "-GPSLongitudeRef=W",
                  "-GPSAltitude=12", "-GPSAltitudeRef#=1", "-GPSDifferential#=1"]
INTEROP = ["-InteropIndex=R98", "-InteropVersion=0100"]
XMP = ["-XMP-dc:Title=Harbour", "-XMP-dc:Subject=boats", "-XMP-dc:Creator=Jane Doe", "-XMP-xmp:Rating=3"]
# Texts beyond ASCII, which ExifTool writes as UTF-8.
UTF8 = ["-Artist=Café Zürich ©", "-ImageDescription=naïve", "-Exif:UserComment=über", "-Exif:LensMake=Łódź"]
IPTC = ["-IPTC:Keywords=harbour", "-IPTC:Caption-Abstract=A caption", "-IPTC:By-line=Jane Doe", "-IPTC:City=Brest"]


def exiftool_recipes(p):
    """ExifTool: Exif, GPS, Interoperability, XMP and IPTC written into files of the other
    writers, alone and together, in both byte orders, and taken out again."""
    targets = [("rgb", "magick-rgb-8-none.tif", EXIF),
               ("big-endian", "magick-gray16-msb.tif", EXIF + GPS + INTEROP),
               ("gps", "magick-gray-8-lzw.tif", GPS),
               ("gps-south-west", "magick-pages-msb.tif", GPS_SOUTH_WEST),
               ("interop", "magick-cmyk-8-none.tif", EXIF + INTEROP),
               ("xmp", "magick-palette-8-none.tif", XMP),
               ("utf8", "magick-gray-8-zip.tif", UTF8),
               ("iptc", "magick-rgba-8-zip.tif", IPTC),
               ("all", "magick-rgb-16-none.tif", EXIF + GPS + INTEROP + XMP + IPTC),
               ("pages", "magick-pages-lsb.tif", EXIF + GPS + XMP),
               ("tiles", "tiffcp-tiles-zip-2.tif", EXIF + GPS),
               ("jpeg", "tiffcp-jpeg.tif", EXIF + IPTC),
               ("geotiff", "gdal-crs-utm.tif", EXIF + GPS),
               ("geotiff-big-endian", "gdal-big-endian-tiled.tif", GPS + IPTC),
               ("cog", "gdal-cog.tif", XMP + GPS),
               ("tifffile-pages", "tifffile-pages.tif", EXIF + GPS + INTEROP),
               ("tifffile-big-endian", "tifffile-big-endian.tif", EXIF + XMP),
               # ExifTool takes the SubIFDs chained by their next-IFD offsets, as tifffile writes them,
               # for a loop, a minor error that -m lets it write past.
               ("tifffile-subifds", "tifffile-pyramid.tif", ["-m"] + EXIF + GPS),
               ("fax", "fax2tiff-g4.tif", XMP)]
    recipes = []
    for name, source, tags in targets:
        out = p(f"exiftool-{name}.tif")
        recipes.append(recipe("ExifTool", out, ["cp", p(source), out],
                              ["exiftool", "-q", "-overwrite_original", *tags, out]))
    recipes.append(recipe("ExifTool", p("exiftool-removed.tif"),
                          ["cp", p("exiftool-all.tif"), p("exiftool-removed.tif")],
                          ["exiftool", "-q", "-overwrite_original", "-all=", p("exiftool-removed.tif")]))
    recipes.append(recipe("ExifTool", p("exiftool-second-page.tif"),
                          ["cp", p("magick-pages-lsb.tif"), p("exiftool-second-page.tif")],
                          ["exiftool", "-q", "-overwrite_original", "-IFD1:ImageDescription=the second page",
                           "-IFD1:Artist=Jane Doe", p("exiftool-second-page.tif")]))
    return recipes


# tifffile's files, each case a name and its writes; one script a group, run with tifffile's Python.
TIFFFILE_PAGES = """import sys, numpy, tifffile
out = sys.argv[1] + '/tifffile-'
grey = numpy.arange(20 * 30, dtype='uint16').reshape(20, 30)
rgb = numpy.arange(32 * 48 * 3, dtype='uint32').reshape(32, 48, 3).astype('uint8')
tifffile.imwrite(out + 'pages.tif', numpy.stack([grey + i for i in range(5)]), metadata=None, photometric='minisblack')
tifffile.imwrite(out + 'stack-shaped.tif', numpy.zeros((3, 4, 20, 30), 'uint8'), photometric='minisblack',
                 metadata={'axes': 'TQYX', 'name': 'stack'})
tifffile.imwrite(out + 'big-endian.tif', grey, byteorder='>', description='big endian', software='brellix test')
tifffile.imwrite(out + 'rgb-big-endian-tiles.tif', rgb, byteorder='>', tile=(16, 16), compression='zlib',
                 photometric='rgb')
tifffile.imwrite(out + 'bigtiff.tif', rgb, bigtiff=True, photometric='rgb')
tifffile.imwrite(out + 'bigtiff-big-endian.tif', grey, bigtiff=True, byteorder='>', tile=(16, 16))
tifffile.imwrite(out + 'volume-tiles.tif', numpy.zeros((8, 32, 32), 'uint8'), tile=(4, 16, 16), volumetric=True,
                 photometric='minisblack')
tifffile.imwrite(out + 'predictor.tif', grey, compression='zlib', predictor=True, rowsperstrip=5)
tifffile.imwrite(out + 'predictor-big-endian.tif', rgb, compression='zlib', predictor=True, byteorder='>',
                 photometric='rgb')
tifffile.imwrite(out + 'lzma.tif', grey, compression='lzma')
"""

TIFFFILE_SUBIFDS = """import sys, numpy, tifffile
out = sys.argv[1] + '/tifffile-'
levels = [numpy.arange(64 * 96, dtype='uint16').reshape(64, 96)[::f, ::f].copy() for f in (1, 2, 4, 8)]


def pyramid(name, **options):
    with tifffile.TiffWriter(out + name, **{k: options.pop(k) for k in ('bigtiff', 'byteorder', 'ome')
                                            if k in options}) as tif:
        tif.write(levels[0], subifds=3, tile=(16, 16), **options)
        for level in levels[1:]:
            tif.write(level, subfiletype=1, tile=(16, 16), **options)


pyramid('pyramid.tif', compression='zlib')
pyramid('pyramid-bigtiff.tif', bigtiff=True)
pyramid('pyramid-big-endian.tif', byteorder='>', compression='zlib', predictor=True)
with tifffile.TiffWriter(out + 'subifds-pages.tif') as tif:
    for page in range(3):
        tif.write(levels[1] + page, subifds=1, metadata=None, description=f'page {page + 1}')
        tif.write(levels[2] + page, subfiletype=1, metadata=None)
with tifffile.TiffWriter(out + 'ome-pyramid.ome.tif', bigtiff=True, ome=True) as tif:
    tif.write(numpy.stack([levels[0]] * 2), subifds=2, tile=(16, 16), metadata={'axes': 'CYX'})
    tif.write(numpy.stack([levels[1]] * 2), subfiletype=1, tile=(16, 16))
    tif.write(numpy.stack([levels[2]] * 2), subfiletype=1, tile=(16, 16))
tifffile.imwrite(out + 'ome.ome.tif', numpy.zeros((2, 3, 20, 30), 'uint8'), ome=True,
                 metadata={'axes': 'TCYX', 'Channel': {'Name': ['a', 'b', 'c']}, 'PhysicalSizeX': 0.5})
tifffile.imwrite(out + 'ome-big-endian.ome.tif', numpy.zeros((3, 20, 30), 'uint16'), ome=True, byteorder='>',
                 metadata={'axes': 'ZYX'})
# A DNG-like file: a preview with DNG's tags and the raw CFA image in a SubIFD.
matrix = (10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000)
rgb = numpy.zeros((32, 48, 3), 'uint8')
with tifffile.TiffWriter(out + 'dng-like.tif') as tif:
    tif.write(rgb, photometric='rgb', subfiletype=1, subifds=1, metadata=None, resolution=(72, 72),
              extratags=[(50706, 'B', 4, (1, 4, 0, 0), True), (50708, 's', 0, 'Brellix Test Camera', True),
                         (50721, '2i', 9, matrix, True), (50736, '2I', 4, (24, 1, 70, 1, 0, 0, 0, 0), True)])
    tif.write(levels[2], photometric='cfa', subfiletype=0, metadata=None,
              extratags=[(33421, 'H', 2, (2, 2), True), (33422, 'B', 4, (0, 1, 1, 2), True)])
"""

TIFFFILE_IMAGEJ = """import sys, numpy, tifffile
out = sys.argv[1] + '/tifffile-imagej-'
tifffile.imwrite(out + 'hyperstack.tif', numpy.zeros((2, 3, 2, 20, 30), 'uint16'), imagej=True,
                 metadata={'axes': 'TZCYX', 'spacing': 2.5, 'unit': 'um', 'finterval': 0.5}, resolution=(4, 4))
luts = numpy.zeros((2, 3, 256), 'uint8')
tifffile.imwrite(out + 'float-luts.tif', numpy.zeros((2, 20, 30), 'float32'), imagej=True,
                 metadata={'axes': 'CYX', 'Ranges': (0.0, 1.0, 0.0, 2.0), 'LUTs': list(luts),
                           'Labels': ['first', 'second'], 'Info': 'from tifffile'})
tifffile.imwrite(out + 'big-endian.tif', numpy.zeros((4, 20, 30), 'uint8'), imagej=True, byteorder='>',
                 metadata={'axes': 'ZYX'})
"""

TIFFFILE_KINDS = """import sys, numpy, tifffile
out = sys.argv[1] + '/tifffile-'
shape = (20, 30)
for kind in ('int8', 'int32', 'uint64', 'float16', 'complex64'):
    tifffile.imwrite(out + kind + '.tif', numpy.zeros(shape, kind))
tifffile.imwrite(out + 'bilevel.tif', numpy.zeros(shape, bool))
colormap = numpy.arange(3 * 256, dtype='uint16').reshape(3, 256) * 80
tifffile.imwrite(out + 'palette.tif', numpy.zeros(shape, 'uint8'), photometric='palette', colormap=colormap)
tifffile.imwrite(out + 'rgba.tif', numpy.zeros(shape + (4,), 'uint8'), photometric='rgb', extrasamples=['unassalpha'])
tifffile.imwrite(out + 'separate.tif', numpy.zeros((3,) + shape, 'uint16'), photometric='rgb', planarconfig='separate')
tifffile.imwrite(out + 'cmyk.tif', numpy.zeros(shape + (4,), 'uint8'), photometric='separated')
tifffile.imwrite(out + 'tags.tif', numpy.zeros(shape, 'uint8'), resolution=(300, 150), resolutionunit='CENTIMETER',
                 datetime='2026:01:02 03:04:05', software='brellix test', description='tags of every type',
                 extratags=[(65000, 'd', 3, (1.5, -2.25, 1e300), True), (65001, '2i', 2, (-1, 3, 7, -9), True),
                            (65002, 's', 0, 'one\\x00two', True), (65003, 'B', 5, b'bytes', True),
                            (65004, 'H', 3, (1, 2, 65535), True), (65005, 'f', 2, (0.1, -3.5), True),
                            (65006, 'b', 2, (-5, 5), True), (65007, 'h', 1, -300, True), (65008, 'i', 1, -70000, True),
                            (65009, 7, 7, b'undefin', True), (315, 's', 0, 'A. N. Artist', True)])
tifffile.imwrite(out + 'bigtiff-tags.tif', numpy.zeros(shape, 'uint16'), bigtiff=True,
                 extratags=[(65010, 'Q', 2, (2**40, 3), True), (65011, 'q', 1, -2**40, True),
                            (65012, 'd', 1, 2.5, True)])
"""

TIFFFILE_SCRIPTS = {
    TIFFFILE_PAGES: ["pages", "stack-shaped", "big-endian", "rgb-big-endian-tiles", "bigtiff",
                     "bigtiff-big-endian", "volume-tiles", "predictor", "predictor-big-endian", "lzma"],
    TIFFFILE_SUBIFDS: ["pyramid", "pyramid-bigtiff", "pyramid-big-endian", "subifds-pages", "ome-pyramid.ome",
                       "ome.ome", "ome-big-endian.ome", "dng-like"],
    TIFFFILE_IMAGEJ: ["imagej-hyperstack", "imagej-float-luts", "imagej-big-endian"],
    TIFFFILE_KINDS: ["int8", "int32", "uint64", "float16", "complex64", "bilevel",
                     "palette", "rgba", "separate", "cmyk", "tags", "bigtiff-tags"],
}


def tifffile_recipes(p):
    """tifffile: several pages, shaped metadata, BigTIFF, tiles in two and three dimensions,
    SubIFD pyramids, ImageJ hyperstacks, OME-TIFF, the predictor, each sample type and
    colour model, tags of every type, in both byte orders."""
    out = os.path.dirname(p("x"))
    return [recipe("tifffile", [p(f"tifffile-{name}.tif") for name in names], python_step(script, out))
            for script, names in TIFFFILE_SCRIPTS.items()]


def broad_recipes(p):
    return (interop_recipes(p) + magick_recipes(p) + libtiff_recipes(p) + gdal_recipes(p) + exiftool_recipes(p)
            + tifffile_recipes(p))


def is_tiff(path):
    """The writers' TIFF files, without the sources in other formats some of them read."""
    return path.endswith((".tif", ".ovr"))


def tiff_files_of(recipes, out, jobs=8):
    """Writes the files of `recipes(p)` into `out`; returns what was made (sources in other
    formats left out)."""
    made = run_recipes(recipes(lambda name: os.path.join(out, name)), jobs)
    for writer in WRITERS:
        made.files[writer] = sorted(f for f in made.files[writer] if is_tiff(f))
    return made


def broad_files(out, jobs=8):
    """Writes the broad set into `out`."""
    return tiff_files_of(broad_recipes, out, jobs)


# --- The shapes the structure check was first tried on -------------------------------------

# A DNG-like file: a preview with DNGVersion, the camera's model, its colour matrix and LensInfo
# whose f-numbers are unknown (0/0), and the raw CFA image in a SubIFD; and tiles, planes, floats,
# a stack, BigTIFF and extra channels.
TIFFFILE_SHAPES = """import numpy, sys, tifffile
out = sys.argv[1] + '/tifffile-'
rgb = numpy.arange(64 * 64 * 3, dtype='uint8').reshape(64, 64, 3)
tifffile.imwrite(out + 'tiled.tif', rgb, tile=(32, 32), compression='zlib', photometric='rgb')
tifffile.imwrite(out + 'planar.tif', numpy.zeros((3, 20, 30), 'uint16'), photometric='rgb', planarconfig='separate')
tifffile.imwrite(out + 'float.tif', numpy.zeros((20, 30), 'float32'))
tifffile.imwrite(out + 'stack.tif', numpy.zeros((5, 20, 30), 'uint8'), photometric='minisblack')
tifffile.imwrite(out + 'big.tif', rgb, bigtiff=True, photometric='rgb')
tifffile.imwrite(out + 'channels.tif', numpy.zeros((20, 30, 5), 'uint8'), photometric='minisblack',
                 planarconfig='contig')
matrix = (10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000)
with tifffile.TiffWriter(out + 'dng.tif') as tif:
    tif.write(rgb, photometric='rgb', subfiletype=1, subifds=1, metadata=None, resolution=(72, 72),
              extratags=[(50706, 'B', 4, (1, 4, 0, 0), True), (50708, 's', 0, 'Brellix Test Camera', True),
                         (50721, '2i', 9, matrix, True), (50736, '2I', 4, (24, 1, 70, 1, 0, 0, 0, 0), True)])
    tif.write(numpy.arange(32 * 48, dtype='uint16').reshape(32, 48), photometric='cfa', subfiletype=0, metadata=None,
              extratags=[(33421, 'H', 2, (2, 2), True), (33422, 'B', 4, (0, 1, 1, 2), True)])
"""


def shape_recipes(p):
    """Tiles, the registered compressions, overviews, planes, alpha, palette, fax,
    CMYK, JPEG in YCbCr, a GeoTIFF in the cloud-optimized layout,
    ExifTool's GPS, XMP and IPTC, an ICC profile of Little CMS embedded by ImageMagick, and
    tifffile's DNG-like raw file; made from the interop files (a grey GeoTIFF, three pages)."""
    grey, pages = p("gdal-geotiff.tif"), p("magick-multipage.tif")
    recipes = []

    def gdal(name, *arguments, source=grey):
        recipes.append(recipe("GDAL", p(name), ["gdal_translate", "-q", *arguments, source, p(name)]))

    gdal("gdal-tiled-deflate.tif", "-co", "TILED=YES", "-co", "COMPRESS=DEFLATE")
    gdal("gdal-tiles16-zstd-rgb.tif", "-co", "TILED=YES", "-co", "BLOCKXSIZE=16", "-co", "BLOCKYSIZE=16",
         "-co", "COMPRESS=ZSTD", source=pages)
    gdal("gdal-from-geotiff-lzma.tif", "-co", "COMPRESS=LZMA")
    gdal("gdal-from-pages-webp.tif", "-co", "COMPRESS=WEBP", "-co", "TILED=YES", source=pages)
    gdal("gdal-from-geotiff-lerc.tif", "-co", "COMPRESS=LERC")
    gdal("gdal-from-pages-jpeg-ycbcr.tif", "-co", "COMPRESS=JPEG", "-co", "PHOTOMETRIC=YCBCR", "-co", "TILED=YES",
         source=pages)
    gdal("gdal-planar.tif", "-co", "INTERLEAVE=BAND", source=pages)
    gdal("gdal-rgba.tif", "-b", "1", "-b", "2", "-b", "3", "-b", "1", "-co", "ALPHA=YES", source=pages)
    recipes.append(recipe("GDAL", p("gdal-overviews-small.tif"), ["cp", grey, p("gdal-overviews-small.tif")],
                          ["gdaladdo", "-q", p("gdal-overviews-small.tif"), "2", "4"]))
    gdal("gdal-cog-utm.tif", "-of", "COG", "-co", "COMPRESS=DEFLATE", "-co", "BLOCKSIZE=256",
         "-co", "OVERVIEW_RESAMPLING=AVERAGE", source=p("gdal-crs-utm.tif"))

    def magick(name, *arguments):
        recipes.append(recipe("ImageMagick", p(name), ["convert", *arguments, p(name)]))

    magick("magick-palette.tif", "-size", "64x64", "plasma:", "-colors", "16", "-type", "Palette")
    magick("magick-fax-g4.tif", "-size", "200x100", "pattern:checkerboard", "-monochrome", "-compress", "Group4")
    magick("magick-cmyk.tif", "-size", "40x30", "gradient:red-blue", "-colorspace", "CMYK")
    magick("magick-rgba.tif", "-size", "40x30", "gradient:red-blue", "-alpha", "set")
    magick("magick-jpeg.tif", "-size", "40x30", "gradient:red-blue", "-compress", "jpeg")
    magick("magick-zip.tif", "-size", "40x30", "gradient:red-blue", "-compress", "zip", "-density", "300")
    for name, options in (("jpeg", ["-c", "jpeg", "-r", "16"]), ("zstd", ["-c", "zstd"]), ("lzma", ["-c", "lzma"]),
                          ("packbits", ["-c", "packbits"]), ("separate", ["-p", "separate"]),
                          ("tiled", ["-t", "-w", "32", "-l", "32"]),
                          ("bigtiff-tiled", ["-8", "-t", "-w", "16", "-l", "16", "-c", "zip"])):
        recipes.append(recipe("libtiff", p(f"tiffcp-pages-{name}.tif"),
                              ["tiffcp", *options, pages, p(f"tiffcp-pages-{name}.tif")]))
    recipes.append(recipe("ExifTool", p("exiftool-gps-dest.tif"),
                          ["exiftool", "-q", "-ExifVersion=0232", "-GPSLatitude=33.8688", "-GPSLatitudeRef=S",
                           "-GPSLongitude=151.2093", "-GPSLongitudeRef=W", "-GPSAltitude=12", "-GPSAltitudeRef=1",
                           "-GPSDifferential#=0", "-GPSDestLatitude=89.5", "-GPSDestLatitudeRef=N",
                           "-GPSDestLongitude=179.99", "-GPSDestLongitudeRef=E", "-o", p("exiftool-gps-dest.tif"),
                           pages]))
    recipes.append(recipe("ExifTool", p("exiftool-xmp-iptc.tif"),
                          ["exiftool", "-q", "-XMP-dc:Title=Harbour", "-XMP-dc:Subject=boats", "-IPTC:Keywords=harbour",
                           "-IPTC:Caption-Abstract=" + "A long caption " * 40, "-o", p("exiftool-xmp-iptc.tif"),
                           pages]))
    recipes.append(recipe("ImageMagick", p("magick-icc.tif"), ["linkicc", "-x", "-o", p("profile.icc"), "*sRGB"],
                          ["convert", pages, "-profile", p("profile.icc"), p("magick-icc.tif")]))
    recipes.append(recipe("tifffile", [p(f"tifffile-{n}.tif") for n in ("tiled", "planar", "float", "stack", "big",
                                                                        "channels", "dng")],
                          python_step(TIFFFILE_SHAPES, os.path.dirname(p("x")))))
    return recipes


GRID_TIFFFILE = """import itertools, numpy, sys, tifffile
out = sys.argv[1]
for dtype, shape, tile, compression in itertools.product(('uint8', 'uint16', 'float32'), ((40, 30), (40, 30, 3)),
                                                         (None, (16, 16)), (None, 'zlib')):
    data = numpy.arange(numpy.prod(shape), dtype='uint32').reshape(shape).astype(dtype)
    name = f"{out}/tifffile-{dtype}-{len(shape)}-{'tiled' if tile else 'strips'}-{compression}.tif"
    tifffile.imwrite(name, data, tile=tile, compression=compression,
                     photometric='rgb' if len(shape) == 3 else 'minisblack')
"""
# ExifTool's tags written into copies of a fifth of the grid's files.
GRID_EXIF = ["-Artist=Jane Doe", "-Exif:DateTimeOriginal=2026:01:02 03:04:05", "-GPSLatitude=48.5",
             "-GPSLatitudeRef=N"]


def option_grid_recipes(p):
    """Many files of the common writers, as an archive holds them, each program's options
    crossed: ImageMagick's compressions, depths, colours and pages; tiffcp's compressions in
    strips and tiles; GDAL's tiles, compressions and BigTIFF; its COG's block sizes; tifffile's
    sample types, colours, tiles and Deflate; ExifTool's tags in copies of a fifth of them."""
    recipes = []
    for compression, depth, colour, pages in itertools.product(("None", "LZW", "Zip", "RLE", "JPEG"), (8, 16),
                                                                ("gray", "rgb"), (1, 2)):
        if compression == "JPEG" and depth == 16:
            continue
        name = p(f"magick-{compression}-{depth}-{colour}-{pages}.tif")
        recipes.append(recipe("ImageMagick", name,
                              ["convert", *["-size", "50x40", "gradient:navy-gold"] * pages, "-depth", str(depth),
                               "-colorspace", "Gray" if colour == "gray" else "sRGB", "-compress", compression, name]))
    for compression, layout in itertools.product(("none", "lzw", "zip", "packbits", "jpeg", "lzma", "zstd"),
                                                 (["-s", "-r", "16"], ["-t", "-w", "16", "-l", "16"])):
        for source in ("magick-None-8-rgb-2.tif", "magick-None-8-gray-1.tif"):
            name = p(f"tiffcp-{compression}-{'tiles' if '-t' in layout else 'strips'}-{source[7:]}")
            recipes.append(recipe("libtiff", name, ["tiffcp", "-c", compression, *layout, p(source), name]))
    for options in itertools.product(("TILED=NO", "TILED=YES"), ("COMPRESS=NONE", "COMPRESS=LZW", "COMPRESS=DEFLATE",
                                                                 "COMPRESS=ZSTD", "COMPRESS=PACKBITS"),
                                     ("BIGTIFF=NO", "BIGTIFF=YES")):
        tiled, compress, bigtiff = (o.split("=")[1] for o in options)
        name = p(f"gdal-{'tiles' if tiled == 'YES' else 'strips'}-{compress.lower()}-"
                 f"{'bigtiff' if bigtiff == 'YES' else 'classic'}.tif")
        recipes.append(recipe("GDAL", name, ["gdal_translate", "-q", "-a_srs", "EPSG:4326", "-a_ullr", "10", "50", "11",
                                             "49", *[a for o in options for a in ("-co", o)],
                                             p("magick-None-16-gray-1.tif"), name]))
    for blocks in ("256", "512"):
        name = p(f"gdal-cog-{blocks}.tif")
        recipes.append(recipe("GDAL", name, ["gdal_translate", "-q", "-of", "COG", "-co", f"BLOCKSIZE={blocks}",
                                             p("magick-None-16-gray-1.tif"), name]))
    tifffile_names = [f"tifffile-{dtype}-{samples}-{layout}-{compression}.tif"
                      for dtype, samples, layout, compression in itertools.product(
                          ("uint8", "uint16", "float32"), (2, 3), ("strips", "tiled"), ("None", "zlib"))]
    recipes.append(recipe("tifffile", [p(name) for name in tifffile_names],
                          python_step(GRID_TIFFFILE, os.path.dirname(p("x")))))
    # ExifTool writes no BigTIFF: the copies are of classic files.
    classic = sorted(o for r in recipes for o in r.outputs if "bigtiff" not in o)
    recipes.append(exiftool_batch([(source, exiftool_name(p, source), GRID_EXIF) for source in classic[::5]]))
    return recipes


def exiftool_name(p, source):
    """The name of ExifTool's copy of a file."""
    return p("exiftool-" + os.path.basename(source))


def exiftool_batch(edits):
    """One run of ExifTool that writes each (source, copy, tags) edit: the copy is the source
    with the tags written into it."""
    arguments = []
    for source, copy, tags in edits:
        arguments += ["-execute"] * bool(arguments) + ["-q", *tags, "-o", copy, source]
    return recipe("ExifTool", [copy for _, copy, _ in edits], ["exiftool", *arguments], partial=True)


# tiffcp's compressions, each with its options where it has some, on a larger image of several
# strips (SGILog, for LogLuv images alone, is left out); the fax schemes and JBIG on a bilevel one.
TIFFCP_COMPRESSIONS = ["none", "lzw", "lzw:2", "zip", "zip:2", "jpeg", "jpeg:r", "packbits", "lzma", "zstd", "webp",
                       "lerc"]
TIFFCP_BILEVEL = ["g3", "g3:2d", "g3:fill", "g4", "jbig"]


def compression_recipes(p):
    """tiffcp in each compression it has, in strips of 16 rows (JBIG writes one strip only; one
    Deflate file is tiled), from ImageMagick's plasma and checkerboard."""
    rgb, bilevel = p("magick-plasma-256x160.tif"), p("magick-checkerboard-300x200.tif")
    recipes = [recipe("ImageMagick", rgb, ["convert", "-size", "256x160", "-seed", "3", "plasma:fractal", "-depth", "8",
                                           rgb]),
               recipe("ImageMagick", bilevel, ["convert", "-size", "300x200", "pattern:checkerboard", "-monochrome",
                                               "-depth", "1", bilevel])]
    for scheme in TIFFCP_COMPRESSIONS + TIFFCP_BILEVEL:
        source = bilevel if scheme in TIFFCP_BILEVEL else rgb
        name = p(f"tiffcp-{'checkerboard' if source == bilevel else 'plasma'}-{scheme.replace(':', '-')}.tif")
        layout = {"zip:2": ["-t", "-w", "32", "-l", "32"], "jbig": []}.get(scheme, ["-r", "16"])
        recipes.append(recipe("libtiff", name, ["tiffcp", "-c", scheme, *layout, source, name]))
    return recipes


def cog_recipes(p):
    """GDAL's COG driver (small and large, with and without overviews, BigTIFF, in each
    compression), gdal_translate's tiled and stripped GeoTIFFs, those with overviews added by
    gdaladdo, and tiffcp's copy of a COG, which lays out each page's data after its IFD. The
    cloud-optimized files of cog_validator_test.py, beside their two sources."""
    source, small = p("gdal-cog-source.tif"), p("gdal-cog-small-source.tif")
    recipes = [recipe("GDAL", source, ["gdal_create", "-of", "GTiff", "-outsize", "1200", "900", "-bands", "3", "-burn",
                                       "90", "-a_srs", "EPSG:4326", "-a_ullr", "10", "50", "11", "49", source]),
               recipe("GDAL", small, ["gdal_translate", "-q", "-srcwin", "0", "0", "300", "200", source, small])]

    def translate(name, image, *options):
        recipes.append(recipe("GDAL", p(name), ["gdal_translate", "-q", *options, image, p(name)]))

    for compression in ("NONE", "DEFLATE", "LZW", "ZSTD", "JPEG"):
        translate(f"cog-{compression.lower()}.tif", source, "-of", "COG", "-co", f"COMPRESS={compression}")
    translate("cog-no-overviews.tif", source, "-of", "COG", "-co", "OVERVIEWS=NONE")
    translate("cog-bigtiff.tif", source, "-of", "COG", "-co", "BIGTIFF=YES")
    translate("cog-small.tif", small, "-of", "COG")
    translate("gtiff-tiled.tif", source, "-co", "TILED=YES")
    translate("gtiff-strips.tif", source)
    translate("gtiff-small-strips.tif", small)
    for name in ("gtiff-tiled.tif", "gtiff-strips.tif"):
        recipes.append(recipe("GDAL", p("ovr-" + name), ["cp", p(name), p("ovr-" + name)],
                              ["gdaladdo", "-q", p("ovr-" + name), "2", "4"]))
    recipes.append(recipe("libtiff", p("cog-through-tiffcp.tif"),
                          ["tiffcp", p("cog-none.tif"), p("cog-through-tiffcp.tif")]))
    return recipes


def cog_files(p):
    """The files of cog_recipes() that cog_validator_test.py judges (not the sources)."""
    return [o for r in cog_recipes(p) for o in r.outputs if not o.endswith("source.tif")]


# The archive's masters and what they are: compression, bits a sample, pixels an inch, pages,
# whether the Artist is named.
ARCHIVE_KINDS = [kind for kind in itertools.product(("none", "lzw", "jpeg"), (8, 16), (72, 300), (1, 3), (True, False))
                 if not (kind[0] == "jpeg" and kind[1] == 16)]  # JPEG has no 16-bit samples


def archive_name(p, kind):
    compression, depth, dpi, pages, artist = kind
    return p(f"archive-{compression}-{depth}bit-{dpi}dpi-{pages}p{'-artist' if artist else ''}.tif")


def archive_recipes(p):
    """Scans as an archive receives them, of each kind of ARCHIVE_KINDS: ImageMagick's, and for
    a single LZW page tiffcp's copy of ImageMagick's uncompressed one."""
    recipes = []
    for kind in ARCHIVE_KINDS:
        compression, depth, dpi, pages, artist = kind
        images = []
        for k in range(pages):
            images += ["-size", "48x32", "gradient:red-blue" if k % 2 == 0 else "plasma:fractal"]
        path = archive_name(p, kind)
        through_tiffcp = compression == "lzw" and pages == 1
        made = path[:-len(".tif")] + "-uncompressed.tif" if through_tiffcp else path
        command = ["convert", *images, "-seed", "3", "-depth", str(depth), "-density", str(dpi), "-units",
                   "PixelsPerInch", "-compress", "None" if through_tiffcp else {"none": "None", "lzw": "LZW",
                                                                                "jpeg": "JPEG"}[compression]]
        command += ["-define", "tiff:artist=A. N. Archivist"] * artist  # on every page
        recipes.append(recipe("ImageMagick", made, [*command, made]))
        if through_tiffcp:
            recipes.append(recipe("libtiff", path, ["tiffcp", "-c", "lzw", made, path]))
    return recipes


# --- Grids of the writers' options ---------------------------------------------------------

# ImageMagick's files that tiffcp copies, of each kind, and the compressions tiffcp writes each
# kind in (with a predictor, a level or a quality where they take one): JPEG for 8-bit grey,
# RGB and CMYK, WebP for 8-bit RGB and RGBA, SGILog's LogL for 16-bit grey, floating-point
# prediction for floats, the fax schemes and JBIG for bilevel images.
TIFFCP_KINDS = {
    "gray8": ("magick-gray-8-none.tif", ["none", "lzw", "lzw:2", "zip", "zip:2", "zip:p9", "jpeg", "jpeg:90",
                                         "packbits", "lzma", "lzma:2", "zstd", "zstd:2", "lerc"]),
    "gray16": ("magick-gray-16-none.tif", ["none", "lzw", "lzw:2", "zip", "zip:2", "packbits", "lzma", "zstd",
                                           "zstd:2", "lerc", "sgilog"]),
    "rgb8": ("magick-rgb-8-none.tif", ["none", "lzw", "lzw:2", "zip", "zip:2", "jpeg", "jpeg:r", "jpeg:50", "packbits",
                                       "lzma", "zstd", "webp", "lerc"]),
    "rgb16": ("magick-rgb-16-none.tif", ["none", "lzw", "lzw:2", "zip", "zip:2", "packbits", "lzma", "zstd", "lerc"]),
    "rgba8": ("magick-rgba-8-none.tif", ["none", "lzw", "lzw:2", "zip", "zip:2", "packbits", "lzma", "zstd", "webp",
                                         "lerc"]),
    "cmyk8": ("magick-cmyk-8-none.tif", ["none", "lzw", "lzw:2", "zip", "jpeg", "packbits", "lzma", "zstd", "lerc"]),
    "palette8": ("magick-palette-8-none.tif", ["none", "lzw", "zip", "packbits", "lzma", "zstd"]),
    "palette4": ("magick-palette4-none.tif", ["none", "lzw", "zip", "packbits", "zstd"]),
    "bilevel": ("magick-bilevel-none.tif", ["none", "lzw", "zip", "packbits", "zstd", "g3", "g3:2d", "g3:fill", "g4",
                                            "jbig"]),
    "float32": ("magick-gray-float32.tif", ["none", "lzw", "lzw:3", "zip", "zip:3", "lzma", "zstd", "zstd:3", "lerc"]),
    "gray-alpha": ("magick-gray-alpha.tif", ["none", "lzw", "lzw:2", "zip", "packbits"]),
}
# Where the blocks lie and in which byte order: strips in the machine's order, tiles big-endian,
# BigTIFF strips. JBIG writes one strip only, in no tiles.
TIFFCP_LAYOUTS = {"strips": ["-s", "-r", "16"], "tiles-msb": ["-B", "-t", "-w", "16", "-l", "16"],
                  "bigtiff": ["-8", "-s", "-r", "16"]}
# Separate planes: tiffcp splits 8-bit samples alone, and writes RGB planes in JPEG tiles not at all.
TIFFCP_PLANES = {"rgb8": ["none", "lzw:2", "zip", "packbits", "zstd", "lerc"],
                 "rgba8": ["none", "lzw", "zip:2", "packbits"], "cmyk8": ["none", "lzw", "zip", "jpeg"]}


def tiffcp_name(p, kind, scheme, layout):
    return p(f"tiffcp-{kind}-{scheme.replace(':', '-')}-{layout}.tif")


def tiffcp_grid_recipes(p):
    """tiffcp: every kind of TIFFCP_KINDS in each of its compressions and layouts; separate
    planes of the colour images; bilevel images in fill order 2; several pages joined and
    picked; tiffcp's copies of tiffcp's files into the other byte order and into BigTIFF."""
    recipes = []

    def tiffcp(name, *arguments):
        recipes.append(recipe("libtiff", name, ["tiffcp", *arguments, name]))

    for (kind, (source, schemes)), (layout, options) in itertools.product(TIFFCP_KINDS.items(),
                                                                          TIFFCP_LAYOUTS.items()):
        for scheme in schemes:
            if scheme == "jbig" and layout != "strips":
                continue
            tiffcp(tiffcp_name(p, kind, scheme, layout), "-c", scheme,
                   *(options if scheme != "jbig" else []), p(source))
    for kind, schemes in TIFFCP_PLANES.items():
        for scheme, layout in itertools.product(schemes, ("strips", "tiles")):
            options = ["-s", "-r", "16"] if layout == "strips" else ["-t", "-w", "32", "-l", "16"]
            tiffcp(tiffcp_name(p, kind, scheme, "planes-" + layout), "-p", "separate", "-c", scheme, *options,
                   p(TIFFCP_KINDS[kind][0]))
    for scheme in ("none", "g3", "g4"):
        tiffcp(tiffcp_name(p, "bilevel", scheme, "lsb2msb"), "-f", "lsb2msb", "-c", scheme, p("magick-bilevel-none.tif"))
    pages = [p(TIFFCP_KINDS[kind][0]) for kind in ("gray8", "rgb16", "palette8", "bilevel", "cmyk8")]
    for name, options in (("joined-kinds", []), ("joined-lzw", ["-c", "lzw"]), ("joined-msb", ["-B", "-c", "zip"]),
                          ("joined-bigtiff", ["-8", "-c", "zstd"]), ("joined-tiles", ["-t", "-w", "16", "-l", "16"])):
        tiffcp(p(f"tiffcp-{name}.tif"), *options, *pages)
    tiffcp(p("tiffcp-picked-pages.tif"), "-c", "packbits", p("magick-pages-lsb.tif") + ",2,0")
    # Copies of copies: the big-endian tiles back in the machine's order, BigTIFF strips to classic.
    for kind, (_, schemes) in TIFFCP_KINDS.items():
        for scheme in schemes[1:3]:
            tiffcp(p(f"tiffcp-{kind}-{scheme.replace(':', '-')}-tiles-again-lsb.tif"), "-L",
                   tiffcp_name(p, kind, scheme, "tiles-msb"))
    return recipes


# ImageMagick's kinds beyond the broad set's colours: fewer bits, CIELab, YCbCr, half floats,
# grey with alpha in 16 bits, CMYK with alpha, white as zero.
MAGICK_MORE_KINDS = {"gray4": ["-colorspace", "Gray", "-depth", "4"], "gray2": ["-colorspace", "Gray", "-depth", "2"],
                     "palette4": ["-colors", "16", "-type", "Palette", "-depth", "4"],
                     "palette2": ["-colors", "4", "-type", "Palette", "-depth", "2"],
                     "lab8": ["-colorspace", "Lab", "-depth", "8"], "lab16": ["-colorspace", "Lab", "-depth", "16"],
                     "ycbcr": ["-colorspace", "YCbCr", "-depth", "8"],
                     "rgb-half": ["-depth", "16", "-define", "quantum:format=floating-point"],
                     "gray-alpha16": ["-type", "GrayscaleAlpha", "-depth", "16"],
                     "cmyka": ["-colorspace", "CMYK", "-alpha", "set", "-depth", "8"],
                     "miniswhite": ["-colorspace", "Gray", "-depth", "8", "-define", "tiff:photometric=min-is-white"]}


def magick_grid_recipes(p):
    """ImageMagick: the broad set's colours in the compressions it leaves out, in 16 bits, in
    big-endian order, in tiles and in planes, with a predictor; the kinds of MAGICK_MORE_KINDS
    uncompressed and compressed; strips of one row, orientations, resolution in centimetres,
    JPEG's sampling factors, several pages compressed."""
    recipes = []

    def magick(name, *arguments):
        recipes.append(recipe("ImageMagick", p(name), ["convert", *IMAGE, *arguments, p(name)]))

    for (colour, options), compress in itertools.product(MAGICK_COLOURS.items(), ("RLE", "LZMA", "Zstd", "JPEG")):
        # The broad set has RGB in LZMA, ZSTD and JPEG, and grey in JPEG.
        if (compress != "JPEG" or colour in ("gray", "rgb", "cmyk")) and not (
                colour == "rgb" and compress != "RLE" or colour == "gray" and compress == "JPEG"):
            magick(f"magick-{colour}-8-{compress.lower()}.tif", *options, "-depth", "8", "-compress", compress)
    for (colour, options), compress in itertools.product(MAGICK_COLOURS.items(), ("LZW", "Zip", "RLE")):
        if colour != "palette":
            magick(f"magick-{colour}-16-{compress.lower()}.tif", *options, "-depth", "16", "-compress", compress)
    for (colour, options), compress in itertools.product(MAGICK_COLOURS.items(), ("None", "LZW", "Zip")):
        magick(f"magick-{colour}-8-{compress.lower()}-msb.tif", *options, "-depth", "8", "-endian", "MSB",
               "-compress", compress)
    for (colour, options), compress in itertools.product(list(MAGICK_COLOURS.items())[:3], ("None", "LZW", "Zip")):
        magick(f"magick-{colour}-8-{compress.lower()}-tiles.tif", *options, "-depth", "8", "-compress", compress,
               "-define", "tiff:tile-geometry=16x16")
    magick("magick-rgb-8-jpeg-tiles.tif", "-type", "TrueColor", "-depth", "8", "-compress", "JPEG",
           "-define", "tiff:tile-geometry=32x16")
    for colour, compress in itertools.product(("rgb", "rgba", "cmyk"), ("None", "LZW", "Zip")):
        magick(f"magick-{colour}-8-{compress.lower()}-planes.tif", *MAGICK_COLOURS[colour], "-depth", "8",
               "-compress", compress, "-interlace", "Plane")
    for colour, depth, compress in itertools.product(("gray", "rgb"), (8, 16), ("LZW", "Zip")):
        magick(f"magick-{colour}-{depth}-{compress.lower()}-predictor.tif", *MAGICK_COLOURS[colour], "-depth",
               str(depth), "-compress", compress, "-define", "tiff:predictor=2")
    for (kind, options), compress in itertools.product(MAGICK_MORE_KINDS.items(), ("None", "LZW", "Zip")):
        if kind != "rgb-half" or compress != "None":  # half floats uncompressed: see the float32 note above
            magick(f"magick-{kind}-{compress.lower()}.tif", *options, "-compress", compress)
    magick("magick-rgb-rows1.tif", "-depth", "8", "-define", "tiff:rows-per-strip=1")
    magick("magick-gray-rows5-lzw.tif", "-colorspace", "Gray", "-depth", "8", "-compress", "LZW",
           "-define", "tiff:rows-per-strip=5")
    for orientation in ("BottomRight", "LeftTop", "RightBottom"):
        magick(f"magick-orient-{orientation.lower()}.tif", "-depth", "8", "-orient", orientation)
    magick("magick-resolution-cm.tif", "-depth", "8", "-units", "PixelsPerCentimeter", "-density", "118x59")
    magick("magick-bilevel-lsb.tif", "-monochrome", "-compress", "Group4", "-define", "tiff:fill-order=lsb")
    for factors in ("1x1", "2x1", "2x2"):
        magick(f"magick-jpeg-sampling-{factors}.tif", "-type", "TrueColor", "-depth", "8", "-compress", "JPEG",
               "-sampling-factor", factors, "-quality", "70")
    for compress in ("Zip", "JPEG", "Group4", "RLE"):
        name = p(f"magick-pages-{compress.lower()}.tif")
        monochrome = ["-monochrome"] if compress == "Group4" else []
        recipes.append(recipe("ImageMagick", name,
                              ["convert", *IMAGE, "-size", "32x24", "gradient:navy-gold", "-size", "16x16", "xc:gray",
                               *monochrome, "-depth", "8", "-compress", compress, name]))
    return recipes


# --- The valid set ---------------------------------------------------------------------------

def valid_recipes(p):
    """The broad set, the shapes, the grids of each writer's options, the compressions, the
    cloud-optimized files and the archive's scans: every file well formed as its writer made it."""
    return (broad_recipes(p) + shape_recipes(p) + option_grid_recipes(p) + compression_recipes(p) + cog_recipes(p)
            + archive_recipes(p) + tiffcp_grid_recipes(p) + magick_grid_recipes(p))


def valid_files(out, jobs=8):
    """Writes the valid set into `out`."""
    return tiff_files_of(valid_recipes, out, jobs)
