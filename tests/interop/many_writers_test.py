#!/usr/bin/env python3
"""Lists about 200 files of other writers and compares every directory with tiffdump and tifffile.

usage: many_writers_test.py BRELLIX_DUMP

The files are made at test time by ImageMagick, libtiff's tools, GDAL, ExifTool and tifffile
(writers.py); a writer that is missing is skipped, and said so. brellix-dump lists them all at
once (--all --json --values --subifds), and each file's listing must agree

- with tiffdump: the pages' offsets and count, each page's rows and its entries (tag, type,
  count, every value), and every directory --subifds lists, read by tiffdump -o at its offset,
  with the next-IFD offset of each: a SubIFD's next offset leads to the directory listed as
  reached by it, and only there;
- with tifffile: the pages' offsets and count, each page's tags (code, type, count, value) by
  their positions, each page's SubIFDs (their offsets, and their tags in turn), and the Exif,
  GPS and Interoperability directories, against tifffile's dictionaries of them;
- and with itself: every directory is listed exactly once, none as a loop, none unread.

Any difference fails the test, named by file, directory, tag and both sides.
"""
import collections
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import other_writers_test as tiffdump_side  # noqa: E402  (tiffdump's side of the comparison)
import writers  # noqa: E402

try:
    import numpy
    import tifffile
    from tifffile.tifffile import TIFF, bytes2str, imagej_metadata, read_interoperability_ifd, stripnull
except ImportError:  # reported, and that half of the comparison skipped
    tifffile = None

# The directory kinds whose tags tifffile names from a table of their own.
DICTIONARY_KINDS = {34665: "Exif", 34853: "GPS", 40965: "Interop"}


class Tally:
    """What the comparison with one reader covered."""

    def __init__(self):
        self.directories = self.entries = self.values = 0


def where(name, path):
    return f"{name} {path}"


def directory_path(parent, d):
    """The directory's name from its page, as the CSV form names it: page 1/SubIFD 2, page 1/Exif."""
    if d["kind"] == "SubIFD":
        step = f"SubIFD {d['index'] + 1}" + (f"+{d['chain']}" if "chain" in d else "")
    elif d["kind"] == "IFD":
        step = f"IFD of tag {d['tag']} {d['index'] + 1}" + (f"+{d['chain']}" if "chain" in d else "")
    else:
        step = d["kind"]
    return f"{parent}/{step}"


def walk(listing):
    """Every directory object of the listing: (its path, the object, the object of the directory
    that points to it or None for a page), pages in chain order, each page's directories after it."""
    for page in listing["pages"]:
        path = f"page {page['page']}"
        yield path, page, None
        pending = [(path, d, page) for d in page.get("subIfds", [])]
        while pending:
            parent, d, holder = pending.pop(0)
            p = directory_path(parent, d)
            yield p, d, holder
            pending += [(p, child, d) for child in d.get("subIfds", [])]


# --- Listed once ---------------------------------------------------------------------------

def check_listed_once(name, listing, problems):
    """Each directory once, no loop, nothing that could not be read, in a well-formed file; a
    directory shared by two pointers is listed where the other one lists it."""
    listed = collections.Counter()
    shared = []
    for path, d, _ in walk(listing):
        if "error" not in d:
            listed[d["offset"]] += 1
        elif d["error"] == "shared":
            shared.append((path, d))
        else:
            problems.append(f"{where(name, path)} at {d['offset']}: listed as '{d['error']}'")
    for offset, times in sorted(listed.items()):
        if times != 1:
            problems.append(f"{name}: the directory at {offset} is listed {times} times")
    for path, d in shared:
        if not listed[d["offset"]]:
            problems.append(f"{where(name, path)} at {d['offset']}: shared with page {d.get('listedOnPage')}, "
                            "but listed nowhere")


# --- tiffdump ------------------------------------------------------------------------------

class TiffdumpReader:
    """tiffdump's IFDs of one file by offset, each read once: -o at an offset lists that IFD and
    the ones its next offsets lead to."""

    def __init__(self, path):
        self.path = path
        self.pages = tiffdump_side.tiffdump_ifds(path)
        self.ifds = {offset: (following, entries) for offset, following, entries in self.pages}

    def ifd(self, offset):
        if offset not in self.ifds:
            for o, following, entries in tiffdump_side.tiffdump_ifds(self.path, offset):
                self.ifds.setdefault(o, (following, entries))
        return self.ifds.get(offset)


def compare_entries(label, entries, theirs, tally, problems):
    """--values of one IFD against tiffdump's entries of it, entry by entry in file order; the
    values counted are those compared whole (tiffdump ends a long list with "...")."""
    for entry, values in tiffdump_side.agreeing_entries(label, entries, theirs, problems):
        tally.entries += 1
        if entry["values"] is not None and not entry.get("truncated") and not values.endswith("..."):
            tally.values += entry["count"]


def next_links(listing):
    """Where the listing says each SubIFD's next-IFD offset leads: to a member of the SubIFDs
    array, listed as also reached by that offset, or to the IFD listed as chained after it."""
    links = collections.defaultdict(set)
    for _, d, holder in walk(listing):
        if holder is None:
            continue
        for reach in d.get("alsoReached", []):
            if reach["by"] == "next":
                links[reach["ifd"]].add(d["offset"])
        if d["tag"] == 330 and "chain" in d:
            for before in holder["subIfds"]:
                if before["tag"] == 330 and before["index"] == d["index"] and before.get("chain", 0) == d["chain"] - 1:
                    links[before["offset"]].add(d["offset"])
    return links


def compare_with_tiffdump(name, path, listing, tally, problems):
    try:
        compare_ifds_with_tiffdump(name, TiffdumpReader(path), listing, tally, problems)
    except subprocess.CalledProcessError as error:
        problems.append(f"{name}: tiffdump cannot read the file: {error.stderr.decode('latin-1').strip()[:300]}")


def compare_ifds_with_tiffdump(name, reader, listing, tally, problems):
    """The pages' rows, every listed IFD's entries, and where each SubIFD's next offset leads."""
    tiffdump_side.compare_rows(name, listing, [(offset, entries) for offset, _, entries in reader.pages], problems)
    links = next_links(listing)
    for p, d, holder in walk(listing):
        if "error" in d:
            continue
        ifd = reader.ifd(d["offset"])
        if ifd is None:
            problems.append(f"{where(name, p)}: tiffdump finds no directory at {d['offset']}")
            continue
        tally.directories += 1
        compare_entries(where(name, p), d["entries"], ifd[1], tally, problems)
        if holder is not None and d["tag"] == 330:
            following = {ifd[0]} if ifd[0] else set()
            if links.get(d["offset"], set()) != following:
                problems.append(f"{where(name, p)}: its next IFD is {ifd[0]} by tiffdump, listed as leading to "
                                f"{sorted(links.get(d['offset'], []))}")


# --- tifffile ------------------------------------------------------------------------------

def entry_bytes(entry):
    """An entry's values as the bytes they are: an ASCII value's strings joined by their NULs."""
    if entry["type"] == 2:
        return "\0".join(entry["values"]).encode("latin-1")
    return bytes(entry["values"])


def ascii_text(raw):
    """An ASCII value as tifffile gives it: trailing NULs cut, white space stripped, UTF-8 or
    else CP1252 (tifffile.bytes2str), or the bytes themselves when neither decodes."""
    raw = stripnull(raw, first=False).strip()
    try:
        return bytes2str(raw)
    except UnicodeDecodeError:
        return raw


def flat(value):
    """tifffile's value as a flat list: it gives a scalar for one value, a tuple (of enum members,
    which are ints, for the tags it decodes into enums), a numpy array for long or structured
    values (a colour map as three rows), and a rational's numerators and denominators in turn."""
    if isinstance(value, (bytes, bytearray)):
        return list(value)
    if isinstance(value, numpy.ndarray):
        return value.ravel().tolist()
    if isinstance(value, (tuple, list)):
        return [v for item in value for v in flat(item)]
    return [value]


def number_list(entry):
    """Our values as a flat list of numbers, rationals as numerator and denominator."""
    if entry["type"] in (5, 10):
        return [v for pair in entry["values"] for v in pair]
    return [float(v.replace("Infinity", "inf")) if isinstance(v, str) else v for v in entry["values"]]


def same_numbers(code, ours, theirs):
    """Integers exactly; FLOAT and DOUBLE values as the bytes of their type (a FLOAT written
    with the digits a 4-byte float needs is that float again), NaN equal to NaN."""
    if len(ours) != len(theirs):
        return False
    if code not in (11, 12):
        return ours == [int(v) for v in theirs]
    form = "<f" if code == 11 else "<d"
    return all((a != a and b != b) or struct.pack(form, a) == struct.pack(form, b)
               for a, b in ((float(a), float(b)) for a, b in zip(ours, theirs)))


def same_value(entry, value, order, in_dictionary=False, name=None):
    """Whether our decoded values are tifffile's value of the entry."""
    code = entry["type"]
    if code == 2:
        return ascii_text(entry_bytes(entry)) == value
    if code in (1, 7) or isinstance(value, (bytes, bytearray)):
        raw = entry_bytes(entry) if code in (1, 7) else pack(entry, order)
        if in_dictionary:
            raw = dictionary_text(name, raw, value)
        if isinstance(value, (bytes, bytearray, str)):
            return raw == value
        return list(raw) == flat(value)
    return same_numbers(code, number_list(entry), flat(value))


def pack(entry, order):
    """Numbers as the bytes of their type: tifffile reads some tags (IPTC among them) as bytes
    whatever their type."""
    fmt = {3: "H", 4: "I", 8: "h", 9: "i", 11: "f", 12: "d", 16: "Q", 17: "q", 13: "I", 18: "Q", 6: "b"}
    if entry["type"] in (5, 10):
        return struct.pack(f"{order}{2 * len(entry['values'])}{'I' if entry['type'] == 5 else 'i'}",
                           *number_list(entry))
    return struct.pack(f"{order}{len(entry['values'])}{fmt[entry['type']]}", *entry["values"])


def dictionary_text(name, raw, value):
    """The UNDEFINED values tifffile turns into text in an Exif dictionary: the two version codes,
    and a UserComment of the ASCII or Unicode code."""
    if not isinstance(value, str):
        return raw
    if name in ("ExifVersion", "FlashpixVersion"):
        return bytes2str(raw)
    if name == "UserComment" and raw[:8] == b"ASCII\0\0\0":
        return bytes2str(raw[8:])
    if name == "UserComment" and raw[:8] == b"UNICODE\0":
        return raw[8:].decode("utf-16")
    return raw


def show(entry):
    values = entry.get("values")
    text = json.dumps(values)
    return text if len(text) < 160 else text[:160] + "..."


def show_theirs(value):
    text = repr(value.tolist() if isinstance(value, numpy.ndarray) else value)
    return text if len(text) < 160 else text[:160] + "..."


def imagej_metadata_of(entry, directory, order):
    counts = next((e["values"] for e in directory["entries"] if e["tag"] == 50838), ())
    return imagej_metadata(entry_bytes(entry), tuple(counts), order)


# Tags a tifffile page decodes into what they mean once it has read them all: ImageJ's
# metadata, by the byte counts of its parts, into a dictionary. Our bytes are decoded by the
# same function of tifffile's to compare.
DECODED_BY_PAGE = {50839: imagej_metadata_of}


def plain(value):
    """A decoded value with numpy's arrays and tuples as lists, to compare."""
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    if isinstance(value, numpy.ndarray):
        return value.tolist()
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    return value


def compare_tags(label, directory, page, order, tally, problems):
    """The entries of a listed IFD against tifffile's tags of the same IFD, by their positions."""
    ours = {e["position"]: e for e in directory["entries"]}
    theirs = {t.offset: t for t in page.tags.values()}
    for position in sorted(ours.keys() - theirs.keys()):
        problems.append(f"{label} tag {ours[position]['tag']} at {position}: listed, not among tifffile's tags")
    for position in sorted(theirs.keys() - ours.keys()):
        problems.append(f"{label} tag {theirs[position].code} at {position}: tifffile's tag, not listed")
    dictionaries = {}
    for position in sorted(ours.keys() & theirs.keys()):
        entry, tag = ours[position], theirs[position]
        head = f"{label} tag {entry['tag']}"
        if (entry["tag"], entry["type"], entry["count"]) != (tag.code, int(tag.dtype), tag.count):
            problems.append(f"{head}: tag/type/count {entry['tag']}/{entry['type']}/{entry['count']}, "
                            f"tifffile {tag.code}/{int(tag.dtype)}/{tag.count}")
            continue
        tally.entries += 1
        if entry.get("values") is None or entry.get("truncated"):
            continue
        if tag.code in DICTIONARY_KINDS:
            # tifffile reads the directory the entry points to into a dictionary, and keeps the
            # pointer as the tag's value offset; the directory is compared on its own.
            dictionaries[tag.code] = tag
            if entry["values"][:1] != [tag.valueoffset]:
                problems.append(f"{head}: points to {entry['values']}, tifffile {tag.valueoffset}")
            continue
        try:
            value = tag.value
        except Exception as error:  # tifffile refuses a value we read
            problems.append(f"{head}: values {show(entry)}, tifffile cannot read them ({error})")
            continue
        if tag.code in DECODED_BY_PAGE and not isinstance(value, (bytes, tuple, int)):
            ours = DECODED_BY_PAGE[tag.code](entry, directory, order)
            if plain(ours) != plain(value):
                problems.append(f"{head}: values {show(entry)} decode to {show_theirs(ours)}, tifffile "
                                f"{show_theirs(value)}")
            else:
                tally.values += entry["count"]
            continue
        if not same_value(entry, value, order):
            problems.append(f"{head}: values {show(entry)}, tifffile {show_theirs(value)}")
            continue
        tally.values += entry["count"]
    return dictionaries


def compare_dictionary(label, directory, values, names, order, tally, problems):
    """A listed Exif, GPS or Interoperability directory against tifffile's dictionary of it: its
    tags by the names of tifffile's table for the kind (the number for a tag it does not name;
    the last of a tag given twice), and their values."""
    ours = {names.get(e["tag"], str(e["tag"])): e for e in directory["entries"]}
    for key in sorted(ours.keys() - values.keys()):
        problems.append(f"{label} tag {ours[key]['tag']} ({key}): listed, not in tifffile's dictionary")
    for key in sorted(values.keys() - ours.keys()):
        problems.append(f"{label} {key}: in tifffile's dictionary, not listed")
    for key in sorted(ours.keys() & values.keys()):
        entry, value = ours[key], values[key]
        tally.entries += 1
        if entry.get("values") is None or entry.get("truncated"):
            continue
        if not same_value(entry, value, order, in_dictionary=True, name=key):
            problems.append(f"{label} tag {entry['tag']} ({key}): values {show(entry)}, tifffile {show_theirs(value)}")
            continue
        tally.values += entry["count"]


def listed_children(directory, tag):
    """The directories an entry of this tag points to, in the entry's order (chained ones left out)."""
    return [d for d in directory.get("subIfds", []) if d["tag"] == tag and "chain" not in d]


def listed_one(label, directory, tag, offset, problems):
    """The one directory listed for the entry of this tag, at the offset tifffile reads; or None."""
    children = listed_children(directory, tag)
    if len(children) == 1 and "error" not in children[0] and children[0]["offset"] == offset:
        return children[0]
    problems.append(f"{label}: {DICTIONARY_KINDS[tag]} directory at {offset} by tifffile, listed "
                    f"{[(c['offset'], c.get('error')) for c in children]}")
    return None


def compare_interop(name, path, exif, values, tif, tally, problems):
    """The Interoperability directory an Exif directory points to. tifffile keeps its pointer
    in the Exif dictionary; its own reader of the directory reads it there."""
    pointer = values.get("InteroperabilityTag")
    if pointer is None:
        if listed_children(exif, 40965):
            problems.append(f"{where(name, path)}: an Interop directory listed, none by tifffile")
        return
    interop = listed_one(where(name, path), exif, 40965, pointer, problems)
    if interop is not None:
        tif.filehandle.seek(pointer)
        # The reader's type and count stand for the pointer's; it reads from where the file is.
        values = read_interoperability_ifd(tif.filehandle, tif.byteorder, 4, 1, tif.tiff.offsetsize)
        tally.directories += 1
        compare_dictionary(where(name, directory_path(path, interop)), interop, values, TIFF.IOP_TAGS,
                           tif.byteorder, tally, problems)


def compare_dictionaries(name, path, directory, pointers, tif, tally, problems):
    """The Exif and GPS directories a page points to, against tifffile's dictionaries of them."""
    for code, tag in sorted(pointers.items()):
        child = listed_one(where(name, path), directory, code, tag.valueoffset, problems)
        if child is None:
            continue
        child_path = directory_path(path, child)
        tally.directories += 1
        names = TIFF.EXIF_TAGS if code == 34665 else TIFF.GPS_TAGS if code == 34853 else TIFF.IOP_TAGS
        compare_dictionary(where(name, child_path), child, tag.value, names, tif.byteorder, tally, problems)
        if code == 34665:
            compare_interop(name, child_path, child, tag.value, tif, tally, problems)


def compare_directory(name, path, directory, page, tif, tally, problems):
    """One IFD and those it points to, against tifffile's page (or SubIFD) read at the same offset."""
    tally.directories += 1
    pointers = compare_tags(where(name, path), directory, page, tif.byteorder, tally, problems)
    compare_dictionaries(name, path, directory, pointers, tif, tally, problems)
    listed = listed_children(directory, 330)
    if [d["offset"] for d in listed] != list(page.subifds or ()):
        problems.append(f"{where(name, path)}: SubIFDs at {[d['offset'] for d in listed]}, "
                        f"tifffile {list(page.subifds or ())}")
        return
    for d, subpage in zip(listed, page.pages or ()):
        if "error" in d:
            problems.append(f"{where(name, path)}: SubIFD at {d['offset']} listed as '{d['error']}', tifffile reads it")
        else:
            compare_directory(name, directory_path(path, d), d, subpage, tif, tally, problems)


def compare_with_tifffile(name, path, listing, tally, problems):
    """The pages tifffile reads, each with its tags and the directories it points to."""
    try:
        with tifffile.TiffFile(path) as tif:
            pages = list(tif.pages)
            offsets = [page.offset for page in pages]
            if offsets != listing["pageOffsets"]:
                problems.append(f"{name}: pages at {listing['pageOffsets']}, tifffile {offsets}")
                return
            for page, ours in zip(pages, listing["pages"]):
                compare_directory(name, f"page {ours['page']}", ours, page, tif, tally, problems)
    except tifffile.TiffFileError as error:
        problems.append(f"{name}: tifffile cannot read the file: {error}")


# --- Planted differences -------------------------------------------------------------------
# Each comparison must find a difference planted in a copy of a listing: a row names what is
# changed, in which file, and the comparisons that must find it (once: the listing's own check).

def directory_of(listing, kind, tag=None):
    """The first listed directory of the kind (with an entry of the tag)."""
    return next(d for _, d, _ in walk(listing) if d["kind"] == kind and "error" not in d
                and (tag is None or any(e["tag"] == tag for e in d["entries"])))


def entry_of(listing, kind, tag):
    return next(e for e in directory_of(listing, kind, tag)["entries"] if e["tag"] == tag)


def change(entry, **values):
    entry.update(values)


def next_float(value):
    return struct.unpack("<f", struct.pack("<I", struct.unpack("<I", struct.pack("<f", value))[0] + 1))[0]


def leave_out_page(listing):
    del listing["pages"][1], listing["pageOffsets"][1]
    listing["pageCount"] -= 1


def sub_ifds(listing):
    return listing["pages"][0]["subIfds"]


def as_loop(d):
    return {key: d[key] for key in ("tag", "index", "offset", "kind")} | {"error": "loop"}


PLANTED = [
    ("a SHORT one more", "magick-rgb-8-none.tif",
     lambda l: change(entry_of(l, "Page", 262), values=[entry_of(l, "Page", 262)["values"][0] + 1]),
     {"tiffdump", "tifffile"}),
    ("an entry of another type", "magick-rgb-8-none.tif", lambda l: change(entry_of(l, "Page", 258), type=4),
     {"tiffdump", "tifffile"}),
    ("an entry at another position", "magick-rgb-8-none.tif",
     lambda l: change(entry_of(l, "Page", 277), position=entry_of(l, "Page", 277)["position"] + 2), {"tifffile"}),
    ("an ASCII text changed", "tifffile-tags.tif", lambda l: change(entry_of(l, "Page", 315), values=["A. N. Artisx"]),
     {"tiffdump", "tifffile"}),
    ("a DOUBLE a little off", "tifffile-tags.tif",
     lambda l: change(entry_of(l, "Page", 65000), values=[1.5 * (1 + 1e-12), -2.25, 1e300]), {"tifffile"}),
    ("a FLOAT one bit off", "tifffile-tags.tif",
     lambda l: change(entry_of(l, "Page", 65005), values=[next_float(0.1), -3.5]), {"tifffile"}),
    ("an SRATIONAL's denominator", "tifffile-tags.tif",
     lambda l: change(entry_of(l, "Page", 65001), values=[[-1, 4], [7, -9]]), {"tiffdump", "tifffile"}),
    ("a page left out", "magick-pages-lsb.tif", leave_out_page, {"tiffdump", "tifffile"}),
    ("a SubIFD left out", "tifffile-pyramid.tif", lambda l: sub_ifds(l).pop(1), {"tiffdump", "tifffile"}),
    ("a SubIFD listed twice", "tifffile-pyramid.tif", lambda l: sub_ifds(l).append(dict(sub_ifds(l)[0])), {"once"}),
    ("a SubIFD listed as a loop", "tifffile-pyramid.tif",
     lambda l: sub_ifds(l).__setitem__(2, as_loop(sub_ifds(l)[2])), {"once", "tiffdump", "tifffile"}),
    ("a next offset's reach untold", "tifffile-pyramid.tif", lambda l: sub_ifds(l)[1].pop("alsoReached"),
     {"tiffdump"}),
    ("an Exif rational", "exiftool-all.tif", lambda l: change(entry_of(l, "Exif", 33434), values=[[1, 251]]),
     {"tiffdump", "tifffile"}),
    ("a GPS entry left out", "exiftool-all.tif", lambda l: directory_of(l, "GPS")["entries"].pop(),
     {"tiffdump", "tifffile"}),
    ("an Interop text", "exiftool-all.tif", lambda l: change(entry_of(l, "Interop", 1), values=["R99"]),
     {"tiffdump", "tifffile"}),
    ("an Exif directory at another offset", "exiftool-all.tif",
     lambda l: change(directory_of(l, "Exif"), offset=directory_of(l, "Exif")["offset"] + 2),
     {"tiffdump", "tifffile"}),
]


def compare_all(name, path, listing, readers):
    """The comparisons of one listing: the problems each finds."""
    found = {"once": []}
    check_listed_once(name, listing, found["once"])
    for reader in readers:
        found[reader] = []
        COMPARISONS[reader](name, path, listing, Tally(), found[reader])
    return found


def check_planted(listings, readers, problems, notes):
    """Plants each difference in a copy of its file's listing; returns how many were found."""
    found = 0
    for what, name, plant, finders in PLANTED:
        if name not in listings:
            notes.append(f"{name} not made, so '{what}' not planted")
            continue
        if not finders & (set(readers) | {"once"}):
            notes.append(f"no reader here finds '{what}', so it is not planted")
            continue
        path, listing = listings[name]
        copy = json.loads(json.dumps(listing))
        plant(copy)
        results = compare_all(name, path, copy, readers)
        missed = sorted(f for f in finders if f in results and not results[f])
        if missed:
            problems.append(f"{what}, planted in {name}, not found by {', '.join(missed)}")
        else:
            found += 1
    return found


# --- The run -------------------------------------------------------------------------------

def brellix_listings(dump, files, problems):
    """brellix-dump's listings of all files, in one run."""
    out = subprocess.run([dump, "--all", "--json", "--values", "--subifds", *files], capture_output=True)
    if out.returncode != 0:
        problems.append(f"brellix-dump exited {out.returncode}: {out.stderr.decode('utf-8', 'replace')[:500]}")
    listings = json.loads(out.stdout.decode("utf-8"))
    return listings if isinstance(listings, list) else [listings]


COMPARISONS = {"tiffdump": compare_with_tiffdump, "tifffile": compare_with_tifffile}


def available_readers(notes):
    readers = []
    if shutil.which("tiffdump") is None:
        notes.append("no tiffdump: the comparison with tiffdump is skipped")
    else:
        readers.append("tiffdump")
    if tifffile is None:
        notes.append("no tifffile in this Python: the comparison with tifffile is skipped")
    else:
        readers.append("tifffile")
    return readers


def make(tmp, problems, notes):
    """The writers' files; a writer that fails is a problem, but for a codec a build may lack."""
    made = writers.broad_files(tmp)
    notes += made.notes
    for outputs, reason in made.failed:
        if any(codec in outputs for codec in writers.OPTIONAL_CODECS):
            notes.append(f"{outputs} not written (its codec may not be built in): {reason}")
        else:
            problems.append(f"{outputs} not written: {reason}")
    return made


def compare_files(dump, files, readers, tallies, problems):
    """Lists the files and compares each listing; returns the listings by file name."""
    listed = {}
    for path, listing in zip(files, brellix_listings(dump, files, problems)):
        name = os.path.basename(path)
        if "error" in listing:
            problems.append(f"{name}: not listed: {listing['error']}")
            continue
        listed[name] = (path, listing)
        if not all(page.get("complete") for page in listing["pages"]):
            problems.append(f"{name}: a page is cut short")
        check_listed_once(name, listing, problems)
        for reader in readers:
            COMPARISONS[reader](name, path, listing, tallies[reader], problems)
    return listed


def main():
    dump = sys.argv[1]
    problems, notes = [], []
    readers = available_readers(notes)
    tallies = {reader: Tally() for reader in readers}
    with tempfile.TemporaryDirectory() as tmp:
        made = make(tmp, problems, notes)
        files = made.all_files()
        if files and readers:
            listed = compare_files(dump, files, readers, tallies, problems)
            differences = len(problems)
            planted = check_planted(listed, readers, problems, notes)
    for note in notes:
        print("note:", note)
    if not files or not readers:
        print("skipped: no file was written, or no reader is there to compare with")
        return 77
    for problem in problems:
        print("FAIL", problem)
    print("files by writer: " + ", ".join(f"{writer} {len(made.files[writer])}" for writer in writers.WRITERS))
    print(f"{len(files)} files compared; " + "; ".join(
        f"{reader}: {t.directories} directories, {t.entries} entries, {t.values} values"
        for reader, t in tallies.items())
          + f"; {differences} differences")
    print(f"{planted} of {len(PLANTED)} differences planted in copies of the listings found")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
