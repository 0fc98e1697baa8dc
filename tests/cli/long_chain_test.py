#!/usr/bin/env python3
"""A chain of 100,000 pages through brellix-dump: the true page count and the
chain's end, the last page listed, and --all reading the file through one open.

usage: long_chain_test.py BUILD_DIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

PAGES = 100_000


def chain_file(path):
    """Little-endian pages of ten entries, 4 by 4 grey pixels, all sharing one strip after the header."""
    strip = 8
    first = strip + 16
    ifd_size = 2 + 10 * 12 + 4
    out = bytearray(b"II*\x00" + struct.pack("<I", first) + bytes([0x80]) * 16)
    for k in range(PAGES):
        at = first + k * ifd_size
        following = at + ifd_size if k + 1 < PAGES else 0
        entries = [(254, 4, 1, 0), (256, 3, 1, 4), (257, 3, 1, 4), (258, 3, 1, 8), (259, 3, 1, 1),
                   (262, 3, 1, 1), (273, 4, 1, strip), (277, 3, 1, 1), (278, 3, 1, 4), (279, 4, 1, 16)]
        out += struct.pack("<H", len(entries))
        for tag, kind, count, value in entries:
            out += struct.pack("<HHII", tag, kind, count, value)
        out += struct.pack("<I", following)
    with open(path, "wb") as f:
        f.write(out)


def run(args):
    result = subprocess.run(args, capture_output=True)
    if result.returncode != 0:
        raise AssertionError(f"{args} exited {result.returncode}: {result.stderr.decode(errors='replace')}")
    return result.stdout.decode()


def main():
    dump = os.path.join(sys.argv[1], "cli", "brellix-dump")
    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "chain.tif")
        chain_file(path)

        facts = json.loads(run([dump, "--json", path]))
        expect(facts["pageCount"] == PAGES, f"pageCount {facts['pageCount']}")
        expect(facts["chainEnd"] == "end", f"chainEnd {facts['chainEnd']}")
        expect(len(facts["pageOffsets"]) == PAGES and facts["pageOffsets"][-1] == 24 + (PAGES - 1) * 126,
               "the last page's offset")

        last = run([dump, "--page", str(PAGES), path])
        expect(f"Total Pages          {PAGES}\n" in last, "the table's page count")
        expect(f"Current Page         {PAGES}\n" in last, "the last page is listed")
        rows = [line for line in last.splitlines() if line[:1].isdigit()]
        expect(len(rows) == 10 and rows[0].split()[1] == str(24 + (PAGES - 1) * 126 + 2), f"the last page's rows: {rows[:2]}")
        expect(f"\nPage {PAGES} of {PAGES}\n" in last, "the status line's count")

        # Every page through one open of the file: no walk of the chain again and no open a page.
        unchecked = None
        if shutil.which("strace") is None:
            unchecked = "strace is missing"
        else:
            log = os.path.join(tmp, "opens.log")
            traced = subprocess.run(["strace", "-f", "-qq", "-e", "trace=open,openat,open_by_handle_at", "-o", log,
                                     dump, "--all", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if traced.returncode != 0 and b"ptrace" in traced.stderr:
                unchecked = "strace cannot trace here"
            else:
                expect(traced.returncode == 0, f"--all exited {traced.returncode}")
                listing = traced.stdout.decode()
                expect(listing.count("Current Page ") == PAGES, "every page is listed")
                last_page = f"Current Page         {PAGES}\n"
                expect(last_page in listing and listing.rindex("Current Page ") == listing.index(last_page),
                       "the last page comes last")
                with open(log) as f:
                    opens = [line for line in f if path in line]
                expect(len(opens) == 1, f"{len(opens)} opens of the file:\n" + "".join(opens[:5]))

    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        return 1
    if unchecked:
        print(unchecked + ": the count of opens is not checked")
        return 77
    return 0


if __name__ == "__main__":
    sys.exit(main())
