#!/usr/bin/env python3
"""Prints a PNG file's pixel size as WIDTHxHEIGHT, after checking that its
image data holds exactly that many rows of that many pixels."""
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # by colour type

data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(f"{sys.argv[1]}: not a PNG file")
chunks, pos = {}, 8
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + length])
    pos += 12 + length
width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
if interlace:
    sys.exit(f"{sys.argv[1]}: interlaced")
pixels = zlib.decompress(b"".join(chunks[b"IDAT"]))
row = 1 + (width * CHANNELS[colour] * depth + 7) // 8  # a filter byte, then the row
if len(pixels) != height * row:
    sys.exit(f"{sys.argv[1]}: {len(pixels)} bytes of image data for {width}x{height}")
print(f"{width}x{height}")
