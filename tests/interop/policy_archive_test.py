#!/usr/bin/env python3
"""An archive's policy decides exactly the files it should.

usage: policy_archive_test.py BRELLIX_DUMP POLICY_EXAMPLE

Files are made with ImageMagick and tiffcp (writers.archive_recipes()): uncompressed, LZW and JPEG,
8 and 16 bits a sample, 72 and 300 pixels an inch, one page and three, with and
without the archive's descriptive tags. The policy written below, as an
archive writes one, takes uncompressed or LZW scans of 8 bits at 300 dpi, one
page a file, with an artist named; each file must break exactly the rules it
breaks, its exit status must say so, and --summary must count them. The
commented example policy of the docs must read, and reject what it says it
rejects.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import writers  # noqa: E402

POLICY = """\
# The masters of an archive: what it takes from a scanning vendor.
name = "test archive"
[severity]
# The vendor's scanners write no resolution into some thumbnails; readers do without.
required-tag-missing = "info"
[page]
required = ["Artist"]
[page.rules]
lossless = "Compression in [1, 5]"
eight-bits = "BitsPerSample in [8]"
dpi = { test = "XResolution >= 300", severity = "error" }
dpi-y = "YResolution >= 300"
[file.rules]
one-page = { test = "pages <= 1", hint = "Split the file with tiffsplit." }
"""


def rules_broken(kind):
    """The rules of POLICY that a file of the kind breaks."""
    compression, depth, dpi, pages, artist = kind
    broken = set()
    if compression == "jpeg":
        broken.add("lossless")
    if depth != 8:
        broken.add("eight-bits")
    if dpi < 300:
        broken |= {"dpi", "dpi-y"}
    if pages > 1:
        broken.add("one-page")
    if not artist:
        broken.add("required")
    return broken


def make_files(out, problems):
    """The archive's scans of writers.archive_recipes(), each with the rules it breaks."""
    def p(name):
        return os.path.join(out, name)

    made = writers.run_recipes(writers.archive_recipes(p))
    problems += [f"{outputs} not made: {reason}" for outputs, reason in made.failed]
    return {writers.archive_name(p, kind): rules_broken(kind) for kind in writers.ARCHIVE_KINDS}


def main():
    dump, example = sys.argv[1], sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        policy = os.path.join(tmp, "archive.toml")
        with open(policy, "w") as f:
            f.write(POLICY)
        expected = make_files(tmp, problems)
        # Each file alone: its exit status, and the rules it breaks.
        accepted = 0
        for path, broken in sorted(expected.items()):
            out = subprocess.run([dump, "--check", "--jsonl", "--policy", policy, path], capture_output=True, text=True)
            findings = [json.loads(line) for line in out.stdout.splitlines()]
            rules = {f["rule"] for f in findings if f["code"] == "policy"}
            name = os.path.basename(path)
            if rules != broken:
                problems.append(f"{name}: breaks {sorted(rules)}, should break {sorted(broken)}")
            others = [f for f in findings if f["code"] != "policy" and f["severity"] != "info"]
            if others:
                problems.append(f"{name}: findings besides the policy's: {others}")
            if out.returncode != (1 if broken else 0):
                problems.append(f"{name}: exit status {out.returncode}, {'1' if broken else '0'} expected")
            accepted += not broken
            if any(f["profile"] != "policy" for f in findings if f["code"] == "policy"):
                problems.append(f"{name}: a policy finding of another profile")
        # The whole set at once: the summary counts the files of each rule.
        summary = json.loads(subprocess.run([dump, "--summary", "--json", "--policy", policy, *sorted(expected)],
                                            capture_output=True, text=True).stdout)
        policy_files = next((c["files"] for c in summary["codes"] if c["code"] == "policy"), 0)
        if policy_files != sum(1 for b in expected.values() if b):
            problems.append(f"--summary counts {policy_files} files breaking the policy")
        if summary["checked"] != len(expected):
            problems.append(f"--summary checked {summary['checked']} of {len(expected)} files")
        # The hint a rule gives is the finding's.
        multipage = next(p for p, b in expected.items() if "one-page" in b)
        line = subprocess.run([dump, "--check", "--jsonl", "--policy", policy, multipage], capture_output=True,
                              text=True).stdout
        if '"hint": "Split the file with tiffsplit."' not in line:
            problems.append("the one-page rule's hint is not its findings'")
        # The example of the docs reads, and rejects a 16-bit multi-page LZW scan without the archive's tags.
        rejected = next(p for p, b in expected.items() if {"eight-bits", "one-page", "required"} <= b and "lzw" in p)
        out = subprocess.run([dump, "--check", "--jsonl", "--policy", example, rejected], capture_output=True, text=True)
        rules = {json.loads(line)["rule"] for line in out.stdout.splitlines() if '"code": "policy"' in line}
        if out.returncode != 1 or not {"eight-bits", "one-page", "required"} <= rules:
            problems.append(f"the example policy: exit {out.returncode}, rules {sorted(rules)}: {out.stderr}")
    for problem in problems:
        print("FAIL", problem)
    print(f"{len(expected)} files made, {accepted} accepted by the policy, each breaking exactly its rules")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
