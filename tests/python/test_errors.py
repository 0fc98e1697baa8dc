"""Errors as Python exceptions carrying the JSON's error codes and brellix-dump's
messages: a file that is not TIFF, one that is missing, one cut short, and the rest."""
import json
import os
import shutil
import subprocess

import pytest

import brellix


def json_error(brellix_dump, path):
    """brellix-dump's error object for the file."""
    return json.loads(brellix_dump.run("--json", path))["error"]


@pytest.fixture()
def files(tmp_path, sample):
    made = {}
    made["text"] = tmp_path / "notes.tif"
    made["text"].write_text("notes, not an image\n")
    made["empty"] = tmp_path / "empty.tif"
    made["empty"].write_bytes(b"")
    made["cut"] = tmp_path / "cut.tif"
    made["cut"].write_bytes(open(sample, "rb").read()[:100])  # its first IFD lies further on
    made["missing"] = tmp_path / "missing.tif"
    made["folder"] = tmp_path / "folder.tif"
    made["folder"].mkdir()
    made["fifo"] = tmp_path / "pipe.tif"
    os.mkfifo(made["fifo"])
    return {k: str(v) for k, v in made.items()}


@pytest.mark.parametrize("kind, error, code, builtin", [
    ("text", brellix.NotTiffError, "not-tiff", None),
    ("empty", brellix.NotTiffError, "not-tiff", None),
    ("cut", brellix.CutShortError, "cut-short", None),
    ("missing", brellix.NotFoundError, "not-found", FileNotFoundError),
    ("folder", brellix.FolderError, "folder", IsADirectoryError),
    ("fifo", brellix.NotRegularError, "not-regular", OSError),  # refused, never opened for reading
])
def test_each_failure_is_its_exception_with_the_json_code_and_message(files, brellix_dump, kind, error, code, builtin):
    path = files[kind]
    for attempt in (lambda: brellix.open(path), lambda: brellix.map(path)):
        with pytest.raises(error) as raised:
            attempt()
        assert raised.value.code == code
        assert isinstance(raised.value, brellix.Error)
        if builtin:
            assert isinstance(raised.value, builtin)
        theirs = json_error(brellix_dump, path)
        assert theirs["code"] == code
        # The lister names the file in its message where the system's reason does not; it tells of -r for a folder.
        assert str(raised.value) in (theirs["message"], f"{path}: {theirs['message']}",
                                     f"{path}: {theirs['message'].replace(' (use -r)', '')}")


def test_bytes_that_are_no_tiff(files):
    with pytest.raises(brellix.NotTiffError, match="not a TIFF file: bytes 0-1 are 'PK', not 'II' or 'MM'"):
        brellix.open_bytes(b"PK\x03\x04 an archive")
    with pytest.raises(brellix.CutShortError):
        brellix.open_bytes(open(files["cut"], "rb").read())
    with pytest.raises(TypeError):
        brellix.open_bytes("a str is no bytes")


def test_a_file_that_is_not_tiff_is_checked_as_one_error_finding(files, brellix_dump):
    for kind in ("text", "empty", "cut"):
        ours = [(f.code, f.severity, f.pos, f.message) for f in brellix.check(files[kind])]
        theirs = [(f["code"], f["severity"], f["pos"], f["message"]) for f in brellix_dump.findings(files[kind])]
        assert ours == theirs and len(ours) == 1 and ours[0][1] == "error"
    with pytest.raises(brellix.NotFoundError):
        brellix.check(files["missing"])


def test_a_file_cut_short_while_it_is_read_is_changed(tmp_path, make_sample):
    # Larger than the cache of the file's first bytes, so that the check reads its values from the file again.
    path = str(tmp_path / "large.tif")
    subprocess.run([make_sample, path, "--entries", "65535"], check=True)
    f = brellix.open(path)
    os.truncate(path, os.path.getsize(path) // 2)
    with pytest.raises(brellix.ChangedError) as raised:
        f.check()
    assert raised.value.code == "changed"
    assert "shrank while it was read" in str(raised.value)
