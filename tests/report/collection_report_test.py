#!/usr/bin/env python3
"""brellix-dump --report: the collection's page, loaded in headless Chromium.

usage: collection_report_test.py BRELLIX_DUMP MAKE_SAMPLE_TIFF

A collection is made in three folders: samples, ImageMagick's files, files
broken on purpose (entries out of order, cut short, not TIFF at all), one
whose name holds markup and a byte that is not UTF-8, and a folder that
cannot be checked. The page must hold nothing that reaches outside it, its
script must run in Chromium, and the DOM it makes must show the totals that
the JSON Lines of the same run give: files, findings and files by severity,
each code's findings and files, each folder's counts. Its address chooses
what the files' table shows (a filter and a sort), and a clean file takes a
few hundred bytes of the page at most. Without Chromium the test is skipped
(exit 77).
"""
import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium_page  # noqa: E402

SEVERITIES = ("error", "warning", "info")


def run(*command):
    return subprocess.run(list(command), capture_output=True, check=True)


def make_collection(root, make_sample):
    folders = {name: os.path.join(root, name) for name in ("samples", "magick", "broken")}
    for path in folders.values():
        os.makedirs(path)
    run(make_sample, os.path.join(folders["samples"], "sample.tif"))
    run(make_sample, os.path.join(folders["samples"], "sample-be.tif"), "--big-endian")
    for k, options in enumerate((["-compress", "lzw"], ["-depth", "16"], ["-density", "300"], ["-compress", "zip"])):
        run("convert", "-size", "40x30", "gradient:red-blue", *options, os.path.join(folders["magick"], f"m{k}.tif"))
    with open(os.path.join(folders["samples"], "sample.tif"), "rb") as f:
        sample = bytearray(f.read())
    unsorted = bytearray(sample)
    unsorted[18442:18466] = sample[18454:18466] + sample[18442:18454]  # two entries out of order
    with open(os.path.join(folders["broken"], "unsorted.tif"), "wb") as f:
        f.write(unsorted)
    with open(os.path.join(folders["broken"], "cut.tif"), "wb") as f:
        f.write(sample[:18500])
    with open(os.path.join(folders["broken"], "notes.txt"), "w") as f:
        f.write("not a TIFF file\n")
    # A path that holds "</script>", through a folder "x<" and its folder "script>...", and a Latin-1 byte.
    odd = os.path.join(folders["broken"].encode(), b"x<", b"script><b>&\"odd\xe9")
    os.makedirs(odd)
    with open(os.path.join(odd, b"f\xe9.tif"), "wb") as f:
        f.write(unsorted)
    os.symlink(os.path.join(root, "nowhere.tif"), os.path.join(folders["broken"], "dangling.tif"))
    return folders


def expected_totals(lines):
    """The totals the JSON Lines of --check --jsonl --per-file give."""
    t = collections.Counter()
    codes = collections.Counter()
    code_files = collections.Counter()
    folders = collections.defaultdict(collections.Counter)
    seen = set()
    for document in lines:
        name = document["file"]
        folder = os.path.dirname(name) or "."
        if "error" in document:
            t["files"] += 1
            t["unread"] += 1
            folders[folder]["files"] += 1
            folders[folder]["unread"] += 1
            continue
        if "code" in document:
            key = (document["code"], document["severity"])
            codes[key] += 1
            t[document["severity"]] += 1
            t["findings"] += 1
            folders[folder]["findings"] += 1
            if (name, key) not in seen:
                seen.add((name, key))
                code_files[key] += 1
            continue
        t["files"] += 1
        t["checked"] += 1
        worst = "error" if document["errors"] else "warning" if document["warnings"] else "info" if document["infos"] else "clean"
        t["files" + worst.capitalize()] += 1
        folders[folder]["files"] += 1
        folders[folder][worst] += 1
    return t, codes, code_files, folders


def numbers(text):
    return int(text.replace(",", ""))


def main():
    dump, make_sample = sys.argv[1], sys.argv[2]
    if not chromium_page.chromium():
        print("skipped: Debian's chromium is not installed")
        return 77
    problems = []

    def check(what, ok, detail=""):
        if not ok:
            problems.append(what + (f": {detail}" if detail else ""))

    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "collection")
        make_collection(root, make_sample)
        report = os.path.join(tmp, "report.html")
        options = ["-r", root]
        jsonl = subprocess.run([dump, "--check", "--jsonl", "--per-file", *options], capture_output=True)
        lines = [json.loads(line) for line in jsonl.stdout.decode().splitlines()]
        made = subprocess.run([dump, "--report", report, "--no-progress", *options], capture_output=True)
        check("--report exits as --check does", made.returncode == jsonl.returncode,
              f"{made.returncode} and {jsonl.returncode}: {made.stderr.decode()}")
        check("--report alone writes nothing on standard output", made.stdout == b"", made.stdout[:200])
        page = open(report, encoding="utf-8").read()

        # Nothing that reaches outside the page: no address, no outside script, style sheet or font.
        check("the page names no address", not re.search(r"(https?|ftp)://|//[a-z0-9.-]+\.[a-z]{2,}/", page),
              re.search(r"(https?|ftp)://\S{0,40}", page))
        check("the page loads no script, style sheet, font or picture",
              not re.search(r"<(link|img|iframe|object|embed)\b|\bsrc\s*=|@import|url\(|@font-face", page, re.I))
        check("the page forbids every fetch by its policy", "default-src 'none'" in page)
        check("the name with markup cannot end the page's data early", "</script><b>" not in page)

        dom = chromium_page.Elements(chromium_page.dump_dom(report))
        root_element = dom.elements[0]
        check("its script ran to its end", root_element["attrs"].get("data-ready") == "yes", root_element["attrs"])

        totals, codes, code_files, folders = expected_totals(lines)
        shown = {e["attrs"]["data-total"]: numbers(e["text"]) for e in dom.having("data-total")}
        for key in ("files", "checked", "unread", "findings", "error", "warning", "info", "filesError", "filesWarning",
                    "filesInfo", "filesClean"):
            check(f"the total '{key}' shows {totals[key]}", shown.get(key) == totals[key], shown.get(key))
        check("the collection has files of every kind", all(totals[k] for k in (
            "filesError", "filesWarning", "filesInfo", "filesClean", "unread")), dict(totals))

        bars = {(e["attrs"]["data-code"], e["attrs"]["data-severity"]): (int(e["attrs"]["data-findings"]),
                                                                        int(e["attrs"]["data-files"]))
                for e in dom.having("data-code", inside="code-bars")}
        check("the chart of codes has a bar for each code and severity", set(bars) == set(codes),
              f"{sorted(bars)} / {sorted(codes)}")
        for key, (n, files) in bars.items():
            check(f"{key}: {codes[key]} findings in {code_files[key]} files", (n, files) == (codes[key], code_files[key]),
                  (n, files))
        severity_bars = {e["attrs"]["data-severity"]: int(e["attrs"]["data-files"])
                         for e in dom.having("data-files", inside="severity-bars")}
        for severity, key in (("error", "filesError"), ("warning", "filesWarning"), ("info", "filesInfo"),
                              ("clean", "filesClean"), ("unread", "unread")):
            check(f"the chart of files shows {totals[key]} {severity}", severity_bars.get(severity) == totals[key],
                  severity_bars)

        rows = {tr["attrs"]["data-folder"]: tr for tr in dom.having("data-folder", inside="folders")}
        check("a row for each folder", set(rows) == set(folders), f"{sorted(rows)} / {sorted(folders)}")
        for folder, tr in rows.items():
            index = dom.elements.index(tr)
            cells = [numbers(e["text"]) for e in dom.elements[index + 2:index + 9]]
            f = folders[folder]
            want = [f["files"], f["error"], f["warning"], f["info"], f["clean"], f["unread"], f["findings"]]
            check(f"the folder {os.path.basename(folder)} counts {want}", cells == want, cells)

        listed = dom.having("data-file", inside="files")
        check("the table of files lists every file", len(listed) == totals["files"], len(listed))
        names = [e["text"] for e in listed]
        check("a path with markup and a Latin-1 byte is shown as its characters",
              any(f.endswith('x</script><b>&"odd\u00e9') for f in rows) and
              any(dom.elements[dom.elements.index(e) + 1]["text"] == "f\u00e9.tif" for e in listed), sorted(rows))
        # The first file listed is chosen: its findings, with position, message, rule and hint.
        first = names and listed[0]
        first_name = dom.elements[dom.elements.index(first) + 1]["text"]
        first_lines = [d for d in lines if "code" in d and os.path.basename(d["file"]) == first_name]
        details = dom.having("data-code", inside="details")
        check("the chosen file's findings are shown", len(details) == len(first_lines) > 0, (first_name, len(details)))
        if details and first_lines:
            at = dom.elements.index(details[0])
            cells = [e["text"] for e in dom.elements[at + 1:at + 9] if e["tag"] == "td"]
            want = [f"{first_lines[0]['pos']:,}", first_lines[0]["code"], first_lines[0]["message"],
                    first_lines[0]["rule"], first_lines[0]["hint"]]
            check("a finding shows its position, code, message, rule and hint",
                  [cells[0]] + cells[2:] == want, cells)

        # The address chooses the table's filter and order.
        filtered = chromium_page.Elements(chromium_page.dump_dom(report, "severity=error&sort=-errors"))
        rows = filtered.having("data-file", inside="files")
        check("the filter by severity leaves the files with errors", len(rows) == totals["filesError"], len(rows))
        counts = [numbers(filtered.elements[filtered.elements.index(r) + 5]["text"]) for r in rows]
        check("sorted by errors, the most first", counts == sorted(counts, reverse=True) and all(counts), counts)
        shown_count = filtered.having("data-shown")
        check("the count of files shown says so", shown_count and int(shown_count[0]["attrs"]["data-shown"]) == len(rows))
        by_code = chromium_page.Elements(chromium_page.dump_dom(report, "code=entries-unsorted"))
        unsorted_files = {d["file"] for d in lines if d.get("code") == "entries-unsorted"}
        check("the filter by code leaves the files of the code",
              len(by_code.having("data-file", inside="files")) == len(unsorted_files))
        found = chromium_page.Elements(chromium_page.dump_dom(report, "q=cut.tif"))
        check("the find leaves the file named", len(found.having("data-file", inside="files")) == 1)

        # A clean file takes a few hundred bytes of the page at most.
        sizes = {}
        for n in (1, 401):
            clean = os.path.join(tmp, f"clean{n}")
            os.makedirs(clean)
            for k in range(n):
                shutil.copy(os.path.join(root, "samples", "sample.tif"), os.path.join(clean, f"scan-{k:06d}.tif"))
            out = os.path.join(tmp, f"clean{n}.html")
            run(dump, "--report", out, "-q", "-r", clean)
            sizes[n] = os.path.getsize(out)
        per_file = (sizes[401] - sizes[1]) / 400
        check("a clean file takes at most 300 bytes of the page", per_file <= 300, per_file)

        # A report that cannot be written is said so, with status 2, and leaves nothing behind.
        missing = os.path.join(tmp, "no-folder", "r.html")
        refused = subprocess.run([dump, "--report", missing, root], capture_output=True)
        check("a report into a folder that is not there exits 2", refused.returncode == 2, refused.returncode)
        check("and says why", b"could not be written" in refused.stderr, refused.stderr)
        before = open(report, "rb").read()
        os.chmod(tmp, 0o555)
        try:
            again = subprocess.run([dump, "--report", report, root], capture_output=True)
        finally:
            os.chmod(tmp, 0o755)
        if os.geteuid() != 0:
            check("a report that cannot be written keeps the old one", again.returncode == 2 and
                  open(report, "rb").read() == before)

    for problem in problems:
        print("FAIL", problem)
    print(f"a report of {totals['files']} files in {len(folders)} folders loaded in Chromium, its totals those of the "
          f"JSON Lines; a clean file takes {per_file:.0f} bytes of a page")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
