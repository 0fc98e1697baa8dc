#!/usr/bin/env python3
"""Lists TIFF files written by other programs and compares the listing with tiffdump's.

usage: other_writers_test.py BRELLIX_DUMP

Files are made at test time with ImageMagick, libtiff's tools, GDAL and
ExifTool. For every file the page offsets and count, each page's entry count,
and every entry's tag, type, count, ASCII text and single SHORT or LONG value
must agree with tiffdump; byte-swapped twins must list the same values.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

TYPE_CODES = {"Byte": 1, "Ascii": 2, "Short": 3, "Long": 4, "Rational": 5, "SByte": 6, "Undefined": 7,
              "SShort": 8, "SLong": 9, "SRational": 10, "Float": 11, "Double": 12}
ENTRY = re.compile(r"^(\S+)(?: \S+)* \((\d+|0x[0-9a-f]+)\) (\S+) \((\d+)\) (\d+)<(.*)>$", re.S)
DIRECTORY = re.compile(r"^Directory (\d+): offset (\d+) ")
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "b": "\b", "f": "\f", "v": "\v", "a": "\a", "\\": "\\", "'": "'",
           '"': '"', "?": "?"}


def run(*command, **kw):
    return subprocess.run(list(command), check=True, capture_output=True, **kw)


def unescape(text):
    """Decodes tiffdump's escapes of an ASCII value into its bytes."""
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode("latin-1")
            i += 1
            continue
        nxt = text[i + 1]
        m = re.match(r"[0-7]{1,3}", text[i + 1:])
        if m:
            out.append(int(m.group(0), 8))
            i += 1 + len(m.group(0))
        else:
            out += ESCAPES.get(nxt, nxt).encode("latin-1")
            i += 2
    return bytes(out)


def tiffdump(path):
    """Pages of tiffdump's listing: (offset, [(tag, type, count, values text)])."""
    text = run("tiffdump", path).stdout.decode("latin-1")
    pages = []
    for line in text.split("\n"):
        d = DIRECTORY.match(line)
        if d:
            pages.append((int(d.group(2)), []))
            continue
        m = ENTRY.match(line)
        if m and pages:
            name, paren, _, code, count, values = m.groups()
            tag = int(paren) if not paren.startswith("0x") else int(name)
            pages[-1][1].append((tag, int(code), int(count), values))
    return pages


def brellix(dump, path):
    return json.loads(run(dump, "--all", "--json", path).stdout.decode("utf-8"))


def cell_bytes(cell):
    return cell.encode("latin-1")


def u32(text):
    return int(text) & 0xFFFFFFFF


def compare(dump, path, problems):
    """Compares one file; returns the number of entries matched."""
    ours = brellix(dump, path)
    theirs = tiffdump(path)
    name = os.path.basename(path)
    if ours["pageCount"] != len(theirs):
        problems.append(f"{name}: {ours['pageCount']} pages, tiffdump {len(theirs)}")
        return 0
    if ours["pageOffsets"] != [offset for offset, _ in theirs]:
        problems.append(f"{name}: page offsets {ours['pageOffsets']}, tiffdump {[o for o, _ in theirs]}")
    matched = 0
    for page, (_, entries) in zip(ours["pages"], theirs):
        rows = [row for row in page["rows"] if row[0] != ""]
        if len(rows) != len(entries):
            problems.append(f"{name} page {page['page']}: {len(rows)} entries, tiffdump {len(entries)}")
            continue
        for row, (tag, code, count, values) in zip(rows, entries):
            where = f"{name} page {page['page']} entry {row[0]} (tag {tag})"
            if len(row) < 8:
                problems.append(f"{where}: row cut short: {row}")
                continue
            if int(row[2]) != tag or TYPE_CODES.get(row[5], 0) != code or u32(row[6]) != count:
                problems.append(f"{where}: tag/type/count {row[2]}/{row[5]}/{row[6]}, tiffdump {tag}/{code}/{count}")
                continue
            if code == 2 and not values.endswith("..."):
                expected = unescape(values)
                if expected.endswith(b"\0"):
                    expected = expected[:-1]
                if cell_bytes(row[4]) != expected[:max(count - 1, 0)]:
                    problems.append(f"{where}: text {row[4]!r}, tiffdump {expected!r}")
                    continue
            if code in (3, 4) and count == 1 and u32(row[4]) != int(values):
                problems.append(f"{where}: value {row[4]}, tiffdump {values}")
                continue
            matched += 1
    return matched


SIZES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8}


def values_of(listing):
    """What twins must share: every entry's tag, type, count and value, page by page. A value
    that is an offset is left out: a rewriting program may put the values elsewhere."""
    shared = []
    for page in listing["pages"]:
        entries = []
        for row in page["rows"]:
            if row[0] == "":
                continue
            code = TYPE_CODES.get(row[5], 0)
            inline = SIZES.get(code, 4) * u32(row[6]) <= 4
            entries.append(row[2:4] + row[5:7] + ([row[4]] if inline or code in (2, 5) else []))
        shared.append(entries)
    return shared


def make_files(tmp):
    """Writes the files of other programs; returns their paths and the twin pairs."""
    def p(name):
        return os.path.join(tmp, name)

    run("convert", "-size", "64x48", "gradient:navy-gold", "-size", "64x48", "plasma:fractal", "-seed", "7",
        "-size", "32x32", "xc:gray", "-depth", "8", "-set", "comment", "three pages from ImageMagick",
        p("magick-multipage.tif"))
    run("convert", "-size", "40x30", "gradient:", "-depth", "16", "-set", "comment", "sixteen bits",
        p("magick-16bit.tif"))
    run("convert", "-size", "40x30", "gradient:red-blue", "-depth", "8", "-compress", "lzw", p("magick-8bit-lzw.tif"))
    run("tiffcp", "-B", p("magick-multipage.tif"), p("tiffcp-big.tif"))
    run("tiffcp", "-L", p("magick-multipage.tif"), p("tiffcp-little.tif"))
    run("tiffcp", p("magick-16bit.tif"), p("magick-8bit-lzw.tif"), p("tiffcp-joined.tif"))
    run("cp", p("tiffcp-big.tif"), p("tiffset-ascii.tif"))
    run("tiffset", "-s", "305", "Brellix interop test, tiffset", p("tiffset-ascii.tif"))
    run("tiffset", "-s", "315", "A. N. Artist", p("tiffset-ascii.tif"))
    run("tiffset", "-s", "269", "doc", p("tiffset-ascii.tif"))  # four bytes: inside the entry
    run("gdal_translate", "-q", "-of", "GTiff", "-a_srs", "EPSG:4326", "-a_ullr", "10", "50", "11", "49",
        "-mo", "TIFFTAG_SOFTWARE=gdal interop", p("magick-16bit.tif"), p("gdal-geotiff.tif"))
    # libtiff's tools drop the GeoTIFF tags they do not know; GDAL writes the big-endian twin itself.
    run("gdal_translate", "-q", "-of", "GTiff", "-co", "ENDIANNESS=BIG", p("gdal-geotiff.tif"), p("gdal-geotiff-big.tif"))
    run("cp", p("magick-multipage.tif"), p("exiftool-metadata.tif"))
    run("exiftool", "-q", "-overwrite_original", "-Artist=Jane Doe", "-Copyright=(c) 2026 test",
        "-XMP:Title=An XMP title", "-IPTC:Keywords=tiff", "-Exif:UserComment=exif comment",
        "-Exif:DateTimeOriginal=2026:01:02 03:04:05", p("exiftool-metadata.tif"))
    files = sorted(os.path.join(tmp, f) for f in os.listdir(tmp) if f.endswith(".tif"))
    twins = [(p("tiffcp-little.tif"), p("tiffcp-big.tif")), (p("gdal-geotiff.tif"), p("gdal-geotiff-big.tif"))]
    return files, twins


def main():
    dump = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        files, twins = make_files(tmp)
        matched = sum(compare(dump, f, problems) for f in files)
        for little, big in twins:
            a, b = brellix(dump, little), brellix(dump, big)
            if a["byteOrder"] == b["byteOrder"] or values_of(a) != values_of(b):
                problems.append(f"twins {os.path.basename(little)} and {os.path.basename(big)} list differently")
    for problem in problems:
        print("FAIL", problem)
    print(f"{len(files)} files from other writers, {matched} entries matched against tiffdump, "
          f"{len(twins)} byte-order twins compared")
    print(f"{1 if not problems else 0} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
