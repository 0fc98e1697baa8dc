#!/usr/bin/env python3
"""Times the collection report of an archive as a curator opens it, in headless Chromium.

usage: report_load.py BUILD_DIR [FILES] [--profile NAME]...

Makes the archive of batch_vs_tifffile.py (FILES varied files, default 4,000,
in FILES / 100 folders, one in a hundred broken), writes its report with
brellix-dump --report, and loads the page in Debian's headless Chromium, best
of three: the time from the page's navigation to its script having drawn
every total, chart and table (the page records it as data-load-ms), and the
whole browser run of --dump-dom besides. The goal: under 2 s for 4,000
files. The totals the page shows must equal those of the same run's JSON
Lines (--check --jsonl --per-file), or the benchmark fails. Prints the
page's size and its bytes a file too.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "tests", "report"))
import batch_vs_tifffile  # noqa: E402
import chromium_page  # noqa: E402
import collection_report_test  # noqa: E402

GOAL_MS = 2000


def main():
    args = sys.argv[1:]
    profiles = []
    while "--profile" in args:
        at = args.index("--profile")
        profiles += ["--profile", args[at + 1]]
        del args[at:at + 2]
    build = args[0] if args else "build"
    files = int(args[1]) if len(args) > 1 else 4000
    dump = os.path.join(build, "cli", "brellix-dump")
    if not chromium_page.chromium():
        raise SystemExit("Debian's chromium is needed: apt-get install chromium")
    tmp = tempfile.mkdtemp()
    try:
        archive = os.path.join(tmp, "archive")
        bases = batch_vs_tifffile.base_files(tempfile.mkdtemp(dir=tmp), build)
        batch_vs_tifffile.make_archive(archive, bases, files)
        report = os.path.join(tmp, "report.html")
        start = time.perf_counter()
        subprocess.run([dump, "--report", report, "-q", *profiles, "-r", archive], capture_output=True)
        written = time.perf_counter() - start
        if not os.path.exists(report):
            raise SystemExit("no report was written")
        lines = subprocess.run([dump, "--check", "--jsonl", "--per-file", "--no-progress", *profiles, "-r", archive],
                               capture_output=True).stdout.decode()
        totals = collection_report_test.expected_totals([json.loads(line) for line in lines.splitlines()])[0]

        loads, walls = [], []
        for _ in range(3):
            begun = time.perf_counter()
            dom = chromium_page.Elements(chromium_page.dump_dom(report))
            walls.append(time.perf_counter() - begun)
            attrs = dom.elements[0]["attrs"]
            if attrs.get("data-ready") != "yes":
                raise SystemExit("the page's script did not finish")
            loads.append(int(attrs["data-load-ms"]))
            shown = {e["attrs"]["data-total"]: int(e["attrs"]["data-value"]) for e in dom.having("data-total")}
            wrong = {k: (shown.get(k), totals[k]) for k in ("files", "checked", "unread", "findings", "error", "warning",
                                                             "info", "filesError", "filesWarning", "filesInfo",
                                                             "filesClean") if shown.get(k) != totals[k]}
            if wrong:
                raise SystemExit(f"the page's totals differ from the JSON Lines': {wrong}")
        size = os.path.getsize(report)
        print(f"{files} files in {max(1, files // 100)} folders, {totals['findings']} findings"
              f"{' under ' + ' '.join(profiles[1::2]) if profiles else ''}; totals equal the JSON Lines'")
        print(f"report written in {written:.2f} s: {size / 1e6:.2f} MB, {size / files:.0f} bytes a file")
        print(f"page loaded and drawn (data-load-ms), best of 3: {min(loads)} ms   (goal: under {GOAL_MS} ms)")
        print(f"whole headless Chromium run of --dump-dom, best of 3: {min(walls):.2f} s")
        if min(loads) >= GOAL_MS:
            raise SystemExit(f"the page took {min(loads)} ms, over the goal of {GOAL_MS} ms")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
