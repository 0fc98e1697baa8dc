#!/usr/bin/env python3
"""Times brellix-dump --check --data against libtiff alone and tiffinfo -D, in one run.

usage: data_check_vs_libtiff.py BUILD_DIR [--quick]

Makes a corpus of at least 200 files in TMPDIR with tiffcp and ImageMagick:
RGB, greyscale 16-bit and bilevel images of several sizes, in strips and
tiles, in every compression tiffcp has (none, LZW, LZW with a predictor,
Deflate, JPEG, PackBits, LZMA, ZSTD, WebP, LERC; CCITT Group 3 and 4 and JBIG
for bilevel). Then times, best of three:
  brellix-dump --check --data -j 1 FILES         against
  decode-floor FILES (libtiff decoding the same strips in one process; goal: at most 1.2 x)
  a loop of tiffinfo -D over the files, one process a file, against
  brellix-dump --check --data FILES (every core: the lister's default; goal:
  at most 0.5 x), with its CPU use against the cores there are
and the peak resident memory (GNU time) of brellix-dump --check --data on a
1 GiB image of 16-bit RGB, uncompressed and Deflate (goal: under 64 MiB), and
how long the Picture dock's decoding of a 20,000 x 20,000 page takes for a
1000 x 1000 box (goal: within 2 s): in strips, uncompressed and LZW, and
tiled JPEG with a reduced-resolution SubIFD.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

COMPRESSIONS = ["none", "lzw", "lzw:2", "zip", "zip:2", "jpeg", "packbits", "lzma", "zstd", "webp", "lerc"]
BILEVEL = ["none", "g3", "g3:2d", "g4", "packbits", "jbig"]


def run(*command, **kw):
    return subprocess.run(list(command), check=True, capture_output=True, **kw)


def make_corpus(tmp):
    sources, bilevels = [], []
    for i, (w, h) in enumerate([(256, 256), (640, 480), (1024, 768), (333, 211), (1500, 1000)]):
        rgb = os.path.join(tmp, f"rgb{i}.tif")
        run("convert", "-size", f"{w}x{h}", "-seed", str(i), "plasma:fractal", "-depth", "8", rgb)
        grey = os.path.join(tmp, f"grey{i}.tif")
        run("convert", rgb, "-colorspace", "gray", "-depth", "16", grey)
        bw = os.path.join(tmp, f"bw{i}.tif")
        run("convert", rgb, "-monochrome", "-depth", "1", bw)
        sources += [rgb, grey]
        bilevels.append(bw)
    files = []
    for n, src in enumerate(sources):
        for scheme in COMPRESSIONS:
            for layout in (["-r", "16"], ["-t", "-w", "64", "-l", "64"]):
                out = os.path.join(tmp, f"c{n}-{scheme.replace(':', '')}-{layout[0][1]}.tif")
                if scheme in ("jpeg", "webp") and "grey" in src:
                    continue  # 16-bit samples: neither takes them
                if subprocess.run(["tiffcp", "-c", scheme, *layout, src, out], capture_output=True).returncode == 0:
                    files.append(out)
    for n, src in enumerate(bilevels):
        for scheme in BILEVEL:
            out = os.path.join(tmp, f"b{n}-{scheme.replace(':', '')}.tif")
            layout = [] if scheme == "jbig" else ["-r", "64"]
            if subprocess.run(["tiffcp", "-c", scheme, *layout, src, out], capture_output=True).returncode == 0:
                files.append(out)
    for n, src in enumerate(sources[:4]):
        for scheme in ("lzw", "zip", "jpeg"):
            out = os.path.join(tmp, f"m{n}-{scheme}.tif")
            if scheme == "jpeg" and "grey" in src:
                continue
            run("convert", src, "-compress", scheme, out)
            files.append(out)
    return files


def best(command, runs=3, shell=False):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=False, capture_output=True, shell=shell)
        times.append(time.perf_counter() - start)
    return min(times)


def timed(command):
    """Wall seconds, CPU seconds and peak KiB of one run, by GNU time."""
    out = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M", *command], capture_output=True, text=True)
    wall, user, system, peak = out.stderr.strip().splitlines()[-1].split()
    return float(wall), float(user) + float(system), int(peak)


def main():
    build = os.path.abspath(sys.argv[1])
    quick = "--quick" in sys.argv
    dump = os.path.join(build, "cli", "brellix-dump")
    floor = os.path.join(build, "bench", "decode-floor")
    picture = os.path.join(build, "bench", "picture-timing")
    tmp = tempfile.mkdtemp(prefix="brellix-data-bench-", dir=os.environ.get("TMPDIR"))
    failed = []
    try:
        files = make_corpus(tmp)
        size = sum(os.path.getsize(f) for f in files)
        print(f"corpus: {len(files)} files, {size / 2**20:.1f} MiB, from tiffcp and ImageMagick")
        if len(files) < 200:
            failed.append(f"only {len(files)} files")
        print(run(floor, *files, text=True).stdout.strip(), "(libtiff alone)")
        ours1 = best([dump, "--check", "--data", "-j", "1", *files])
        alone = best([floor, *files])
        loop = best(" ".join(f"tiffinfo -D '{f}' >/dev/null 2>&1;" for f in files), shell=True)
        cores = os.cpu_count()
        wall, cpu, _ = timed([dump, "--check", "--data", *files])
        print(f"brellix-dump --check --data -j 1: {ours1:.3f} s")
        print(f"libtiff alone in one process:     {alone:.3f} s   ratio {ours1 / alone:.2f} (goal <= 1.2)")
        print(f"tiffinfo -D loop:                 {loop:.3f} s   ratio {ours1 / loop:.2f} with -j 1")
        print(f"brellix-dump --check --data (all {cores} cores): {wall:.3f} s wall, ratio {wall / loop:.2f} to the "
              f"tiffinfo -D loop (goal <= 0.5); {cpu:.3f} s CPU, {cpu / max(wall, 1e-9):.1f} cores busy on average")
        failed += [] if ours1 / alone <= 1.2 else ["1.2 x libtiff"]
        failed += [] if wall / loop <= 0.5 else ["0.5 x tiffinfo -D"]

        # 1 GiB of 16-bit RGB: 16,384 x 10,923 pixels of 6 bytes.
        for compression, name in ((1, "uncompressed"), (8, "Deflate")):
            big = os.path.join(tmp, f"gib-{name}.tif")
            run(floor, "--make", big, "16384", "10923", "16", str(compression))
            wall, _, peak = timed([dump, "--check", "--data", big])
            print(f"1 GiB 16-bit RGB, {name} ({os.path.getsize(big) / 2**20:.0f} MiB on disk): {wall:.2f} s, "
                  f"peak {peak / 1024:.1f} MiB (goal < 64)")
            failed += [] if peak < 64 * 1024 else [f"memory on the {name} GiB image"]
            os.remove(big)

        # The Picture dock's decoding of a 20,000 x 20,000 page.
        shapes = [("uncompressed strips", ["1"]), ("LZW strips", ["5"]), ("tiled JPEG with a reduced SubIFD", ["7", "256", "16"])]
        for name, make in shapes[: 1 if quick else 3]:
            page = os.path.join(tmp, "page.tif")
            run(floor, "--make", page, "20000", "20000", "8", *make)
            said = run(picture, page, "1000", "1000", text=True).stdout.strip()
            seconds = float(said.split()[0])
            print(f"picture of 20,000 x 20,000, {name}: {said} (goal <= 2 s)")
            failed += [] if seconds <= 2 else [f"picture of {name}"]
            os.remove(page)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for f in failed:
        print("goal missed:", f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
