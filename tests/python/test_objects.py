"""The module's objects: read-only, values as Python numbers or NumPy arrays
of the type's own dtype, the check's options, paths of every form, and
objects that outlive their file."""
import os
import struct
import subprocess
import sys

import numpy
import pytest

import brellix
from conftest import python_env

# (type code, struct format of one value, 20 values)
TYPES = [
    (1, "B", list(range(20))), (3, "H", [65535 - k for k in range(20)]), (4, "I", [4000000000 + k for k in range(20)]),
    (6, "b", [-k for k in range(20)]), (8, "h", [-30000 + k for k in range(20)]), (9, "i", [-2000000000 + k for k in range(20)]),
    (11, "f", [0.5 * k - 3 for k in range(20)]), (12, "d", [1e300 * (k - 10) for k in range(20)]),
    (5, "II", [(k + 1, 3) for k in range(20)]), (10, "ii", [(-k, 7) for k in range(20)]),
]


def tiff_of(entries, big_endian=False):
    """A classic TIFF of one page holding the entries (tag, type, format, values), their values after the IFD."""
    order = ">" if big_endian else "<"
    header = (b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, 8)
    ifd_size = 2 + 12 * len(entries) + 4
    data, fields = b"", b""
    for tag, kind, fmt, values in entries:
        flat = [x for v in values for x in (v if isinstance(v, tuple) else (v,))]
        payload = struct.pack(order + fmt[0] * len(flat), *flat)
        if len(payload) <= 4:
            fields += struct.pack(order + "HHI", tag, kind, len(values)) + payload.ljust(4, b"\0")
        else:
            fields += struct.pack(order + "HHII", tag, kind, len(values), 8 + ifd_size + len(data))
            data += payload
    return header + struct.pack(order + "H", len(entries)) + fields + struct.pack(order + "I", 0) + data


def test_many_values_are_a_read_only_array_of_the_types_dtype_and_few_a_tuple():
    many = [(60000 + k, kind, fmt, values) for k, (kind, fmt, values) in enumerate(TYPES)]
    few = [(61000 + k, kind, fmt, values[:3]) for k, (kind, fmt, values) in enumerate(TYPES)]
    for big in (False, True):
        page = brellix.open_bytes(tiff_of(many + few, big)).pages[0]
        dtypes = ["uint8", "uint16", "uint32", "int8", "int16", "int32", "float32", "float64", "uint32", "int32"]
        for e, (kind, fmt, values), dtype in zip(page.entries[:len(TYPES)], TYPES, dtypes):
            assert isinstance(e.values, numpy.ndarray)
            assert e.values.dtype == numpy.dtype(dtype)
            assert not e.values.flags.writeable
            assert e.values.tolist() == [list(v) if isinstance(v, tuple) else v for v in values]
        for e, (kind, fmt, values) in zip(page.entries[len(TYPES):], TYPES):
            assert e.values == tuple(values[:3]) and isinstance(e.values, tuple)
            assert all(type(v) is type(w) for v, w in zip(e.values, values))


def test_without_numpy_every_value_is_a_python_number():
    script = ("import sys\nsys.modules['numpy'] = None\nimport brellix\n"
              f"e = brellix.open_bytes(bytes.fromhex('{tiff_of([(60000, 3, 'H', list(range(40)))]).hex()}')).pages[0].entries[0]\n"
              "assert e.values == tuple(range(40)), e.values\nprint('tuple')\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=python_env())
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "tuple"


def test_ascii_values_are_strings_of_their_bytes_and_text_their_utf8():
    entries = [(305, 2, "B", list("Café\0Zürich\0".encode("utf-8"))), (306, 2, "B", list(b"caf\xe9\0"))]
    page = brellix.open_bytes(tiff_of(entries)).pages[0]
    utf8, latin1 = page.entries
    assert utf8.values == ("CafÃ©", "ZÃ¼rich")  # each byte its Latin-1 character, as in the JSON
    assert utf8.text == "Café\nZürich"
    assert latin1.values == ("café",)
    assert utf8.bytes == "Café\0Zürich\0".encode("utf-8")


def test_every_object_is_read_only(sample):
    f = brellix.open(sample)
    d = f.pages[0]
    e = d.entries[0]
    objects = [(f, "format"), (d, "offset"), (e, "tag"), (e, "values"), (brellix.check(sample, profile="baseline"), "errors"),
               (brellix.map(sample).ranges[0], "start")]
    for obj, attr in objects:
        before = getattr(obj, attr)
        with pytest.raises(AttributeError):
            setattr(obj, attr, 7)
        with pytest.raises(AttributeError):
            setattr(obj, "invented", 7)
        assert getattr(obj, attr) == before
    with pytest.raises(AttributeError):
        del e.tag


def test_the_checks_options(tmp_path):
    # A grey page without a resolution: told (info) by readers, a warning of baseline.
    grey = [(256, 3, "H", [8]), (257, 3, "H", [4]), (258, 3, "H", [8]), (259, 3, "H", [1]), (262, 3, "H", [1]),
            (273, 4, "I", [8 + 2 + 9 * 12 + 4]), (277, 3, "H", [1]), (278, 3, "H", [4]), (279, 4, "I", [32])]
    data = tiff_of(grey) + bytes(32)  # its strip right after the IFD
    assert brellix.check(data, profile="baseline").errors == 0
    codes = lambda result: {(f.code, f.severity) for f in result}  # noqa: E731
    assert ("required-tag-missing", "info") in codes(brellix.check(data))
    assert ("required-tag-missing", "warning") in codes(brellix.check(data, profile="baseline"))
    assert ("required-tag-missing", "warning") in codes(brellix.check(data, profile=["baseline", "geotiff"]))
    assert ("required-tag-missing", "error") in codes(brellix.check(data, severity={"required-tag-missing": "error"}))
    left = brellix.check(data, severity={"required-tag-missing": None})
    assert "required-tag-missing" not in {f.code for f in left}
    assert "baseline" not in brellix.check(data, profile="baseline").meets
    assert "readers" in brellix.check(data, profile="baseline").meets
    with pytest.raises(ValueError, match="no profile"):
        brellix.check(data, profile="tiff7")
    with pytest.raises(ValueError, match="no finding has the code"):
        brellix.check(data, severity={"made-up": "error"})
    with pytest.raises(ValueError, match="no severity"):
        brellix.check(data, severity={"required-tag-missing": "fatal"})
    policy = tmp_path / "masters.toml"
    policy.write_text('name = "masters"\n[page.rules]\ndpi = { test = "XResolution >= 300", severity = "warning" }\n')
    ruled = [f for f in brellix.check(data, policy=policy) if f.code == "policy"]
    assert [(f.rule, f.severity, f.profile) for f in ruled] == [("dpi", "warning", "policy")]
    policy.write_text('[page.rules]\ndpi = "XResolution >>= 300"\n')
    with pytest.raises(brellix.PolicyError) as broken:
        brellix.check(data, policy=str(policy))
    assert (broken.value.file, broken.value.line) == (str(policy), 2) and broken.value.column > 0
    assert str(broken.value).startswith(f"{policy}:2:") and isinstance(broken.value, ValueError)
    with pytest.raises(brellix.PolicyError) as missing:
        brellix.open_bytes(data).check(policy=tmp_path / "none.toml")
    assert missing.value.line == 0
    result = brellix.check(data)
    assert len(result) == len(result.findings) > 0
    assert [f.code for f in result] == [f.code for f in result.findings]
    assert result[-1].code == result.findings[-1].code
    with pytest.raises(IndexError):
        result[len(result)]


def test_paths_of_every_form_and_objects_that_outlive_their_file(tmp_path, sample):
    odd = tmp_path / "caf\udce9.tif"  # a name that is not UTF-8, as os.fsdecode gives it
    odd.write_bytes(open(sample, "rb").read())
    for path in (str(odd), os.fsencode(str(odd)), odd):
        f = brellix.open(path)
        assert f.pageCount == 3
    assert brellix.open(str(odd)).file == str(odd)
    entries = brellix.open(str(odd)).pages[2].entries
    os.remove(odd)
    assert entries[-1].values == ("Brellix",)
    assert entries[0].directory.page == 3
    assert entries[0].directory.parent is None
    assert brellix.open_bytes(open(sample, "rb").read()).file is None


def test_directories_know_their_way_there(tmp_path, make_sample):
    path = str(tmp_path / "directories.tif")
    subprocess.run([make_sample, path, "--directories"], check=True)
    f = brellix.open(path)
    page = f.pages[0]
    for d in f.directories[1:]:
        assert d.parent is not None and d.page == 1
        assert d.path[-1]["offset"] == d.offset and d.path[-1]["tag"] == d.tag
        assert d in d.parent.subIfds or any(r.ifd for r in d.alsoReached)
    assert page.parent is None and page.path == [] and page in f.directories
    interop = [d for d in f.directories if d.kind == "Interop"]
    assert interop and interop[0].entries[0].name == "InteroperabilityIndex"
    assert hash(f.directories[1]) == hash(brellix.open(path).directories[1])
