"""The module gives exactly the facts of brellix-dump's JSON: every page,
directory, entry, finding and byte range of the files of other writers (and
of damaged copies of them), key by key."""
import math
import os

import brellix

POLICY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "policy-example.toml")

ENTRY_KEYS = ("number", "position", "tag", "name", "type", "typeName", "count", "valuePosition")
FINDING_KEYS = ("code", "severity", "message", "rule", "pos", "position", "ifd", "tag", "hint", "profile")


def plain(values):
    """Values as the JSON writes them: lists, [numerator, denominator] pairs, and the strings
    "NaN", "Infinity" and "-Infinity" for the reals a JSON number cannot hold."""
    if values is None:
        return None
    if hasattr(values, "tolist"):
        values = values.tolist()
    out = []
    for v in values:
        if isinstance(v, (tuple, list)):
            out.append(list(v))
        elif isinstance(v, float) and not math.isfinite(v):
            out.append("NaN" if math.isnan(v) else ("Infinity" if v > 0 else "-Infinity"))
        else:
            out.append(v)
    return out


def same_values(ours, theirs):
    """Equal values, each zero real of the same sign (the JSON keeps -0.0)."""
    if ours != theirs:
        return False
    return ours is None or all(math.copysign(1, a) == math.copysign(1, b)
                               for a, b in zip(ours, theirs) if isinstance(a, float) and a == 0)


class Comparison:
    def __init__(self):
        self.problems = []
        self.counts = {"files": 0, "directories": 0, "entries": 0, "findings": 0, "ranges": 0}

    def expect(self, where, ours, theirs):
        if ours != theirs:
            self.problems.append(f"{where}: module {ours!r}, brellix-dump {theirs!r}")

    def entries(self, where, directory, listed):
        ours = directory.entries
        self.expect(f"{where} entry count", len(ours), len(listed))
        for e, j in zip(ours, listed):
            at = f"{where} entry {j['number']}"
            self.expect(at, [getattr(e, k) for k in ENTRY_KEYS], [j[k] for k in ENTRY_KEYS])
            if not same_values(plain(e.values), j["values"]):
                self.problems.append(f"{at} values: module {plain(e.values)!r}, brellix-dump {j['values']!r}")
            self.expect(f"{at} error", e.error, j.get("error"))
            self.expect(f"{at} truncated", e.truncated, j.get("truncated", False))
            self.expect(f"{at} text", e.text, j.get("text"))
            self.counts["entries"] += 1

    def directory(self, where, d, j):
        self.counts["directories"] += 1
        self.expect(f"{where} offset, kind, complete", (d.offset, d.kind, d.complete), (j["offset"], j["kind"], j["complete"]))
        if j["kind"] == "Page":
            self.expect(f"{where} page", (d.page, d.tag, d.index, d.chain), (j["page"], None, None, None))
        else:
            self.expect(f"{where} step", (d.tag, d.index, d.chain), (j["tag"], j["index"], j.get("chain", 0)))
            self.expect(f"{where} alsoReached", [{"ifd": r.ifd, "position": r.position, "by": r.by} for r in d.alsoReached],
                        j.get("alsoReached", []))
        for key in ("latitude", "longitude", "altitude"):
            self.expect(f"{where} {key}", getattr(d, key), j.get(key))
        self.entries(where, d, j["entries"])
        subs = d.subIfds
        self.expect(f"{where} subIfds", len(subs), len(j.get("subIfds", [])))
        for sub, js in zip(subs, j.get("subIfds", [])):
            at = f"{where} > tag {js['tag']} at {js['offset']}"
            if "error" in js:
                self.expect(at, isinstance(sub, brellix.DirectoryPointer), True)
                self.expect(at, (sub.tag, sub.index, sub.offset, sub.kind, sub.error, sub.listedOnPage),
                            (js["tag"], js["index"], js["offset"], js["kind"], js["error"], js.get("listedOnPage")))
            else:
                self.expect(at, isinstance(sub, brellix.Directory), True)
                if isinstance(sub, brellix.Directory):
                    self.directory(at, sub, js)

    def listing(self, path, f, j):
        self.counts["files"] += 1
        self.expect(f"{path}", (f.file, f.format, f.byteOrder, f.pageCount, list(f.pageOffsets), f.chainEnd),
                    (j["file"], j["format"], j["byteOrder"], j["pageCount"], j["pageOffsets"], j["chainEnd"]))
        self.expect(f"{path} pages", len(f.pages), len(j["pages"]))
        walked = []

        def walk(d):
            walked.append(d["offset"])
            for s in d.get("subIfds", []):
                if "error" not in s:
                    walk(s)

        for page, jp in zip(f.pages, j["pages"]):
            walk(jp)
            self.directory(f"{path} page {jp['page']}", page, jp)
        self.expect(f"{path} directories, in the listing's order", [d.offset for d in f.directories], walked)


def test_every_page_directory_and_entry_as_the_json_has_it(other_files, brellix_dump):
    c = Comparison()
    for path in other_files:
        j = brellix_dump.listing(path)
        if "error" in j:
            continue
        c.listing(path, brellix.open(path), j)
    for problem in c.problems[:40]:
        print("FAIL", problem)
    print(f"{c.counts['files']} files, {c.counts['directories']} directories, {c.counts['entries']} entries compared")
    assert not c.problems
    assert c.counts["entries"] > 2000 and c.counts["directories"] > 100


def finding_dicts(result):
    return [{k: getattr(f, k) for k in FINDING_KEYS} for f in result]


def test_every_finding_as_the_json_has_it(other_files, brellix_dump):
    problems, compared, kinds = [], 0, set()
    for path in other_files:
        for data in (False, True):
            theirs = [{k: f[k] for k in FINDING_KEYS} for f in brellix_dump.findings(path, *(["--data"] if data else []))]
            ours = finding_dicts(brellix.check(path, data=data))
            if ours != theirs:
                problems.append(f"{path} (data {data}): module {ours[:3]}, brellix-dump {theirs[:3]}")
            compared += len(theirs)
            kinds.update(f["code"] for f in theirs)
    # The same from an opened file and from its bytes.
    for path in other_files[::5]:
        theirs = finding_dicts(brellix.check(path))
        try:
            opened = finding_dicts(brellix.open(path).check())
        except brellix.Error:
            opened = theirs  # not TIFF enough to open: check() alone reads it
        if opened != theirs or finding_dicts(brellix.check(open(path, "rb").read())) != theirs:
            problems.append(f"{path}: the findings of an opened File or of bytes differ")
    for problem in problems[:20]:
        print("FAIL", problem)
    print(f"{compared} findings of {len(kinds)} codes compared")
    assert not problems
    assert compared > 100 and len(kinds) >= 8


def test_under_profiles_and_a_policy_every_finding_as_the_json_has_it(other_files, brellix_dump):
    problems, compared, codes = [], 0, set()
    for path in other_files:
        for args, keywords in ((["--profile", "baseline", "--profile", "geotiff"], {"profile": ["baseline", "geotiff"]}),
                               (["--policy", POLICY], {"policy": POLICY})):
            theirs = [{k: f[k] for k in FINDING_KEYS} for f in brellix_dump.findings(path, *args)]
            ours = finding_dicts(brellix.check(path, **keywords))
            if ours != theirs:
                problems.append(f"{path} {args}: module {ours[:2]}, brellix-dump {theirs[:2]}")
            compared += len(theirs)
            codes.update(f["code"] for f in theirs)
    for problem in problems[:20]:
        print("FAIL", problem)
    print(f"{compared} findings under profiles and the example policy compared")
    assert not problems
    assert "policy" in codes and compared > 500


def test_every_byte_range_as_the_json_has_it(other_files, brellix_dump):
    problems, compared = [], 0
    for path in other_files:
        j = brellix_dump.map(path)
        if "error" in j:
            continue
        m = brellix.map(path)
        ours = [{"start": r.start, "end": r.end, "kind": r.kind, "ifd": r.ifd, "tag": r.tag, "claims": r.claims,
                 "first": r.first, "blocks": r.blocks} for r in m]
        theirs = [{"start": r["start"], "end": r["end"], "kind": r["kind"], "ifd": r["ifd"], "tag": r["tag"],
                   "claims": r.get("claims"), "first": r.get("first"), "blocks": r.get("blocks")} for r in j["ranges"]]
        if (m.file, m.size, m.complete, ours) != (j["file"], j["size"], j["complete"], theirs):
            problems.append(f"{path}: map differs")
        compared += len(theirs)
    for problem in problems[:20]:
        print("FAIL", problem)
    print(f"{compared} ranges compared")
    assert not problems
    assert compared > 1000
