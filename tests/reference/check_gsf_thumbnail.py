#!/usr/bin/env python3
"""Checks the free scanning-probe viewer's thumbnail of a .gsf export against the result.

Usage: check_gsf_thumbnail.py RESULT THUMBNAIL.png

The viewer's thumbnailer draws the field it has read one pixel per point, the field's first row
at the top, the heights in grey from black (lowest) to white (highest), the points without a
height in its mask colour, and notes the field's size in pixels and in micrometres in the PNG's
text chunks. So it must show the result's grid as the top view shows it (the result's last row
at the top), its extent and holes, and greys in the order and proportion of the heights; on a
grid that is not symmetric, a picture upside down differs. The PNG is read here with zlib and numpy alone. Prints what differs and exits 1, else 0.
"""
import re
import struct
import sys
import zlib
from pathlib import Path

import numpy as np

from read_exports import Grid


def read_png(path):
    """The 8-bit RGB(A) pixels, shape (rows, columns, channels), and the tEXt chunks."""
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: no PNG")
    pos, texts, packed = 8, {}, b""
    while pos < len(data):
        (length,) = struct.unpack_from(">I", data, pos)
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
        elif kind == b"tEXt":
            key, _, value = body.partition(b"\0")
            texts[key.decode("latin-1")] = value.decode("latin-1")
        elif kind == b"IDAT":
            packed += body
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None:
        raise ValueError(f"{path}: {depth}-bit colour type {colour}, not 8-bit RGB(A)")
    raw = zlib.decompress(packed)
    stride = width * channels
    rows, previous = [], np.zeros(stride, dtype=np.int64)
    for row in range(height):
        start = row * (stride + 1)
        kind = raw[start]
        line = np.frombuffer(raw, dtype=np.uint8, count=stride, offset=start + 1).astype(np.int64)
        out = np.zeros(stride, dtype=np.int64)
        for i in range(stride):
            left = out[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 0:
                guess = 0
            elif kind == 1:
                guess = left
            elif kind == 2:
                guess = up
            elif kind == 3:
                guess = (left + up) // 2
            else:
                p = left + up - upper_left
                guess = min((abs(p - left), 0, left), (abs(p - up), 1, up),
                            (abs(p - upper_left), 2, upper_left))[2]
            out[i] = (line[i] + guess) % 256
        rows.append(out)
        previous = out
    return np.array(rows).reshape(height, width, channels)[:, :, :3], texts


def main():
    grid = Grid(sys.argv[1])
    # As the top view shows it: the last row at the top.
    grid.heights, grid.missing = grid.heights[::-1], grid.missing[::-1]
    pixels, texts = read_png(sys.argv[2])
    faults = []
    if pixels.shape[:2] != (grid.height, grid.width):
        print(f"thumbnail of {pixels.shape[1]} x {pixels.shape[0]} pixels, "
              f"expected {grid.width} x {grid.height}")
        return 1
    if texts.get("Thumb::Image::Width") != str(grid.width) or \
            texts.get("Thumb::Image::Height") != str(grid.height):
        faults.append("the thumbnail's notes give another size in pixels")
    # The extent as "0.80×1.50 mm", in the unit the viewer chooses, to three digits.
    note = texts.get("Thumb::X-Gwyddion::RealSize", "")
    match = re.fullmatch(r"([0-9.]+)×([0-9.]+) (nm|µm|mm|m)", note)
    want = np.array([grid.width * grid.pixel_x, grid.height * grid.pixel_y])
    if match is None:
        faults.append(f"no extent in the thumbnail's notes: {note!r}")
    else:
        millimetres = {"nm": 1e-6, "µm": 1e-3, "mm": 1.0, "m": 1e3}[match[3]]
        extent = np.array([float(match[1]), float(match[2])]) * millimetres
        if not np.allclose(extent, want, rtol=0.01):
            faults.append(f"extent {note!r}, expected {want[0]}×{want[1]} mm")
    red, green, blue = (pixels[:, :, c] for c in range(3))
    grey = (red == green) & (green == blue)
    if not np.array_equal(~grey, grid.missing):
        faults.append("the points drawn in the mask colour are not the result's holes")
    kept = ~grid.missing
    heights = grid.heights[kept]
    scaled = 255 * (heights - heights.min()) / (heights.max() - heights.min())
    worst = np.max(np.abs(red[kept] - scaled))
    if worst > 1.5:
        faults.append(f"greys differ from the heights' proportions by up to {worst:.1f} of 255")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
