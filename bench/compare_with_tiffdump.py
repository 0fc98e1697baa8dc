#!/usr/bin/env python3
"""Times brellix-dump against tiffdump on the same generated files, in one run.

usage: compare_with_tiffdump.py BUILD_DIR [RUNS]
Prints, per file and per output form of brellix-dump (the table, --json and
--json --values), the best wall time of each tool over RUNS runs, their ratio,
and the lister's peak resident memory.
"""
import os
import subprocess
import sys
import tempfile
import time

FORMS = (("table", []), ("json", ["--json"]), ("json+values", ["--json", "--values"]))


def best_time(command, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def peak_kib(command):
    # ru_maxrss of the children is the largest of any child so far, so measure in a fresh process.
    probe = ("import resource,subprocess,sys;"
             "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,check=True);"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    return int(subprocess.run([sys.executable, "-c", probe] + command, capture_output=True, text=True,
                              check=True).stdout)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    maker = os.path.join(build, "tools", "make-sample-tiff")
    dump = os.path.join(build, "cli", "brellix-dump")
    with tempfile.TemporaryDirectory() as tmp:
        print(f"{'file':<16}{'form':<13}{'brellix-dump':>14}{'tiffdump':>12}{'ratio':>8}{'peak MiB':>10}")
        for entries in (1000, 65535):
            for order in ("le", "be"):
                path = os.path.join(tmp, f"{entries}-{order}.tif")
                subprocess.run([maker, path, "--entries", str(entries)] + (["--big-endian"] if order == "be" else []),
                               check=True)
                theirs = best_time(["tiffdump", path], runs)
                for name, options in FORMS:
                    ours = best_time([dump] + options + [path], runs)
                    peak = peak_kib([dump] + options + [path]) / 1024
                    print(f"{os.path.basename(path):<16}{name:<13}{ours * 1000:>12.1f}ms{theirs * 1000:>10.1f}ms"
                          f"{ours / theirs:>8.2f}{peak:>10.1f}")


if __name__ == "__main__":
    main()
