#!/usr/bin/env python3
"""Times the Python module against tifffile, side by side in one Python
process over the same archive.

usage: python_vs_tifffile.py BUILD_DIR [FILES] [--keep DIR]

Makes the archive of batch_vs_tifffile.py (FILES, default 4,000, varied files
in FILES / 100 folders: ImageMagick, libtiff's tools, GDAL, ExifTool, tifffile,
the project's samples, one in a hundred empty, text or cut short), then reads
every file:
  brellix:  brellix.open, every entry of every directory (pages, SubIFDs and
            the IFDs chained after them, Exif, GPS, Interoperability): number,
            position, tag, name, type, count, valuePosition and values;
            and once more with each entry's text (its meaning) as well
  tifffile: tifffile.TiffFile, every tag of every page and SubIFD, tag.value
One Python process holds both and runs their passes in turn, five rounds, so
that both meet the same load of the machine; the best of each counts, in wall
and CPU time, leaving out the interpreter's start and the imports. Prints
each, the entries and tags read, and the ratio; the goal: brellix at least 3
times as fast. Exits 1 when the goal is missed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import batch_vs_tifffile  # noqa: E402

PYTHON = "/usr/bin/python3"  # Debian's: the module is built for it, and tifffile lives with it

# One process holds both readers and times their passes in turn, so that both
# meet the same load of the machine; each pass's best of ROUNDS counts.
READERS = r"""
import logging, os, sys, time
import brellix, tifffile
logging.getLogger("tifffile").setLevel(logging.CRITICAL)
paths = [os.path.join(f, n) for f, _, names in sorted(os.walk(sys.argv[1])) for n in sorted(names)]
rounds = int(sys.argv[2])

def entries(text):
    n = 0
    for path in paths:
        try:
            f = brellix.open(path)
        except brellix.Error:
            continue
        for d in f.directories:
            for e in d.entries:
                e.number, e.position, e.tag, e.name, e.type, e.count, e.valuePosition, e.values
                if text:
                    e.text
                n += 1
    return n

def tags():
    n = 0
    for path in paths:
        try:
            with tifffile.TiffFile(path) as tif:
                pending = list(tif.pages)
                while pending:
                    page = pending.pop()
                    for tag in page.tags.values():
                        tag.value
                        n += 1
                    pending += list(getattr(page, "pages", None) or [])
        except Exception:
            pass
    return n

passes = {"values": lambda: entries(False), "texts": lambda: entries(True), "tifffile": tags}
best = {name: (float("inf"), float("inf"), 0) for name in passes}
for _ in range(rounds):
    for name, read in passes.items():
        wall, cpu = time.perf_counter(), time.process_time()
        n = read()
        wall, cpu = time.perf_counter() - wall, time.process_time() - cpu
        best[name] = (min(best[name][0], wall), min(best[name][1], cpu), n)
for name in passes:
    print(name, *best[name])
"""
ROUNDS = 5


def timed_passes(archive, module_dir):
    """{pass: (best wall time, best CPU time, entries or tags read)}."""
    env = dict(os.environ, PYTHONPATH=module_dir)
    done = subprocess.run([PYTHON, "-c", READERS, archive, str(ROUNDS)], capture_output=True, text=True, env=env)
    if done.returncode != 0:
        raise SystemExit(done.stderr)
    return {name: (float(wall), float(cpu), int(n)) for name, wall, cpu, n in (l.split() for l in done.stdout.splitlines())}


def main():
    build, files, keep = batch_vs_tifffile.arguments(sys.argv[1:])
    module_dir = os.path.join(os.path.abspath(build), "python")
    tmp = keep or tempfile.mkdtemp()
    os.makedirs(tmp, exist_ok=True)
    try:
        archive = batch_vs_tifffile.archive_in(tmp, build, files)
        t = timed_passes(archive, module_dir)
        (ours, ours_cpu, entries), (with_text, text_cpu, _), (theirs, theirs_cpu, tags) = t["values"], t["texts"], t["tifffile"]
        print(f"{files} files in {max(1, files // 100)} folders; one Python process, the readers in turn, "
              f"best of {ROUNDS} passes each (wall, CPU)")
        print(f"brellix, every entry and its values:  {ours:7.3f} s {ours_cpu:7.3f} s  {files / ours:8.0f} files/s  "
              f"{entries} entries")
        print(f"brellix, with each entry's text too:  {with_text:7.3f} s {text_cpu:7.3f} s  {files / with_text:8.0f} files/s")
        print(f"tifffile, every tag's value:          {theirs:7.3f} s {theirs_cpu:7.3f} s  {files / theirs:8.0f} files/s  "
              f"{tags} tags")
        ratio = theirs / ours
        print(f"brellix is {ratio:.1f} times as fast as tifffile ({theirs_cpu / ours_cpu:.1f} in CPU time; "
              f"{theirs / with_text:.1f} with texts); the goal is 3: {'met' if ratio >= 3 else 'missed'}")
        return 0 if ratio >= 3 else 1
    finally:
        if not keep:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
