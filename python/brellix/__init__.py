"""The facts of TIFF and BigTIFF files as Brellix reader reads them.

    import brellix
    f = brellix.open("scan.tif")
    for d in f.directories:
        for e in d.entries:
            print(d.kind, e.position, e.name, e.values)
    for finding in brellix.check("scan.tif", profile="baseline"):
        print(finding.pos, finding.code, finding.message)

open() and open_bytes() read a file's structure once: its pages, every
directory reached from them, and each entry with its byte position, tag,
name, type, count, value position, values and meaning. check() gives the
structure check's findings, map() what every byte is. Every attribute is
read-only and named as brellix-dump's JSON keys. A file that gives no facts
raises brellix.Error with the JSON's error code.
"""
from ._brellix import (  # noqa: F401
    ByteMap,
    ByteRange,
    ChangedError,
    CheckResult,
    CutShortError,
    Directory,
    DirectoryPointer,
    Entry,
    Error,
    File,
    Finding,
    FolderError,
    NotFoundError,
    NotRegularError,
    NotTiffError,
    PolicyError,
    Reach,
    UnreadableError,
    __version__,
    check,
    map,
    open,
    open_bytes,
    version,
)

__all__ = [
    "ByteMap", "ByteRange", "ChangedError", "CheckResult", "CutShortError", "Directory", "DirectoryPointer",
    "Entry", "Error", "File", "Finding", "FolderError", "NotFoundError", "NotRegularError", "NotTiffError", "PolicyError", "Reach",
    "UnreadableError",
    "check", "map", "open", "open_bytes", "version",
]
