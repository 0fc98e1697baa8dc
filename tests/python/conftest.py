"""What the tests of the Python module share: the module from the build tree,
brellix-dump and the sample maker to compare it with, and the files of other
writers (made once for the session, by the interop tests' writers.py).

The environment names them: PYTHONPATH the build tree's python folder,
BRELLIX_DUMP and BRELLIX_MAKE_SAMPLE the two programs.
"""
import json
import os
import shutil
import struct
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
# A sanitizer build's runtime, preloaded into this Python for the module: the
# other programs the tests run have their own, and get none.
PRELOAD = os.environ.pop("LD_PRELOAD", None)
sys.path.insert(0, os.path.join(HERE, "..", "interop"))

import writers  # noqa: E402


def python_env():
    """The environment of another Python that imports the module: its folder, and the preloaded runtime."""
    import brellix
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(os.path.abspath(brellix.__file__))))
    if PRELOAD:
        env["LD_PRELOAD"] = PRELOAD
    return env


def _program(variable):
    path = os.environ.get(variable)
    if not path or not os.access(path, os.X_OK):
        pytest.exit(f"{variable} must name the program (it is {path!r})", returncode=2)
    return path


@pytest.fixture(scope="session")
def dump():
    return _program("BRELLIX_DUMP")


@pytest.fixture(scope="session")
def make_sample():
    return _program("BRELLIX_MAKE_SAMPLE")


class Dump:
    """brellix-dump's JSON of a file, in its three forms."""

    def __init__(self, program):
        self.program = program

    def run(self, *args):
        return subprocess.run([self.program, *args], capture_output=True).stdout.decode("utf-8")

    def listing(self, path):
        return json.loads(self.run("--all", "--json", "--values", "--subifds", path))

    def findings(self, path, *options):
        return [json.loads(line) for line in self.run("--check", "--jsonl", *options, path).splitlines()]

    def map(self, path):
        return json.loads(self.run("--map", "--json", path))


@pytest.fixture(scope="session")
def brellix_dump(dump):
    return Dump(dump)


@pytest.fixture(scope="session")
def sample(tmp_path_factory, make_sample):
    path = str(tmp_path_factory.mktemp("sample") / "sample.tif")
    subprocess.run([make_sample, path], check=True)
    return path


def damaged_copies(files, out):
    """Classic TIFF files of other writers, each damaged one way, so that the check has findings to give:
    the first two entries of page 1 swapped, page 1's next offset pointing at itself, the file cut at two
    thirds, a value offset beyond the end."""
    made = []
    for path in files:
        data = bytearray(open(path, "rb").read())
        if data[:2] not in (b"II", b"MM") or struct.unpack(("<" if data[:2] == b"II" else ">") + "H", data[2:4])[0] != 42:
            continue
        order = "<" if data[:2] == b"II" else ">"
        first = struct.unpack(order + "I", data[4:8])[0]
        count = struct.unpack(order + "H", data[first:first + 2])[0]
        name = os.path.splitext(os.path.basename(path))[0]
        swapped = bytearray(data)
        a, b = first + 2, first + 14
        swapped[a:a + 12], swapped[b:b + 12] = data[b:b + 12], data[a:a + 12]
        looped = bytearray(data)
        looped[first + 2 + 12 * count:first + 6 + 12 * count] = struct.pack(order + "I", first)
        outside = bytearray(data)
        for k in range(count):
            at = first + 2 + 12 * k
            tag, kind, n = struct.unpack(order + "HHI", data[at:at + 8])
            if kind == 2 and n > 4:
                outside[at + 8:at + 12] = struct.pack(order + "I", len(data) + 1000)
                break
        for suffix, bytes_ in (("swapped", swapped), ("looped", looped), ("cut", data[:len(data) * 2 // 3]),
                               ("outside", outside)):
            target = os.path.join(out, f"{name}-{suffix}.tif")
            with open(target, "wb") as f:
                f.write(bytes_)
            made.append(target)
        if len(made) >= 24:
            break
    return made


@pytest.fixture(scope="session")
def other_files(tmp_path_factory, make_sample):
    """The interop tests' broad set of files of ImageMagick, libtiff's tools, GDAL, ExifTool and tifffile
    (the shapes, compressions, byte orders and directories each writes), the project's samples, and
    damaged copies."""
    root = tmp_path_factory.mktemp("writers")
    broad, samples, damaged = (str(root / name) for name in ("broad", "samples", "damaged"))
    for folder in (broad, samples, damaged):
        os.mkdir(folder)
    made = writers.broad_files(broad)
    failed = [f"{outputs}: {reason}" for outputs, reason in made.failed
              if not any(codec in outputs for codec in writers.OPTIONAL_CODECS)]
    if failed:
        pytest.fail("writers failed: " + "; ".join(failed))
    files = made.all_files()
    for args in ([], ["--big-endian"], ["--directories"], ["--directories", "--big-endian"]):
        path = os.path.join(samples, "sample" + "".join(args).replace("--", "-") + ".tif")
        subprocess.run([make_sample, path, *args], check=True)
        files.append(path)
    files += damaged_copies(files, damaged)
    if len(files) < 200:
        pytest.fail(f"only {len(files)} files were made")
    yield files
    shutil.rmtree(root, ignore_errors=True)
