#!/usr/bin/python3
"""Compares the tag registry's names with those of tifffile and ExifTool.

For each kind of directory (Page, Exif, GPS, Interop) it lists every tag
number either reader names there, reports those the registry does not name,
and measures how often the registry's name is one of the readers' names:
over all the numbers they name, and over the entries of real files made here
with ExifTool, tifffile, GDAL, libtiff's tools and ImageMagick (those that
are installed).

    compare_tag_names.py PRINT_TAG_REGISTRY [--keep DIR]

Exits 1 when a number either reader names is missing from the registry, or
when fewer than 97 % of the files' entries agree with a reader; 77 when
tifffile or ExifTool is not installed.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

KINDS = ("Page", "Exif", "GPS", "Interop")

# Numbers a reader names where the registry deliberately names nothing.
LEFT_OUT = {
    ("Page", 52539): "ExifTool 12.57 names RGBTables at 52539; DNG defines it at 52543",
    ("Exif", 52539): "ExifTool 12.57 names RGBTables at 52539; DNG defines it at 52543",
    ("Page", 53535): "tifffile names IlluminantData3 at 53535; DNG defines it at 52535",
    ("Exif", 53535): "tifffile names IlluminantData3 at 53535; DNG defines it at 52535",
}
# ExifTool names the Interoperability IFD's few tags in its one table for
# every IFD; they mean nothing in a page or Exif IFD, where the registry
# leaves them unnamed.
INTEROP_ONLY = {1, 2, 4096, 4097, 4098}

EXIFTOOL_DUMP = r"""
use strict; use Image::ExifTool; use Image::ExifTool::Exif; use Image::ExifTool::GPS;
for my $k ('Exif::Main', 'GPS::Main') {
  my $t = Image::ExifTool::GetTagTable("Image::ExifTool::$k");
  for my $id (sort { $a <=> $b } grep /^\d+$/, keys %$t) {
    my @names = map { $_->{Name} } Image::ExifTool::GetTagInfoList($t, $id);
    print "$k $id @names\n";
  }
}
"""


def registry(program):
    tables = {kind: {} for kind in KINDS}
    named = {kind: {} for kind in KINDS}
    for line in subprocess.run([program], check=True, capture_output=True, text=True).stdout.splitlines():
        words = line.split(" ")
        if words[0] == "table":
            tables[words[1]][int(words[2])] = words[3]
        elif words[0] == "named":
            named[words[1]][int(words[2])] = words[3]
    return tables, named


def tifffile_names(tifffile):
    """For each kind, number -> the one name tifffile gives an entry there."""
    t = tifffile.TIFF
    registries = {"Page": t.TAGS, "Exif": t.EXIF_TAGS, "GPS": t.GPS_TAGS, "Interop": t.IOP_TAGS}
    return {kind: {code: {reg.get(code)} for code, _ in reg.items()} for kind, reg in registries.items()}


def exiftool_names():
    """For each kind, number -> the names ExifTool may give an entry there
    (several where its name depends on the file's maker or directory)."""
    out = subprocess.run(["perl", "-e", EXIFTOOL_DUMP], check=True, capture_output=True, text=True).stdout
    main, gps = {}, {}
    for line in out.splitlines():
        table, code, *names = line.split(" ")
        (main if table == "Exif::Main" else gps)[int(code)] = set(names)
    interop = {code: names for code, names in main.items() if code in INTEROP_ONLY}
    ifd = {code: names for code, names in main.items() if code not in INTEROP_ONLY}
    return {"Page": ifd, "Exif": ifd, "GPS": gps, "Interop": interop}


def agreement(pairs):
    """pairs: (our name or None, tifffile's names or None, ExifTool's names or None)."""
    counts = {"tifffile": [0, 0], "ExifTool": [0, 0], "either": [0, 0]}
    for ours, tf, et in pairs:
        for peer, names in (("tifffile", tf), ("ExifTool", et)):
            if names:
                counts[peer][1] += 1
                counts[peer][0] += ours in names
        if tf or et:
            counts["either"][1] += 1
            counts["either"][0] += ours in (tf or set()) | (et or set())
    return counts


def show(title, counts):
    parts = []
    for peer, (agree, total) in counts.items():
        share = 100.0 * agree / total if total else 100.0
        parts.append(f"{peer} {agree}/{total} = {share:.1f} %")
    print(f"  {title}: " + ", ".join(parts))


def compare_tables(named, peers):
    missing, everything = [], []
    print("Registry against the readers' tables (numbers either names):")
    for kind in KINDS:
        tf, et = peers["tifffile"][kind], peers["ExifTool"][kind]
        numbers = sorted(set(tf) | set(et))
        for n in numbers:
            if n not in named[kind]:
                if (kind, n) in LEFT_OUT:
                    print(f"  left out: {kind} {n}: {LEFT_OUT[(kind, n)]}")
                else:
                    missing.append((kind, n, sorted((tf.get(n) or set()) | (et.get(n) or set()))))
        compared = [n for n in numbers if (kind, n) not in LEFT_OUT]
        for n in compared:
            names = (tf.get(n) or set()) | (et.get(n) or set())
            if n in named[kind] and named[kind][n] not in names:
                print(f"  differs: {kind} {n}: ours {named[kind][n]}, tifffile {tf.get(n)}, ExifTool {et.get(n)}")
        pairs = [(named[kind].get(n), tf.get(n), et.get(n)) for n in compared]
        everything += pairs
        show(kind, agreement(pairs))
    show("all kinds", agreement(everything))
    return missing


# --- real files ---------------------------------------------------------

POINTERS = {330: "Page", 34665: "Exif", 34853: "GPS", 40965: "Interop"}
SIZES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 13: 4, 16: 8, 17: 8, 18: 8}


def entries(path):
    """(kind, tag) of every entry of every directory the file reaches."""
    data = open(path, "rb").read()
    order = "<" if data[:2] == b"II" else ">"
    big = struct.unpack(order + "H", data[2:4])[0] == 43
    first = struct.unpack(order + ("Q" if big else "I"), data[8:16] if big else data[4:8])[0]
    found, seen, todo = [], set(), [(first, "Page", True)]
    while todo:
        offset, kind, chained = todo.pop()
        while offset and offset not in seen and offset + 8 <= len(data) and len(seen) < 10000:
            seen.add(offset)
            if big:
                count = struct.unpack(order + "Q", data[offset:offset + 8])[0]
                at, size = offset + 8, 20
            else:
                count = struct.unpack(order + "H", data[offset:offset + 2])[0]
                at, size = offset + 2, 12
            if at + count * size > len(data):
                break
            for i in range(count):
                e = data[at + i * size:at + (i + 1) * size]
                tag, ftype = struct.unpack(order + "HH", e[:4])
                n = struct.unpack(order + ("Q" if big else "I"), e[4:12] if big else e[4:8])[0]
                found.append((kind, tag))
                if tag in POINTERS and kind in ("Page", "Exif") and ftype in (4, 13, 16, 18):
                    width = SIZES[ftype]
                    field = e[12:20] if big else e[8:12]
                    where = field if n * width <= len(field) else None
                    if where is None:
                        off = struct.unpack(order + ("Q" if big else "I"), field)[0]
                        where = data[off:off + n * width]
                    for j in range(min(n, len(where) // width)):
                        child = int.from_bytes(where[j * width:(j + 1) * width], "little" if order == "<" else "big")
                        todo.append((child, POINTERS[tag], tag == 330))
            next_at = at + count * size
            if not chained or next_at + (8 if big else 4) > len(data):
                break
            offset = struct.unpack(order + ("Q" if big else "I"), data[next_at:next_at + (8 if big else 4)])[0]
    return found


def run(*command):
    return subprocess.run(command, capture_output=True).returncode == 0


def make_files(folder, tifffile, numpy):
    """Files as other programs write them; returns the paths made."""
    made = []
    image = numpy.arange(64 * 48 * 3, dtype=numpy.uint8).reshape(48, 64, 3)
    tiled = os.path.join(folder, "tifffile-tiled-bigtiff.tif")
    with tifffile.TiffWriter(tiled, bigtiff=True) as tw:
        tw.write(image, tile=(16, 16), subifds=1, compression="zlib", software="tifffile")
        tw.write(image[::2, ::2], tile=(16, 16), subfiletype=1)
    made.append(tiled)
    # A DNG-like file: a CFA raw image with DNG's colour tags.
    dng = os.path.join(folder, "tifffile-dng.dng")
    raw = numpy.arange(32 * 32, dtype=numpy.uint16).reshape(32, 32)
    extratags = [
        (50706, "B", 4, (1, 6, 0, 0), True), (50707, "B", 4, (1, 1, 0, 0), True),
        (50708, "s", 0, "Brellix Camera", True), (33421, "H", 2, (2, 2), True),
        (33422, "B", 4, (0, 1, 1, 2), True), (50710, "B", 3, (0, 1, 2), True), (50711, "H", 1, 1, True),
        (50714, "H", 1, 64, True), (50717, "H", 1, 4095, True),
        (50721, "2i", 9, (10, 10, 0, 10, 0, 10, 0, 10, 10, 10, 0, 10, 0, 10, 0, 10, 10, 10), True),
        (50728, "2I", 3, (1, 2, 1, 1, 1, 2), True), (50778, "H", 1, 21, True),
        (50730, "2i", 1, (0, 1), True), (50829, "I", 4, (0, 0, 32, 32), True),
        (271, "s", 0, "Brellix", True), (272, "s", 0, "Camera", True), (50719, "H", 2, (0, 0), True), (50720, "H", 2, (32, 32), True), (51041, "d", 2, (0.1, 0.2), True),
    ]
    tifffile.imwrite(dng, raw, photometric=32803, extratags=extratags, software="tifffile", metadata=None)
    made.append(dng)
    if shutil.which("exiftool"):
        exif = os.path.join(folder, "exiftool-exif-gps.tif")
        tifffile.imwrite(exif, image, metadata=None)
        if run("exiftool", "-q", "-overwrite_original", "-Make=Brellix", "-Model=Test", "-Artist=Someone",
               "-Copyright=None", "-DateTimeOriginal=2024:05:06 07:08:09", "-CreateDate=2024:05:06 07:08:09",
               "-OffsetTimeOriginal=+02:00", "-ExposureTime=1/250", "-FNumber=5.6", "-ISO=200",
               "-ExposureProgram=2", "-MeteringMode=5", "-Flash=0x19", "-FocalLength=35",
               "-FocalLengthIn35mmFormat=52", "-LensModel=Lens", "-LensInfo=18 55 3.5 5.6",
               "-ExposureCompensation=-0.7", "-WhiteBalance=0", "-ColorSpace=1", "-UserComment=hello",
               "-SubSecTimeOriginal=12", "-BodySerialNumber=1234", "-SceneCaptureType=0",
               "-GPSLatitude=48.858222", "-GPSLatitudeRef=N", "-GPSLongitude=2.2945", "-GPSLongitudeRef=E",
               "-GPSAltitude=35", "-GPSAltitudeRef=0", "-GPSTimeStamp=10:20:30", "-GPSDateStamp=2024:05:06",
               "-GPSSpeed=3", "-GPSSpeedRef=K", "-GPSImgDirection=90", "-GPSImgDirectionRef=T",
               "-GPSMapDatum=WGS-84", "-InteropIndex=R98", "-InteropVersion=0100", "-XPTitle=title",
               "-Rating=3", exif):
            made.append(exif)
    if shutil.which("gdal_translate"):
        src = os.path.join(folder, "plain.tif")
        tifffile.imwrite(src, image[:, :, 0], metadata=None)
        geo = os.path.join(folder, "gdal-geotiff.tif")
        if run("gdal_translate", "-q", "-a_srs", "EPSG:32633", "-a_ullr", "500000", "5000000", "500640", "4999520",
               "-a_nodata", "0", "-mo", "NOTE=brellix", "-co", "COMPRESS=LZW", "-co", "TILED=YES", src, geo):
            made.append(geo)
        geo4326 = os.path.join(folder, "gdal-geographic.tif")
        if run("gdal_translate", "-q", "-a_srs", "EPSG:4326", "-a_ullr", "2", "49", "3", "48", src, geo4326):
            made.append(geo4326)
    if shutil.which("tiffcp"):
        strips = os.path.join(folder, "tiffcp-lzw.tif")
        if run("tiffcp", "-c", "lzw:2", "-r", "8", tiled, strips):
            made.append(strips)
    if shutil.which("convert"):
        magick = os.path.join(folder, "imagemagick.tif")
        if run("convert", "-size", "32x24", "gradient:", "-depth", "16", "-compress", "zip", magick):
            made.append(magick)
    return made


def compare_files(named, peers, paths):
    pairs, missing = [], set()
    for path in paths:
        for kind, tag in entries(path):
            tf, et = peers["tifffile"][kind].get(tag), peers["ExifTool"][kind].get(tag)
            ours = named[kind].get(tag)
            pairs.append((ours, tf, et))
            if ours is None and (tf or et):
                missing.add((os.path.basename(path), kind, tag))
            elif (tf or et) and ours not in (tf or set()) | (et or set()):
                print(f"  differs: {os.path.basename(path)} {kind} {tag}: ours {ours}, tifffile {tf}, ExifTool {et}")
    counts = agreement(pairs)
    print(f"Registry against the readers on the entries of {len(paths)} files "
          f"({', '.join(os.path.basename(p) for p in paths)}):")
    show("entries", counts)
    return counts, missing


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    try:
        import numpy
        import tifffile
    except ImportError:
        print("tifffile is not installed: skipped")
        return 77
    if not shutil.which("exiftool") or not shutil.which("perl"):
        print("ExifTool is not installed: skipped")
        return 77
    tables, named = registry(sys.argv[1])
    print("Tags per kind: " + ", ".join(f"{kind} {len(tables[kind])}" for kind in KINDS))
    peers = {"tifffile": tifffile_names(tifffile), "ExifTool": exiftool_names()}
    missing = compare_tables(named, peers)
    for kind, n, names in missing:
        print(f"MISSING: {kind} {n}, named {', '.join(names)} by another reader")

    keep = sys.argv[sys.argv.index("--keep") + 1] if "--keep" in sys.argv else None
    folder = keep or tempfile.mkdtemp(prefix="brellix-names-")
    os.makedirs(folder, exist_ok=True)
    try:
        counts, missing_in_files = compare_files(named, peers, make_files(folder, tifffile, numpy))
    finally:
        if not keep:
            shutil.rmtree(folder, ignore_errors=True)
    for name, kind, tag in sorted(missing_in_files):
        print(f"MISSING in {name}: {kind} {tag}")
    agree, total = counts["either"]
    low = total == 0 or agree < 0.97 * total
    if low:
        print("FAILED: fewer than 97 % of the files' entries agree with a reader")
    return 1 if missing or missing_in_files or low else 0


if __name__ == "__main__":
    sys.exit(main())
