#!/usr/bin/env python3
"""Compares what a program built against the installed library prints of a
file (file-facts: JSON Lines of its entries, findings and byte ranges) with
what brellix-dump writes of the same file.

usage: compare_facts.py BRELLIX_DUMP FILE_FACTS VERSION FILE...
"""
import json
import os
import subprocess
import sys


def dump(brellix_dump, *args):
    done = subprocess.run([brellix_dump, *args], capture_output=True)
    return done.stdout.decode("utf-8")


def expected(brellix_dump, path):
    listing = json.loads(dump(brellix_dump, "--all", "--json", "--values", "--subifds", path))
    if "error" in listing:
        return [{"error": listing["error"]}]
    lines = [{"format": listing["format"], "byteOrder": listing["byteOrder"], "pageCount": listing["pageCount"],
              "chainEnd": listing["chainEnd"]}]
    keys = ("number", "position", "tag", "name", "type", "typeName", "count", "valuePosition", "values")

    def directory(d):
        for e in d["entries"]:
            lines.append({"kind": d["kind"], "offset": d["offset"], **{k: e[k] for k in keys}, "text": e.get("text")})
        for sub in d.get("subIfds", []):
            if "error" not in sub:
                directory(sub)

    for page in listing["pages"]:
        directory(page)
    for line in dump(brellix_dump, "--check", "--jsonl", path).splitlines():
        f = json.loads(line)
        lines.append({k: f[k] for k in ("code", "severity", "pos", "ifd", "tag", "rule", "message")})
    for r in json.loads(dump(brellix_dump, "--map", "--json", path))["ranges"]:
        lines.append({k: r[k] for k in ("start", "end", "kind", "ifd", "tag")})
    return lines


def main():
    brellix_dump, program, version, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    problems = 0
    compared = 0
    for path in files:
        # A sanitizer build's library needs its runtimes loaded first into a program built without them.
        preload = os.environ.get("BRELLIX_PRELOAD")
        env = dict(os.environ, LD_PRELOAD=preload, ASAN_OPTIONS="detect_leaks=0") if preload else None
        done = subprocess.run([program, path], capture_output=True, env=env)
        ours = [json.loads(line) for line in done.stdout.decode("utf-8").splitlines()]
        if ours and "library" in ours[0]:
            if ours[0].pop("library") != version:
                print(f"FAIL {path}: the program ran with another version of the library")
                problems += 1
        theirs = expected(brellix_dump, path)
        if ours != theirs:
            problems += 1
            print(f"FAIL {path}: {len(ours)} lines, brellix-dump's {len(theirs)}")
            for a, b in zip(ours, theirs):
                if a != b:
                    print(f"     program:      {a}\n     brellix-dump: {b}")
                    break
        compared += len(theirs)
    print(f"{len(files)} files, {compared} entries, findings and ranges compared, {problems} differing")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
