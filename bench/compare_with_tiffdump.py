#!/usr/bin/env python3
"""Times brellix-dump against tiffdump and the floor listing, side by side in one run.

usage: compare_with_tiffdump.py BUILD_DIR [RUNS] [--check]

The page shapes come from make-bench-shapes: a (known tags, five in eight a
text out of line), b (tags 1 to 65,535), c (LONG arrays of 16), d (a in
big-endian order), e (255 pages of 200 entries, listed with --all), f (a as
BigTIFF), and a chain of 100,000 pages of 10 entries. Every program's output
is read through a pipe. For each shape it prints the best wall time over RUNS
runs (taken in turns, so that each form sees the same machine) of the table,
--json and --json --values, of tiffdump (default options) and of the floor
(bench/floor_listing.c), their ratios, and each form's peak resident memory.

Before timing, it checks that the floor prints exactly the lister's table;
with --check it does only that, and exits 1 when they differ.
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import time

SHAPES = (
    ("a", "a.tif", []),
    ("b", "b.tif", []),
    ("c", "c.tif", []),
    ("d", "d.tif", []),
    ("e", "e.tif", ["--all"]),
    ("f", "f.tif", []),
    ("chain, page 100000", "chain.tif", ["--page", "100000"]),
    ("chain, all", "chain.tif", ["--all"]),
)
FORMS = (("table", []), ("json", ["--json"]), ("json+values", ["--json", "--values"]))

# The goals: each form against tiffdump, the table against the floor.
GOAL_TIFFDUMP = 0.25
GOAL_FLOOR = 1.15
GOAL_FLOOR_CHAIN = 1.3
GOAL_PEAK_MIB = 32


def run_piped(command):
    """Runs the command with its output read through a pipe; returns the seconds taken and the output's digest."""
    digest = hashlib.sha256()
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    fd = process.stdout.fileno()
    while True:
        chunk = os.read(fd, 1 << 20)
        if not chunk:
            break
        digest.update(chunk)
    process.wait()
    elapsed = time.perf_counter() - start
    process.stdout.close()
    if process.returncode != 0:
        raise RuntimeError(f"{command} exited {process.returncode}")
    return elapsed, digest.hexdigest()


def peak_mib(command):
    """The command's largest resident set, as GNU time reports it (a fork of this
    interpreter would count the interpreter's own memory)."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    check_only = "--check" in sys.argv[1:]
    build = args[0] if args else "build"
    runs = int(args[1]) if len(args) > 1 else 7
    dump = os.path.join(build, "cli", "brellix-dump")
    floor = os.path.join(build, "bench", "floor-listing")
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([os.path.join(build, "bench", "make-bench-shapes"), tmp], check=True)
        differ = []
        for name, file, options in SHAPES:
            path = os.path.join(tmp, file)
            if run_piped([dump] + options + [path])[1] != run_piped([floor] + options + [path])[1]:
                differ.append(name)
        if differ:
            print("the floor's output differs from the table's on: " + ", ".join(differ))
            return 1
        print("the floor prints exactly the table on every shape")
        if check_only:
            return 0

        print(f"{len(os.sched_getaffinity(0))} cores; best of {runs} runs, output through a pipe")
        header = (f"{'shape':<20}{'form':<13}{'time':>10}{'/tiffdump':>11}{'/floor':>8}{'peak MiB':>10}")
        print(header)
        missed = []
        for name, file, options in SHAPES:
            path = os.path.join(tmp, file)
            chain = file == "chain.tif"
            commands = {form: [dump] + extra + options + [path] for form, extra in FORMS}
            commands["floor"] = [floor] + options + [path]
            if not chain:
                commands["tiffdump"] = ["tiffdump", path]
            best = {form: float("inf") for form in commands}
            for _ in range(runs if not (chain and "--all" in options) else max(3, runs // 2)):
                for form, command in commands.items():
                    best[form] = min(best[form], run_piped(command)[0])
            for form, command in commands.items():
                peak = peak_mib(command)
                against_tiffdump = best[form] / best["tiffdump"] if "tiffdump" in best else None
                against_floor = best[form] / best["floor"]
                cells = f"{name:<20}{form:<13}{best[form] * 1000:>8.1f}ms"
                cells += f"{against_tiffdump:>11.2f}" if against_tiffdump is not None else f"{'':>11}"
                cells += f"{against_floor:>8.2f}{peak:>10.1f}"
                print(cells)
                if form in ("table", "json", "json+values") and peak >= GOAL_PEAK_MIB:
                    missed.append(f"{name} {form}: {peak:.1f} MiB")
                if form in ("table", "json") and against_tiffdump is not None and against_tiffdump > GOAL_TIFFDUMP:
                    missed.append(f"{name} {form}: {against_tiffdump:.2f} x tiffdump")
                # The chain's goal is for listing it whole; its last page alone has none.
                floor_goal = None if chain and "--all" not in options else GOAL_FLOOR_CHAIN if chain else GOAL_FLOOR
                if form == "table" and floor_goal is not None and against_floor > floor_goal:
                    missed.append(f"{name} table: {against_floor:.2f} x the floor")
        print("goals met" if not missed else "goals missed: " + "; ".join(missed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
