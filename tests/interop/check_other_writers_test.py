#!/usr/bin/env python3
"""Runs the structure check on files written by other programs and on the sample.

usage: check_other_writers_test.py BRELLIX_DUMP MAKE_SAMPLE_TIFF

The check runs as scripts run it, through brellix-dump --check.

The valid set of writers.py (about 930 files of ImageMagick, libtiff's tools,
GDAL, ExifTool and tifffile: every compression tiffcp has, in strips, tiles,
planes and BigTIFF; ImageMagick's colour models, depths and layouts; GDAL's
GeoTIFFs, overviews and cloud-optimized files; tifffile's ImageJ, OME,
volumetric and SubIFD files; ExifTool's Exif, GPS, XMP and IPTC) is well
formed: the check must find no error and no warning in it, but for the rules
that some of its files break on purpose, listed in KNOWN with the rule (a page
without XResolution and YResolution is only told, as info, by the default
profile). Anything at all in the sample is a failure.

Each file checked alone must exit 0 under the default profile, 98 % of them
at least (the statuses are counted and printed); under --profile baseline the
pages without a resolution are warnings of the baseline profile.
"""
import collections
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import writers  # noqa: E402

LINE = re.compile(r"^(.*):(\d+): (error|warning|info): (.*) \[([a-z0-9-]+)\](?: \((.*)\))?$")


def run(*command):
    subprocess.run(list(command), check=True, capture_output=True)


# Files that break a rule on purpose: (file, code) and the rule they break.
KNOWN = {
    ("gdal-sparse.tif", "block-absent"):
        "GDAL writes the empty tiles of a sparse file (SPARSE_OK) as offset and byte count 0, which libtiff refuses",
}


def allowed(finding):
    """Info, or a rule the file is known to break."""
    path, severity, code = finding[0], finding[2], finding[4]
    return severity == "info" or (os.path.basename(path), code) in KNOWN


def check(dump, files, *options):
    out = subprocess.run([dump, "--check", *options, *files], capture_output=True, text=True)
    if out.returncode == 2:
        raise RuntimeError(out.stderr)
    findings = []
    for line in out.stdout.splitlines():
        m = LINE.match(line)
        if not m:
            raise RuntimeError(f"not a finding line: {line!r}")
        findings.append(m.groups())
    return findings


# The least the valid set holds when every writer is there: fewer means a writer's recipes
# stopped making files without failing.
LEAST_FILES = 900


def make_files(out, problems):
    """The valid set; a writer that fails is a problem, but for a codec a build may lack."""
    made = writers.valid_files(out)
    for note in made.notes:
        print("note:", note)
    for outputs, reason in made.failed:
        if any(codec in outputs for codec in writers.OPTIONAL_CODECS):
            print(f"note: {outputs} not written (its codec may not be built in): {reason}")
        else:
            problems.append(f"{outputs} not written: {reason}")
    files = made.all_files()
    if not made.notes and not made.failed and len(files) < LEAST_FILES:
        problems.append(f"the valid set holds {len(files)} files, fewer than {LEAST_FILES}")
    return files


def main():
    dump, make_sample = sys.argv[1], sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        made = os.path.join(tmp, "made")
        os.mkdir(made)
        files = make_files(made, problems)
        samples = [os.path.join(tmp, "sample.tif"), os.path.join(tmp, "sample-be.tif")]
        run(make_sample, samples[0])
        run(make_sample, samples[1], "--big-endian")
        findings = check(dump, files)
        for f in findings:
            if not allowed(f):
                problems.append(f"{os.path.basename(f[0])}:{f[1]}: {f[2]}: {f[3]} [{f[4]}]")
        for f in check(dump, samples):
            problems.append(f"sample {os.path.basename(f[0])}:{f[1]}: {f[2]}: {f[3]} [{f[4]}]")
        counts = {}
        for f in findings:
            counts[f[2]] = counts.get(f[2], 0) + 1
        # The exit status of each file alone, as a gate in a pipeline sees it.
        # Those that break a rule on purpose (KNOWN) are not among the valid ones.
        valid = [f for f in files if not any(os.path.basename(f) == name for name, _ in KNOWN)]
        statuses = collections.Counter(subprocess.run([dump, "--check", f], capture_output=True).returncode
                                       for f in valid)
        share = statuses[0] / len(valid)
        if share < 0.98:
            problems.append(f"only {share:.1%} of the valid files exit 0: {dict(statuses)}")
        # Baseline TIFF requires the resolution: told as a warning of its profile.
        unresolved = {f[0] for f in findings if f[4] == "required-tag-missing" and "XResolution" in f[3]}
        if not unresolved:
            problems.append("no file lacks a resolution, so baseline's rule is not tried")
        told = {f[0]: f for f in check(dump, sorted(unresolved), "--profile", "baseline")
                if f[4] == "required-tag-missing" and "XResolution" in f[3]}
        for path in sorted(unresolved):
            if path not in told or told[path][2] != "warning":
                problems.append(f"{os.path.basename(path)}: no warning of the missing resolution under baseline")
    for problem in problems:
        print("FAIL", problem)
    print(f"exit statuses of the {len(valid)} valid files checked alone: "
          + ", ".join(f"{n} exit {s}" for s, n in sorted(statuses.items())) + f" ({share:.1%} exit 0); "
          f"{len(told)} of {len(unresolved)} pages without a resolution are warnings under baseline")
    print(f"{len(files)} files of other writers and 2 samples checked: "
          + ", ".join(f"{n} {s}" for s, n in sorted(counts.items())) + " (known: " + "; ".join(KNOWN.values()) + ")")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
