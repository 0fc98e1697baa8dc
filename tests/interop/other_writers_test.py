#!/usr/bin/env python3
"""Lists TIFF files written by other programs and compares the listing with tiffdump's.

usage: other_writers_test.py BRELLIX_DUMP

Files are made at test time with ImageMagick, libtiff's tools (BigTIFF too),
GDAL (BigTIFF too), ExifTool (Exif and GPS directories) and tifffile (SubIFDs).
For every file the page offsets and count, each page's entry count, and every
entry's tag, type, count, ASCII text and single SHORT or LONG value must agree
with tiffdump; so must every decoded value of --values, and the entries and
values of every directory --subifds lists (read by tiffdump -o at the
directory's offset). Byte-swapped twins must list the same values.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import writers  # noqa: E402

TYPE_CODES = {"Byte": 1, "Ascii": 2, "Short": 3, "Long": 4, "Rational": 5, "SByte": 6, "Undefined": 7,
              "SShort": 8, "SLong": 9, "SRational": 10, "Float": 11, "Double": 12, "Long8": 16, "SLong8": 17,
              "Ifd8": 18}
ENTRY = re.compile(r"^(\S+)(?: \S+)* \((\d+|0x[0-9a-f]+)\) (\S+) \((\d+)\) (\d+)<(.*)>$", re.S)
DIRECTORY = re.compile(r"^Directory (\d+): offset (\d+) \(0x[0-9a-f]+\) next (\d+) ")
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


def tiffdump_ifds(path, offset=None):
    """The IFDs of tiffdump's listing: (offset, next offset, [(tag, type, count, values text)]),
    the pages' chain; with an offset, the IFD there and those its next offsets lead to."""
    text = run("tiffdump", "-m", "1000000", *(["-o", str(offset)] if offset is not None else []),
               path).stdout.decode("latin-1")
    ifds = []
    for line in text.split("\n"):
        d = DIRECTORY.match(line)
        if d:
            ifds.append((int(d.group(2)), int(d.group(3)), []))
            continue
        m = ENTRY.match(line)
        if m and ifds:
            name, paren, _, code, count, values = m.groups()
            tag = int(paren) if not paren.startswith("0x") else int(name)
            ifds[-1][2].append((tag, int(code), int(count), values))
    return ifds


def tiffdump(path, offset=None):
    """Pages of tiffdump's listing: (offset, [(tag, type, count, values text)]); with an
    offset, the directory there (and those its next offsets lead to)."""
    return [(ifd, entries) for ifd, _, entries in tiffdump_ifds(path, offset)]


def brellix(dump, path, *options):
    return json.loads(run(dump, "--all", "--json", *options, path).stdout.decode("utf-8"))


def close(a, b):
    return a == b or abs(a - b) <= 1e-5 * max(abs(a), abs(b)) or abs(a - b) < 1e-12


def values_agree(entry, code, values):
    """Whether --values decoded what tiffdump prints for the entry."""
    ours = entry["values"]
    if ours is None or entry.get("truncated") or values.endswith("..."):
        return ours is not None or values.endswith("...")
    if code == 2:
        text = unescape(values)
        if text.endswith(b"\0"):
            text = text[:-1]
        return b"\0".join(v.encode("latin-1") for v in ours) == text
    if code in (5, 10):
        # tiffdump writes a rational of denominator 0 as "Nan (N/0)".
        items = re.sub(r"Nan \(-?\d+/0\)", "nan", values).split()
        return len(items) == len(ours) and all(close(n / d if d else 0.0, float(t)) or (d == 0 and t in ("0", "nan", "-nan"))
                                                for (n, d), t in zip(ours, items))
    items = values.split()
    if code in (11, 12):
        return len(items) == len(ours) and all(v is None or close(v, float(t)) for v, t in zip(ours, items))
    if code in (1, 7, 13, 18):  # tiffdump prints these in hexadecimal, and 0 as 00
        return [int(t, 16) for t in items] == ours
    return [int(t) for t in items] == ours


def compare_entries(where, entries, theirs, problems):
    """Every entry of --values against tiffdump's entries of the same IFD; returns how many agree."""
    return len(agreeing_entries(where, entries, theirs, problems))


def agreeing_entries(where, entries, theirs, problems):
    """The entries of --values that agree with tiffdump's entries of the same IFD, in file order;
    each one that does not is a problem."""
    if len(entries) != len(theirs):
        problems.append(f"{where}: {len(entries)} entries with values, tiffdump {len(theirs)}")
        return []
    agreeing = []
    for entry, (tag, code, count, values) in zip(entries, theirs):
        if (entry["tag"], entry["type"], entry["count"]) != (tag, code, count):
            problems.append(f"{where} entry {entry['number']}: {entry['tag']}/{entry['type']}/{entry['count']}, "
                            f"tiffdump {tag}/{code}/{count}")
        elif not values_agree(entry, code, values):
            problems.append(f"{where} tag {tag}: values {entry['values']}, tiffdump {values[:200]}")
        else:
            agreeing.append((entry, values))
    return agreeing


def compare_values(dump, path, problems):
    """--values and --subifds against tiffdump; returns the values and directories matched."""
    ours = brellix(dump, path, "--values", "--subifds")
    name = os.path.basename(path)
    values = directories = 0
    pending = [(f"{name} page {page['page']}", page, offset) for page, offset in zip(ours["pages"], ours["pageOffsets"])]
    while pending:
        where, listing, offset = pending.pop()
        theirs = tiffdump(path, offset)
        if not theirs or theirs[0][0] != offset:
            problems.append(f"{where}: tiffdump finds no directory at {offset}")
            continue
        values += compare_entries(where, listing["entries"], theirs[0][1], problems)
        for d in listing.get("subIfds", []):
            if "error" in d:
                continue
            directories += 1
            pending.append((f"{where}, directory of tag {d['tag']} at {d['offset']}", d, d["offset"]))
    return values, directories


def cell_bytes(cell):
    return cell.encode("latin-1")


def u32(text):
    return int(text) & 0xFFFFFFFF


def compare(dump, path, problems):
    """Compares one file; returns the number of entries matched."""
    return compare_rows(os.path.basename(path), brellix(dump, path), tiffdump(path), problems)


def compare_rows(name, ours, theirs, problems):
    """The listing's pages and rows against tiffdump's pages; returns the number of entries matched."""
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
            # Codes without a TIFF 6.0 name (IFD among them) are listed as "Unknown".
            named = TYPE_CODES.get(row[5], 0) == code or (row[5] == "Unknown" and code not in TYPE_CODES.values())
            if int(row[2]) != tag or not named or u32(row[6]) != count:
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


def compare_map(dump, path, problems):
    """--map --json against the listing (whose values tiffdump has confirmed): sorted ranges
    that cover the file exactly, unused bytes that overlap nothing, an ifd range for every
    directory, a value range for every value outside its entry (the entry's own, or a range of
    those bytes that several entries claim), and a strip or tile range holding every block (a
    run of blocks end to end, or the same bytes claimed again, is one range). Returns the
    number of ranges checked."""
    name = os.path.basename(path)
    mapped = json.loads(run(dump, "--map", "--json", path).stdout.decode("utf-8"))
    ranges, size = mapped["ranges"], mapped["size"]
    if size != os.path.getsize(path):
        problems.append(f"{name}: map size {size}, file size {os.path.getsize(path)}")
    if [r["start"] for r in ranges] != sorted(r["start"] for r in ranges):
        problems.append(f"{name}: map ranges are not sorted")
    covered = bytearray(size)
    for r in ranges:
        if not 0 <= r["start"] < r["end"] <= size:
            problems.append(f"{name}: range {r} does not lie in the file")
            continue
        if r["kind"] == "unused" and any(covered[r["start"]:r["end"]]):
            problems.append(f"{name}: unused range {r} overlaps a claimed one")
        covered[r["start"]:r["end"]] = b"\x01" * (r["end"] - r["start"])
    claimed = [r for r in ranges if r["kind"] != "unused"]
    for u in (r for r in ranges if r["kind"] == "unused"):
        if any(c["start"] < u["end"] and u["start"] < c["end"] for c in claimed):
            problems.append(f"{name}: unused range {u} overlaps a claimed one")
    if not all(covered):
        problems.append(f"{name}: the map leaves bytes out")
    have = {(r["kind"], r["start"], r["ifd"], r["tag"]) for r in ranges}
    shared = {(r["kind"], r["start"]) for r in ranges if r.get("claims", 1) > 1}

    def holds_block(kind, index, start, end):
        return any(r["kind"] == kind and r["start"] <= start and end <= r["end"] and
                   r["first"] <= index < r["first"] + r["blocks"] for r in ranges if r["kind"] == kind)

    ours = brellix(dump, path, "--values", "--subifds")
    pending = [(page, offset) for page, offset in zip(ours["pages"], ours["pageOffsets"])]
    inside = 12 if ours["format"] == "BigTIFF" else 8
    while pending:
        listing, offset = pending.pop()
        if ("ifd", offset, offset, None) not in have:
            problems.append(f"{name}: no ifd range at {offset}")
        by_tag = {}
        for e in listing["entries"]:
            by_tag[e["tag"]] = e
            if e["valuePosition"] != e["position"] + inside and e["valuePosition"] < size and e["values"]:
                if ("value", e["valuePosition"], offset, e["tag"]) not in have and \
                        ("value", e["valuePosition"]) not in shared:
                    problems.append(f"{name}: no value range for tag {e['tag']} of the IFD at {offset}")
        for kind, offsets, counts in (("strip", 273, 279), ("tile", 324, 325)):
            if offsets in by_tag and counts in by_tag:
                blocks = zip(by_tag[offsets]["values"] or [], by_tag[counts]["values"] or [])
                for index, (start, count) in enumerate(blocks):
                    if count and start < size and not holds_block(kind, index, start, min(start + count, size)):
                        problems.append(f"{name}: no {kind} range holds {kind} {index} at {start}")
        pending += [(d, d["offset"]) for d in listing.get("subIfds", []) if "error" not in d]
    return len(ranges)


def make_files(tmp):
    """Writes the files of other programs; returns their paths and the twin pairs."""
    return writers.interop_files(tmp)


def main():
    dump = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        files, twins = make_files(tmp)
        matched = sum(compare(dump, f, problems) for f in files)
        values = directories = 0
        for f in files:
            v, d = compare_values(dump, f, problems)
            values += v
            directories += d
        ranges = sum(compare_map(dump, f, problems) for f in files)
        big = [f for f in files if brellix(dump, f)["format"] == "BigTIFF"]
        if len(big) != 5:
            problems.append(f"{len(big)} BigTIFF files listed as BigTIFF, 5 made")
        for little, big in twins:
            a, b = brellix(dump, little), brellix(dump, big)
            if a["byteOrder"] == b["byteOrder"] or values_of(a) != values_of(b):
                problems.append(f"twins {os.path.basename(little)} and {os.path.basename(big)} list differently")
    for problem in problems:
        print("FAIL", problem)
    print(f"{len(files)} files from other writers, {matched} entries matched against tiffdump, "
          f"{values} entries' values and {directories} directories matched, {ranges} map ranges checked, "
          f"{len(twins)} byte-order twins compared")
    print(f"{1 if not problems else 0} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
