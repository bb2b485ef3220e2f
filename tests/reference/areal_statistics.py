#!/usr/bin/env python3
"""Reference areal statistics for the statistics tests, worked out with numpy alone.

Usage: areal_statistics.py JOBS.json

JOBS.json holds a list of jobs {"grid": IN, "type": "f8"|"i2", "factor": F, "out": OUT}: IN holds
the little-endian samples (16-bit ones are multiplied by F, as the reader does); OUT gets nine
float64 values: points, mean, Sa, Sq, Sp, Sv, Sz, Ssk, Sku over the heights that are finite as
float32. Undefined values are NaN.
"""
import json
import sys

import numpy as np


def statistics(heights):
    with np.errstate(over="ignore", invalid="ignore"):
        kept = heights[np.isfinite(heights.astype(np.float32))]
    if kept.size == 0:
        return [0.0] + [np.nan] * 8
    mean = np.mean(kept)
    d = kept - mean
    sq = np.sqrt(np.mean(d * d))
    sp = kept.max() - mean
    sv = mean - kept.min()
    with np.errstate(divide="ignore", invalid="ignore"):
        ssk = np.mean(d**3) / sq**3 if sq > 0 else np.nan
        sku = np.mean(d**4) / sq**4 if sq > 0 else np.nan
    return [kept.size, mean, np.mean(np.abs(d)), sq, sp, sv, sp + sv, ssk, sku]


def main():
    with open(sys.argv[1], encoding="utf-8") as jobs:
        for job in json.load(jobs):
            raw = np.fromfile(job["grid"], dtype="<" + job["type"])
            heights = raw.astype(np.float64)
            if job["type"] == "i2":
                heights = heights * job["factor"]
            np.asarray(statistics(heights), dtype="<f8").tofile(job["out"])


if __name__ == "__main__":
    main()
