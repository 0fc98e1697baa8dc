#!/usr/bin/env python3
"""Validates brellix-dump --json against the published schema.

usage: json_schema_test.py SCHEMA BRELLIX_DUMP MAKE_SAMPLE_TIFF

The sample file's real output (both byte orders, decimal and hexadecimal, every
page, and --values/--subifds once the lister has them) must validate. A table of
hand-made documents checks that the schema takes every documented form and
refuses what the output must never hold, so that a schema that accepts
anything fails here.
"""
import copy
import json
import os
import struct
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    sys.exit("json_schema_test: Python's jsonschema is missing (Debian package python3-jsonschema)")

schema_path, dump, make_sample = sys.argv[1:4]
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

passed = 0
failed = 0


def check(what, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok   {what}")
    else:
        failed += 1
        print(f"FAIL {what}{': ' + detail if detail else ''}")


def problems(document):
    return [f"{'/'.join(str(p) for p in e.absolute_path)}: {e.message}" for e in validator.iter_errors(document)]


def dump_json(*args):
    run = subprocess.run([dump, *args], capture_output=True)
    if run.returncode != 0:
        raise RuntimeError(f"brellix-dump {' '.join(args)} exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    return json.loads(run.stdout.decode("utf-8"))


# The real output of the sample.
tmp = tempfile.mkdtemp()
little = os.path.join(tmp, "sample.tif")
big = os.path.join(tmp, "sample-be.tif")
large = os.path.join(tmp, "large.tif")
subprocess.run([make_sample, little], check=True)
subprocess.run([make_sample, big, "--big-endian"], check=True)
subprocess.run([make_sample, large, "--entries", "300"], check=True)

help_text = subprocess.run([dump, "--help"], capture_output=True, text=True).stdout
new_options = [o for o in ("--values", "--subifds") if o in help_text]
directories = os.path.join(tmp, "directories.tif")
subprocess.run([make_sample, directories, "--directories"], check=True)
runs = [["--all", "--json", little], ["--all", "--json", "--hex", big], ["--page", "2", "--json", little],
        ["--json", large], ["--json", "--values", "--subifds", directories]]
if new_options:
    runs += [["--all", "--json", *new_options, little], ["--all", "--json", "--hex", *new_options, big]]
else:
    print("note: this brellix-dump has no --values or --subifds; their forms are checked on the documents below")

sample = None
for args in runs:
    document = dump_json(*args)
    found = problems(document)
    check(f"brellix-dump {' '.join(os.path.basename(a) for a in args)} matches the schema", not found, "; ".join(found[:5]))
    if sample is None:
        sample = document
check("the sample lists every page", len(sample["pages"]) == sample["pageCount"] == len(sample["pageOffsets"]) >= 2)
if "--values" in new_options:
    document = dump_json("--all", "--json", "--values", little)
    check("--values gives every page its entries", all("entries" in p for p in document["pages"]))


# Documents in the forms the schema describes, built on the sample's own output.
def entry(**fields):
    e = {"number": 1, "position": 10, "tag": 256, "name": "ImageWidth", "type": 3, "typeName": "SHORT", "count": 1,
         "valuePosition": 18, "values": [96]}
    e.update(fields)
    return {k: v for k, v in e.items() if v is not ...}


def directory(**fields):
    d = {"tag": 330, "index": 0, "offset": 18440, "kind": "SubIFD", "complete": True, "rows": sample["pages"][0]["rows"]}
    d.update(fields)
    return {k: v for k, v in d.items() if v is not ...}


def with_page(**fields):
    def change(doc):
        doc["pages"][0].update(fields)
    return change


def with_doc(**fields):
    def change(doc):
        doc.update(fields)
    return change


def removing(*path):
    def change(doc):
        target = doc
        for key in path[:-1]:
            target = target[key]
        del target[path[-1]]
    return change


accepted = [
    ("format and chainEnd of a classic file", with_doc(format="TIFF", chainEnd="end")),
    ("a BigTIFF whose chain loops", with_doc(format="BigTIFF", chainEnd="loop")),
    ("a page cut short", with_page(complete=False)),
    ("a file with no pages", with_doc(pageCount=0, pageOffsets=[], pages=[], chainEnd="outside")),
    ("entries of every value form", with_page(complete=True, entries=[
        entry(),
        entry(type=1, count=3, values=[8, 8, 8]),
        entry(type=7, count=2, values=[0, 255]),
        entry(type=6, values=[-5]),
        entry(type=9, values=[-2147483648]),
        entry(type=17, values=[-9007199254740993]),
        entry(type=16, values=[18446744073709551615]),
        entry(type=2, count=12, values=["Brellix", "two"]),
        entry(type=5, values=[[4294967295, 59644865]]),
        entry(type=10, values=[[-1, 3]]),
        entry(type=11, count=5, values=[1.5, "NaN", -0.25, "Infinity", "-Infinity"]),
        entry(type=12, values=[-0.0]),
        entry(type=12, values=[1e300]),
        entry(type=13, values=[8]),
        entry(type=18, values=[4294967306]),
        entry(count=40000, values=[1] * 4, truncated=True),
        entry(type=4, count=100, valuePosition=1 << 40, values=None, error="outside the file"),
        entry(type=99, typeName=None, values=None, error="unknown type"),
        entry(tag=60000, name=None),
        entry(tag=33434, name="ExposureTime", type=5, typeName="RATIONAL", values=[[1, 250]], text="1/250 = 0.004"),
    ])),
    ("directories: listed, nested and refused", with_page(subIfds=[
        directory(entries=[entry()], subIfds=[directory(tag=34665, kind="Exif", index=0, offset=600, complete=False)]),
        directory(offset=900, chain=1),
        directory(index=1, offset=4294967296, complete=..., error="outside the file", rows=...),
        directory(tag=34853, kind="GPS", error="loop", complete=..., rows=...),
        directory(tag=40965, kind="Interop", error="limit", complete=..., rows=...),
        directory(tag=700, kind="IFD", offset=4000),
    ])),
    ("the exact bytes of a name that is not UTF-8", with_doc(file="caf\u00e9.tif", fileBytes="Y2Fm6S50aWY=")),
    ("a GPS directory's position, and one it does not give", with_page(subIfds=[
        directory(tag=34853, kind="GPS", latitude=48.858222, longitude=-2.2945, altitude=-35),
        directory(tag=34853, kind="GPS", index=1, latitude=None, longitude=None, altitude=None),
        directory(tag=34853, kind="GPS", error="loop", complete=..., rows=...),
    ])),
]

# The forms of a run over several files: error objects, and arrays of both.
failure = {"schemaVersion": 3, "file": "notes.txt", "error": {"code": "not-tiff", "message": "not a TIFF file: bytes 0-1 are 'he', not 'II' or 'MM'"}}
for what, document, ok in [
    ("a file that gives no listing", failure, True),
    ("an array of files in the run's order", [sample, failure, sample], True),
    ("an empty run", [], True),
    ("an error code the lister never gives", dict(failure, error={"code": "broken", "message": "x"}), False),
    ("an error without its message", dict(failure, error={"code": "folder"}), False),
    ("an error object with pages", dict(failure, pages=[]), False),
    ("an older schema version", dict(sample, schemaVersion=2), False),
    ("a TIFF file cut short", dict(failure, error={"code": "cut-short", "message": "a TIFF file cut short: x"}), True),
    ("a path that names nothing", dict(failure, error={"code": "not-found", "message": "No such file or directory"}), True),
    ("a file that shrank while it was checked", dict(failure, error={"code": "changed", "message": "the file shrank"}), True),
]:
    found = problems(document)
    check(f"{'takes' if ok else 'refuses'} {what}", not found if ok else bool(found), "; ".join(found[:5]))

refused = [
    ("a key the output never has", with_doc(pagecount=3)),
    ("no pages list", removing("pages")),
    ("a negative page offset", with_doc(pageOffsets=[-8])),
    ("a page count that is not an integer", with_doc(pageCount=2.5)),
    ("an unknown format", with_doc(format="TIF")),
    ("an unknown chain end", with_doc(chainEnd="stopped")),
    ("no format", removing("format")),
    ("no chain end", removing("chainEnd")),
    ("a page that does not say whether it is whole", removing("pages", 0, "complete")),
    ("two status texts", with_page(status=["a", "b"])),
    ("a status text that is a number", with_page(status=["a", "b", 3])),
    ("a button without its image", with_page(previous={"enabled": False})),
    ("a button with a text for enabled", with_page(next={"enabled": "yes", "image": 12})),
    ("an empty row", with_page(rows=[[]])),
    ("a row of nine cells", with_page(rows=[["x"] * 9])),
    ("a cell that is a number", with_page(rows=[["1", 18442]])),
    ("page 0", with_page(page=0)),
    ("complete as a text", with_page(complete="true")),
    ("a key a page never has", with_page(entry=[])),
    ("unreadable values without the reason", with_page(entries=[entry(values=None)])),
    ("a reason beside values", with_page(entries=[entry(error="outside the file")])),
    ("an entry without its value position", with_page(entries=[entry(valuePosition=...)])),
    ("a negative position", with_page(entries=[entry(position=-1)])),
    ("a tag above 65535", with_page(entries=[entry(tag=65536)])),
    ("truncated false", with_page(entries=[entry(truncated=False)])),
    ("ASCII values as numbers", with_page(entries=[entry(type=2, values=[66])])),
    ("a SHORT value as a text", with_page(entries=[entry(values=["96"])])),
    ("a negative SHORT", with_page(entries=[entry(values=[-1])])),
    ("a SHORT as a fraction", with_page(entries=[entry(values=[1.5])])),
    ("a RATIONAL as one number", with_page(entries=[entry(type=5, values=[72])])),
    ("a RATIONAL of three numbers", with_page(entries=[entry(type=5, values=[[72, 1, 0]])])),
    ("a negative RATIONAL", with_page(entries=[entry(type=5, values=[[-72, 1]])])),
    ("an SRATIONAL of one number", with_page(entries=[entry(type=10, values=[[3]])])),
    ("a FLOAT as a text that is no name of a non-finite number", with_page(entries=[entry(type=11, values=["1.5"])])),
    ("a FLOAT that is not finite as null", with_page(entries=[entry(type=11, values=[None])])),
    ("a directory of an unknown kind", with_page(subIfds=[directory(kind="Maker")])),
    ("a directory chained zero times", with_page(subIfds=[directory(chain=0)])),
    ("a directory without its kind", with_page(subIfds=[directory(kind=...)])),
    ("an entry without its name", with_page(entries=[entry(name=...)])),
    ("a type name that is a number", with_page(entries=[entry(typeName=3)])),
    ("a meaning that is no text", with_page(entries=[entry(text=4)])),
    ("values of an unknown type", with_page(entries=[entry(type=99, values=[1])])),
    ("a directory with neither rows nor error", with_page(subIfds=[directory(rows=..., complete=...)])),
    ("a directory with rows and an error", with_page(subIfds=[directory(error="loop")])),
    ("a refused directory with entries", with_page(subIfds=[directory(rows=..., complete=..., error="loop", entries=[])])),
    ("a directory error the lister never gives", with_page(subIfds=[directory(rows=..., complete=..., error="bad")])),
    ("a directory without its offset", with_page(subIfds=[directory(offset=...)])),
    ("a bad entry deep in a directory", with_page(subIfds=[directory(subIfds=[directory(entries=[entry(values=None)])])])),
    ("a GPS directory without its position", with_page(subIfds=[directory(tag=34853, kind="GPS")])),
    ("a position as a text", with_page(subIfds=[directory(tag=34853, kind="GPS", latitude="48.8", longitude=None, altitude=None)])),
    ("a position on an Exif directory", with_page(subIfds=[directory(tag=34665, kind="Exif", latitude=1.0)])),
    ("a position on a directory not listed", with_page(subIfds=[directory(tag=34853, kind="GPS", error="loop", complete=..., rows=...,
                                                                          latitude=None, longitude=None, altitude=None)])),
]

for what, change in accepted:
    document = copy.deepcopy(sample)
    change(document)
    found = problems(document)
    check(f"takes {what}", not found, "; ".join(found[:5]))
for what, change in refused:
    document = copy.deepcopy(sample)
    change(document)
    check(f"refuses {what}", bool(problems(document)))

# The map's own schema, which refers to this one for the error objects.
map_path = os.path.join(os.path.dirname(schema_path), "brellix-dump-map.schema.json")
with open(map_path, encoding="utf-8") as f:
    map_schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(map_schema)
registry_resolver = jsonschema.RefResolver(base_uri="file://" + os.path.abspath(map_path), referrer=map_schema,
                                           store={"file://" + os.path.abspath(schema_path): schema})
map_validator = jsonschema.Draft202012Validator(map_schema, resolver=registry_resolver)
with open(os.path.join(tmp, "text.txt"), "w") as f:
    f.write("not an image\n")
for args in (["--map", "--json", little], ["--map", "--json", big, little, "/nonexistent/x.tif"],
             ["--map", "--jsonl", little, os.path.join(tmp, "text.txt"), "/nonexistent/x.tif"],
             ["--map", "--json", os.path.join(tmp, "text.txt")]):
    run = subprocess.run([dump, *args], capture_output=True)
    for line in (run.stdout.decode("utf-8").splitlines() if "--jsonl" in args else [run.stdout.decode("utf-8")]):
        document = json.loads(line)
        found = [e.message for e in map_validator.iter_errors(document)]
        check(f"brellix-dump {' '.join(os.path.basename(a) for a in args)} matches the map schema: {line[:50]}", not found,
              "; ".join(found[:5]))
bad_range = json.loads(subprocess.run([dump, "--map", "--json", little], capture_output=True).stdout)
bad_range["ranges"][0]["kind"] = "padding"
check("the map schema refuses a kind the map never has", bool(list(map_validator.iter_errors(bad_range))))
bad_range["ranges"][0].update(kind="unused", ifd=8)
check("the map schema refuses unused bytes that name a directory", bool(list(map_validator.iter_errors(bad_range))))

# The check's schema: real findings, in both JSON forms, and its codes as the documentation lists them.
check_path = os.path.join(os.path.dirname(schema_path), "brellix-dump-check.schema.json")
with open(check_path, encoding="utf-8") as f:
    check_schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(check_schema)
check_validator = jsonschema.Draft202012Validator(
    check_schema, resolver=jsonschema.RefResolver(base_uri="file://" + os.path.abspath(check_path), referrer=check_schema,
                                                  store={"file://" + os.path.abspath(schema_path): schema}))
odd = os.path.join(tmp, "odd.tif")
with open(little, "rb") as f:
    data = bytearray(f.read())
data[18442:18466] = data[18454:18466] + data[18442:18454]  # two entries out of order
with open(odd, "wb") as f:
    f.write(data)
with open(os.path.join(tmp, "notes.txt"), "w") as f:
    f.write("notes\n")
for_check = [odd, little, os.path.join(tmp, "notes.txt"), "/nonexistent/x.tif"]
lines = subprocess.run([dump, "--check", "--jsonl", *for_check], capture_output=True).stdout.decode().splitlines()
lines += subprocess.run([dump, "--check", "--jsonl", "--per-file", *for_check], capture_output=True).stdout.decode().splitlines()
check("--per-file gives a line of counts for the clean file too",
      any(json.loads(l).get("file") == little and json.loads(l).get("errors") == 0 for l in lines))
documents = [json.loads(l) for l in lines] + [json.loads(subprocess.run([dump, "--check", "--json", *for_check],
                                                                        capture_output=True).stdout)]
# With --data, an LZW strip overwritten (tiffcp writes the first strip at byte
# 8): the data check's findings in the same forms.
broken = os.path.join(tmp, "broken.tif")
subprocess.run(["tiffcp", "-c", "lzw", little, broken], check=True, capture_output=True)
with open(broken, "r+b") as f:
    f.seek(8)
    f.write(bytes(range(7, 250)))
data_lines = subprocess.run([dump, "--check", "--data", "--jsonl", broken, little], capture_output=True).stdout.decode()
check("--check --data gives data findings to validate", '"code": "data-' in data_lines)
documents += [json.loads(l) for l in data_lines.splitlines()]
documents.append(json.loads(subprocess.run([dump, "--check", "--data", "--json", broken, little],
                                           capture_output=True).stdout))
# Every profile and a policy, per file and as the run's summary.
policy = os.path.join(tmp, "policy.toml")
with open(policy, "w") as f:
    f.write('[page.rules]\nlossless = "Compression in [5]"\n[file.rules]\none = "pages <= 1"\n')
profiled = [dump, "--check", "--policy", policy] + [a for p in ("baseline", "tiff-ep", "cog") for a in ("--profile", p)]
profiled_lines = subprocess.run(profiled + ["--jsonl", "--per-file", *for_check], capture_output=True).stdout.decode()
check("profiles and a policy give their findings", all(f'"profile": "{p}"' in profiled_lines
                                                       for p in ("tiff-ep", "cog", "policy")))
documents += [json.loads(l) for l in profiled_lines.splitlines()]
documents.append(json.loads(subprocess.run(profiled + ["--json", *for_check], capture_output=True).stdout))
summary = json.loads(subprocess.run(profiled + ["--summary", "--json", *for_check], capture_output=True).stdout)
check("--summary --json gives the run's codes", summary.get("codes") and summary.get("files") == len(for_check))
documents.append(summary)
check("--check gives findings to validate", len(lines) >= 2)
for document in documents:
    found = [e.message for e in check_validator.iter_errors(document)]
    check(f"--check output matches the check schema: {str(document)[:60]}", not found, "; ".join(found[:5]))
with open(os.path.join(os.path.dirname(schema_path), "check-findings.md"), encoding="utf-8") as f:
    documented = f.read()
codes = check_schema["$defs"]["finding"]["properties"]["code"]["enum"]
check("every code of the schema is described in check-findings.md", all(f"| `{c}` |" in documented for c in codes))


# Bytes that are not UTF-8 in the file's texts, and UTF-8 text in an ASCII value: the whole output is UTF-8
# (Python refuses anything else), values keep the bytes as Latin-1 characters, text gives the UTF-8 text.
def tiff_with_texts():
    def ifd(entries, at, values_at):
        """An IFD at `at` of (tag, type, count, bytes); values longer than 4 bytes go to `values_at`."""
        out, values = struct.pack("<H", len(entries)), b""
        for tag, kind, count, data in entries:
            if len(data) <= 4:
                out += struct.pack("<HHI", tag, kind, count) + data.ljust(4, b"\0")
            else:
                out += struct.pack("<HHII", tag, kind, count, values_at + len(values))
                values += data + b"\0" * (len(data) % 2)
        return out + struct.pack("<I", 0), values
    description = "Caf\u00e9 Z\u00fcrich \u00a9".encode("utf-8") + b"\0"
    page, page_values = ifd([(270, 2, len(description), description), (34665, 4, 1, struct.pack("<I", 200)),
                             (34853, 4, 1, struct.pack("<I", 300))], 8, 100)
    exif, _ = ifd([(40965, 4, 1, struct.pack("<I", 400))], 200, 250)
    gps, _ = ifd([(1, 2, 2, b"\xe9\0"), (3, 2, 2, b"W\0")], 300, 350)
    interop, _ = ifd([(1, 2, 4, b"R\xe98\0")], 400, 450)
    data = bytearray(500)
    data[0:8] = b"II*\0" + struct.pack("<I", 8)
    for at, block in ((8, page), (100, page_values), (200, exif), (300, gps), (400, interop)):
        data[at:at + len(block)] = block
    return bytes(data)


texts = os.path.join(tmp, "texts.tif")
with open(texts, "wb") as f:
    f.write(tiff_with_texts())
run = subprocess.run([dump, "--json", "--values", "--subifds", texts, little], capture_output=True)
try:
    documents = json.loads(run.stdout.decode("utf-8"))
    check("an array with texts that are not UTF-8 is UTF-8 and loads", True)
except (UnicodeDecodeError, ValueError) as e:
    documents = None
    check("an array with texts that are not UTF-8 is UTF-8 and loads", False, str(e))
if documents:
    found = problems(documents)
    check("the array with those texts matches the schema", not found, "; ".join(found[:5]))
    entries = {}

    def collect(node):
        if isinstance(node, dict):
            for e in node.get("entries", []):
                entries[(node.get("kind"), e["tag"])] = e
            for value in node.values():
                collect(value)
        elif isinstance(node, list):
            for value in node:
                collect(value)
    collect(documents[0])
    description_entry = entries.get(("Page", 270), {})
    check("UTF-8 text in an ASCII value is given as UTF-8 in text", description_entry.get("text") == "Caf\u00e9 Z\u00fcrich \u00a9",
          str(description_entry))
    check("values keep the bytes as Latin-1 characters",
          description_entry.get("values") == ["Caf\u00c3\u00a9 Z\u00c3\u00bcrich \u00c2\u00a9"], str(description_entry))
    check("a GPS reference of a byte that is no UTF-8 names it as an escape",
          entries.get(("GPS", 1), {}).get("text") == '"\\xE9" (unknown)', str(entries.get(("GPS", 1))))
    check("an InteroperabilityIndex of such a byte names it as an escape",
          entries.get(("Interop", 1), {}).get("text") == '"R\\xE98" (unknown)', str(entries.get(("Interop", 1))))

print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
