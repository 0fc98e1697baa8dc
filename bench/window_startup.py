#!/usr/bin/env python3
"""Times the window's start on a private X display (Xvfb, no window manager),
from starting the program to its window being mapped and to its pixels being
painted for good (window-shown: the last change of the window's image before
it stays still for a second).

usage: window_startup.py BUILD_DIR [RUNS] [--table]

Without --table: the 19-entry sample against a page of 65,535 entries.
With --table: each file's window against minimal-table-view showing the same
rows (written beforehand from brellix-dump --json, not timed), the runs
interleaved; on each page of 65,535 entries the window passes when its
median painted time is at most 1.1 times the minimal program's. The exit
status is 1 when one does not. The minimal program is also timed with its
lines kept as read and each cell made when shown (--lines), the least it
can do, and that ratio shown beside.
Needs Xvfb, and bench/window-shown built (it needs Xlib).
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

TITLE = "Brellix       "
LIMIT = 1.1


def start_display():
    """A private Xvfb with a black root, and its display name."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-br", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, f":{number}"


def time_window(build, command, env):
    """(mapped ms, painted ms) of one start of `command`."""
    timer = os.path.join(build, "bench", "window-shown")
    out = subprocess.run([timer, TITLE] + command, env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"{' '.join(command)}: {out.stderr.strip()}")
    words = out.stdout.split()
    return float(words[1]), float(words[3])


def write_rows(build, tiff, rows_path):
    """The rows the window lists for the file's first page, one a line, cells between tabs."""
    dump = subprocess.run([os.path.join(build, "cli", "brellix-dump"), "--json", tiff], capture_output=True, check=True)
    rows = json.loads(dump.stdout)["pages"][0]["rows"]

    def cell(text):  # a control character as the window shows it, so that tabs and lines stay apart
        return "".join(f"\\x{ord(c):02X}" if ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F else c for c in text)

    with open(rows_path, "w", encoding="utf-8") as out:
        for row in rows:
            out.write("\t".join(cell(c) for c in row) + "\n")
    return len(rows)


def summary(times):
    """best and median of mapped and painted."""
    mapped, painted = [t[0] for t in times], [t[1] for t in times]
    return min(mapped), statistics.median(mapped), min(painted), statistics.median(painted)


def sample_against_large(build, runs, env, tmp):
    maker = os.path.join(build, "tools", "make-sample-tiff")
    sample, large = os.path.join(tmp, "sample.tif"), os.path.join(tmp, "65535.tif")
    subprocess.run([maker, sample], check=True)
    subprocess.run([maker, large, "--entries", "65535"], check=True)
    program = os.path.join(build, "ui", "brellix")
    files = (("sample (19 entries)", sample), ("65,535 entries", large))
    for _, path in files:  # fonts, libraries and the file in the page cache
        time_window(build, [program, path], env)
    times = {name: [] for name, _ in files}
    for _ in range(runs):
        for name, path in files:
            times[name].append(time_window(build, [program, path], env))
    print(f"{runs} runs; ms from start      mapped best/median   painted best/median")
    medians = {}
    for name, _ in files:
        mb, mm, pb, pm = summary(times[name])
        medians[name] = pm
        print(f"{name:<28} {mb:7.1f} {mm:7.1f}          {pb:7.1f} {pm:7.1f}")
    print(f"painted median ratio 65,535 / sample: {medians['65,535 entries'] / medians['sample (19 entries)']:.2f}")


def window_against_table(build, runs, env, tmp):
    maker = os.path.join(build, "tools", "make-sample-tiff")
    subprocess.run([maker, os.path.join(tmp, "sample.tif")], check=True)
    subprocess.run([maker, os.path.join(tmp, "65535.tif"), "--entries", "65535"], check=True)
    subprocess.run([os.path.join(build, "bench", "make-bench-shapes"), tmp], check=True)
    files = [("sample (19 entries)", "sample.tif"), ("65,535 entries", "65535.tif"), ("shape a", "a.tif")]
    judged = ("65,535 entries", "shape a")  # the sample is shown for the start of a small page
    window = os.path.join(build, "ui", "brellix")
    table = os.path.join(build, "bench", "minimal-table-view")
    # brellix; the minimal program with its cells made as it reads (the yardstick
    # the verdict and exit status follow); and with its lines kept, a cell made
    # when shown, the least it can do.
    programs = ("brellix", "minimal", "lines")
    commands = {}
    for name, file in files:
        tiff = os.path.join(tmp, file)
        rows_path = tiff + ".rows"
        count = write_rows(build, tiff, rows_path)
        commands[name] = {"brellix": [window, tiff], "minimal": [table, rows_path, TITLE],
                          "lines": [table, "--lines", rows_path, TITLE]}
        print(f"{name:<20} {count:6d} rows")
    for name, _ in files:  # fonts, libraries and the files in the page cache
        for command in commands[name].values():
            time_window(build, command, env)
    times = {(name, who): [] for name, _ in files for who in programs}
    for run in range(runs):
        for name, _ in files:
            # Each program in turn, starting with a different one each run.
            for k in range(len(programs)):
                who = programs[(run + k) % len(programs)]
                times[(name, who)].append(time_window(build, commands[name][who], env))
    print(f"\n{runs} runs interleaved; ms from start to the window mapped and to its rows painted, best / median")
    print("minimal: cells made as the rows are read; lines: lines kept, a cell made when shown")
    print(f"{'file':<20} {'program':<8} {'mapped':>15} {'painted':>15}")
    verdicts = []
    for name, _ in files:
        figures = {}
        for who in programs:
            figures[who] = summary(times[(name, who)])
            print(f"{name:<20} {who:<8} " + " ".join(f"{v:7.1f}" for v in figures[who]))
        b = figures["brellix"]
        for who in programs[1:]:
            m = figures[who]
            ratio = b[3] / m[3]
            line = f"{'':<20} / {who:<8} mapped {b[1] / m[1]:.2f} (best {b[0] / m[0]:.2f})   painted {ratio:.2f} " \
                   f"(best {b[2] / m[2]:.2f})"
            if name in judged:
                ok = ratio <= LIMIT
                if who == "minimal":
                    verdicts.append(ok)
                line += f"   {'<=' if ok else '>'} {LIMIT}: {'pass' if ok else 'FAIL'}"
            print(line)
    return all(verdicts)


def main():
    args = [a for a in sys.argv[1:] if a != "--table"]
    table = len(args) != len(sys.argv) - 1
    build = args[0] if args else "build"
    runs = int(args[1]) if len(args) > 1 else 9
    xvfb, display = start_display()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            home = os.path.join(tmp, "home")
            runtime = os.path.join(tmp, "runtime")
            os.makedirs(home)
            os.makedirs(runtime, mode=0o700)
            # Settings and caches of a fresh user, the same for every run.
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home,
                       XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       XDG_RUNTIME_DIR=runtime)
            if table:
                return 0 if window_against_table(build, runs, env, tmp) else 1
            sample_against_large(build, runs, env, tmp)
            return 0
    finally:
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
