"""The README's Python example, run as it is written on the project's sample
(named scan.tif as there), prints what brellix-dump says of it."""
import os
import re
import shutil
import subprocess
import sys

import brellix
from conftest import python_env

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def example():
    text = open(README, encoding="utf-8").read()
    section = text[text.index("### From Python"):]
    return re.search(r"```python\n(.*?)```", section, re.S).group(1)


def test_the_readme_example_runs_and_prints_the_first_pages_entries_and_the_findings(tmp_path, sample, brellix_dump):
    code = example()
    assert len(code.strip().splitlines()) == 5
    shutil.copy(sample, tmp_path / "scan.tif")
    done = subprocess.run([sys.executable, "-c", code], cwd=tmp_path, capture_output=True, text=True, env=python_env())
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    entries = brellix_dump.listing(sample)["pages"][0]["entries"]
    assert len(lines) == len(entries) + 1
    for line, e in zip(lines, entries):
        assert line.startswith(f"{e['position']} {e['name']} "), line
        assert line.endswith(" " + str(e.get("text"))), line
    # The sample keeps every rule of baseline TIFF too.
    assert lines[-1] == "[]"
