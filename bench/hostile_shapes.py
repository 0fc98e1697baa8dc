#!/usr/bin/env python3
"""Times brellix-dump and measures the window's memory on hostile files, in one run.

usage: hostile_shapes.py BUILD_DIR

Makes in TMPDIR, with nothing but Python's struct:
  shared-end-to-end  8 MB: 40 pages whose StripOffsets and StripByteCounts
                     all point at the same two arrays of 1,000,000 one-byte
                     strips lying end to end
  shared-same-byte   the same, every strip on one byte
  shared-scattered   the same, the strips a byte apart (1,000,000 distinct
                     ranges: more than the model keeps)
  reverse-entries    one directory of 65,535 entries in descending tag order
Then, for each, the wall time and peak resident memory (GNU time) of
brellix-dump --map --json (and its output's size) and of brellix-dump
--check, and the window's peak memory, offscreen, once with every dock
hidden and once with every dock shown (its settings in a folder of the
run's own), killed after it has had several seconds to read the file.
Goals on the shared-strips files: --map under 64 MiB and 1 s with under
10 MB of output; the window under 150 MiB. The exit status is 1 when one is
missed.
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

PAGES = 40
STRIPS = 1_000_000
WINDOW_SECONDS = 6


def shared_strips(path, offset_of):
    """PAGES pages sharing one StripOffsets and one StripByteCounts array."""
    data_at = 8
    data_len = 2 * STRIPS
    offsets_at = data_at + data_len
    counts_at = offsets_at + 4 * STRIPS
    ifds_at = counts_at + 4 * STRIPS
    entries = 9
    ifd_size = 2 + 12 * entries + 4
    out = bytearray(b"II*\x00" + struct.pack("<I", ifds_at))
    out += bytes(data_len)
    out += struct.pack(f"<{STRIPS}I", *(data_at + offset_of(i) for i in range(STRIPS)))
    out += struct.pack(f"<{STRIPS}I", *([1] * STRIPS))
    for page in range(PAGES):
        at = ifds_at + page * ifd_size
        following = at + ifd_size if page + 1 < PAGES else 0
        fields = [(256, 4, 1, 1), (257, 4, 1, STRIPS), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
                  (273, 4, STRIPS, offsets_at), (277, 3, 1, 1), (278, 4, 1, 1), (279, 4, STRIPS, counts_at)]
        out += struct.pack("<H", entries)
        for tag, kind, count, value in fields:
            out += struct.pack("<HHII", tag, kind, count, value)
        out += struct.pack("<I", following)
    with open(path, "wb") as f:
        f.write(out)


def reverse_entries(path):
    out = bytearray(b"II*\x00" + struct.pack("<IH", 8, 65535))
    for i in range(65535):
        out += struct.pack("<HHII", 65535 - i, 3, 1, 1)
    out += struct.pack("<I", 0)
    with open(path, "wb") as f:
        f.write(out)


def timed(command, env=None, stdout=None):
    """(wall seconds, peak MiB) of a command run under GNU time."""
    report = tempfile.NamedTemporaryFile(delete=False)
    report.close()
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, env=env,
                   stdout=stdout or subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    with open(report.name) as f:
        kib = int(re.findall(r"^(\d+)$", f.read(), re.M)[-1])
    os.unlink(report.name)
    return wall, kib / 1024


def window_peak(build, path, docks_shown, tmp):
    """The window's peak MiB on `path`, offscreen, after WINDOW_SECONDS."""
    config = tempfile.mkdtemp(dir=tmp)
    if docks_shown:
        os.makedirs(os.path.join(config, "brellix"))
        with open(os.path.join(config, "brellix", "brellix.ini"), "w") as f:
            f.write("[window]\n")
            for dock in ("Directories", "Bytes", "ByteMap", "Problems", "Find", "Picture"):
                f.write(f"docks\\{dock}=true\n")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=config)
    report = os.path.join(config, "time")
    window = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report, os.path.join(build, "ui", "brellix"), path],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(WINDOW_SECONDS)
    # GNU time passes the signal on and still writes what it measured.
    subprocess.run(["pkill", "-INT", "-P", str(window.pid)])
    window.wait()
    with open(report) as f:
        return int(re.findall(r"^(\d+)$", f.read(), re.M)[-1]) / 1024


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    dump = os.path.join(build, "cli", "brellix-dump")
    tmp = tempfile.mkdtemp(prefix="brellix-hostile-", dir=os.environ.get("TMPDIR"))
    missed = []
    try:
        shapes = {
            "shared-end-to-end": lambda p: shared_strips(p, lambda i: i),
            "shared-same-byte": lambda p: shared_strips(p, lambda i: 0),
            "shared-scattered": lambda p: shared_strips(p, lambda i: 2 * i),
            "reverse-entries": reverse_entries,
        }
        print(f"{'shape':<20}{'size MB':>8}{'map s':>8}{'map MiB':>9}{'map out KB':>11}{'check s':>9}"
              f"{'check MiB':>10}{'window MiB':>11}{'all docks':>10}")
        for name, make in shapes.items():
            path = os.path.join(tmp, name + ".tif")
            make(path)
            out = os.path.join(tmp, name + ".json")
            with open(out, "wb") as f:
                map_s, map_mib = timed([dump, "--map", "--json", path], stdout=f)
            map_mb = os.path.getsize(out) / 1e6
            check_s, check_mib = timed([dump, "--check", path])
            hidden = window_peak(build, path, False, tmp)
            shown = window_peak(build, path, True, tmp)
            print(f"{name:<20}{os.path.getsize(path) / 1e6:>8.1f}{map_s:>8.2f}{map_mib:>9.1f}{map_mb * 1000:>11.1f}"
                  f"{check_s:>9.2f}{check_mib:>10.1f}{hidden:>11.1f}{shown:>10.1f}")
            if name.startswith("shared") and name != "shared-scattered":
                if map_mib >= 64 or map_s >= 1 or map_mb >= 10:
                    missed.append(f"{name}: --map {map_s:.2f} s, {map_mib:.1f} MiB, {map_mb:.2f} MB")
            if name.startswith("shared") and max(hidden, shown) >= 150:
                missed.append(f"{name}: the window {max(hidden, shown):.1f} MiB")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if missed:
        print("missed: " + "; ".join(missed))
        return 1
    print("every goal met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
