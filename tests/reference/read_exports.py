#!/usr/bin/env python3
"""Reads the viewer's height exports on its own, with numpy, and checks them against a result.

Usage: read_exports.py RESULT EXPORT...

RESULT is the .res file exported (its grid read here from the header and the samples); each
EXPORT is a .gsf, .csv or .npy file the viewer wrote from it, read as another tool would: the
Gwyddion Simple Field header and its NUL padding, the CSV's header and one line per point, the
NumPy array. Every export must hold the grid's size, extent and heights, with the heights the
viewer cannot draw (not finite as float32) missing; the .gsf from the result's last row to row 0,
the .csv and the .npy from row 0. Prints what differs and exits 1, else 0.
"""
import math
import struct
import sys
from pathlib import Path

import numpy as np


class Grid:
    """The result's grid in micrometres, row 0 first, and its pixel sizes in millimetres."""

    def __init__(self, path):
        data = Path(path).read_bytes()
        num_type, self.width, self.height = struct.unpack_from("<iii", data, 0)
        self.pixel_x, self.pixel_y = struct.unpack_from("<dd", data, 0x18)
        (factor,) = struct.unpack_from("<d", data, 0x38)
        count = self.width * self.height
        if num_type == -7:
            heights = np.frombuffer(data, dtype="<f8", count=count, offset=256)
        else:
            heights = np.frombuffer(data, dtype="<i2", count=count, offset=256) * factor
        heights = heights.astype(np.float64).reshape(self.height, self.width)
        with np.errstate(over="ignore", invalid="ignore"):
            self.missing = ~np.isfinite(heights.astype(np.float32))
        self.heights = np.where(self.missing, np.nan, heights)
        self.title = Path(path).name


def same_heights(name, got, want, rtol):
    faults = []
    if got.shape != want.shape:
        return [f"{name}: shape {got.shape}, expected {want.shape}"]
    if not np.array_equal(np.isnan(got), np.isnan(want)):
        faults.append(f"{name}: the missing heights are not where the result has them")
    kept = ~np.isnan(want)
    if not np.allclose(got[kept], want[kept], rtol=rtol, atol=0.0):
        worst = np.max(np.abs(got[kept] - want[kept]))
        faults.append(f"{name}: heights differ by up to {worst}")
    return faults


def check_gsf(path, grid):
    data = Path(path).read_bytes()
    end = data.index(b"\0")
    header = data[:end].decode("utf-8")
    # The heights start at the first multiple of 4 after the header's first NUL byte, as the
    # format's readers take them; the header must be padded up to it with NUL bytes.
    start = end + 4 - end % 4
    faults = []
    if not header.startswith("Gwyddion Simple Field 1.0\n"):
        faults.append(f"{path}: no magic line")
    if data[end:start] != b"\0" * (start - end):
        faults.append(f"{path}: the header is not padded with NUL bytes to a multiple of 4")
    fields = {}
    for line in header.splitlines()[1:]:
        key, _, value = line.partition(" = ")
        fields[key] = value
    if int(fields.get("XRes", -1)) != grid.width or int(fields.get("YRes", -1)) != grid.height:
        faults.append(f"{path}: size {fields.get('XRes')} x {fields.get('YRes')}")
    for key, want in (("XReal", grid.width * grid.pixel_x / 1000),
                      ("YReal", grid.height * grid.pixel_y / 1000)):
        if not math.isclose(float(fields.get(key, "nan")), want, rel_tol=1e-12):
            faults.append(f"{path}: {key} {fields.get(key)}, expected {want}")
    for key in ("XYUnits", "ZUnits"):
        if fields.get(key) != "m":
            faults.append(f"{path}: {key} {fields.get(key)}")
    if fields.get("Title", grid.title) != grid.title:
        faults.append(f"{path}: title {fields.get('Title')}")
    body = data[start:]
    if len(body) != grid.width * grid.height * 4:
        return faults + [f"{path}: {len(body)} bytes of heights"]
    # The first row of the field is the top of the viewer's top view: the result's last row.
    heights = np.frombuffer(body, dtype="<f4").reshape(grid.height, grid.width)[::-1]
    return faults + same_heights(path, heights.astype(np.float64) * 1e6, grid.heights, 1e-6)


def check_csv(path, grid):
    lines = Path(path).read_text(encoding="utf-8").splitlines()
    faults = []
    if lines[0] != "x (mm),y (mm),height (µm)":
        faults.append(f"{path}: header {lines[0]!r}")
    rows = [line.split(",") for line in lines[1:]]
    if len(rows) != grid.width * grid.height or any(len(row) != 3 for row in rows):
        return faults + [f"{path}: {len(rows)} lines, not one of three fields per point"]
    index = np.arange(len(rows))
    x = np.array([float(row[0]) for row in rows])
    y = np.array([float(row[1]) for row in rows])
    if not np.allclose(x, index % grid.width * grid.pixel_x, rtol=0, atol=1e-6):
        faults.append(f"{path}: x is not the column times {grid.pixel_x} mm, row by row")
    if not np.allclose(y, index // grid.width * grid.pixel_y, rtol=0, atol=1e-6):
        faults.append(f"{path}: y is not the row times {grid.pixel_y} mm, row by row")
    heights = np.array([float(row[2]) if row[2] else np.nan for row in rows])
    return faults + same_heights(path, heights.reshape(grid.height, grid.width), grid.heights,
                                 1e-15)


def check_npy(path, grid):
    heights = np.load(path, allow_pickle=False)
    if heights.dtype != np.dtype("<f8"):
        return [f"{path}: dtype {heights.dtype}"]
    return same_heights(path, heights, grid.heights, 0.0)


def main():
    grid = Grid(sys.argv[1])
    checks = {".gsf": check_gsf, ".csv": check_csv, ".npy": check_npy}
    faults = []
    for path in sys.argv[2:]:
        faults += checks[Path(path).suffix.lower()](path, grid)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
