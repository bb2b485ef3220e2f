#!/usr/bin/env python3
"""Reference results for the band filter tests, worked out with numpy alone.

Usage: gaussian_filter.py JOBS.json

JOBS.json holds a list of jobs; each writes its result as little-endian float64 values:
  {"kind": "filter", "type": "lpf"|"hpf"|"bpf"|other, "grid": IN, "width": W, "height": H,
   "l1": [x, y], "l2": [x, y], "pixel": [x, y], "out": OUT}    the filtered grid, row-major,
                                                               with the input's gaps
  {"kind": "weights", "type": "lpf"|"hpf"|"bpf"|"export", same sizes and cut-offs, "out": OUT}
                                                               the H x (W // 2 + 1) weights
  {"kind": "ffttest", "samples": OUT1, "magnitudes": OUT2}      the FFT test's two columns
"""
import json
import sys

import numpy as np

PI = 3.14159265359
F32 = np.float32


def signed_frequencies(count, samples):
    """Frequency index of each spectrum row or column: k up to samples // 2, k - samples above."""
    k = np.arange(count)
    return np.where(k <= samples // 2, k, k - samples)


def wavelengths(count, samples):
    """samples / f truncated toward zero; frequency 0 takes the whole length."""
    f = signed_frequencies(count, samples)
    safe = np.where(f == 0, 1, f)
    lam = np.sign(safe) * (samples // np.abs(safe))
    return np.where(f == 0, samples, lam)


def axis_weights(count, samples, cutoff, pixel):
    alpha = F32(np.sqrt(np.log(2.0) / PI))
    q = (alpha * (F32(cutoff) / F32(pixel))) / wavelengths(count, samples).astype(F32)
    q = q.astype(np.float64)
    exponents = -PI * (q * q)
    # The axis's largest weight lifted into [1, 2) by a power of two before it is rounded to a
    # float, so that no axis underflows; below double's range the exponents are shifted first.
    highest = exponents.max()
    shift = highest if np.isfinite(highest) and highest < -700.0 else 0.0
    weights = np.exp(exponents - shift)
    largest = weights.max()
    lift = 0
    if largest > 0.0 and np.isfinite(largest):
        lift = 1 - int(np.frexp(largest)[1])
    return np.ldexp(weights, lift).astype(F32)


def gaussian(width, height, cutoff, pixel):
    n = width // 2 + 1
    wx = axis_weights(n, width, cutoff[0], pixel[0])
    wy = axis_weights(height, height, cutoff[1], pixel[1])
    product = np.outer(wy, wx).astype(F32)
    return product.astype(np.float64), float(product.max())


def scaled(weights, largest):
    if not largest > 0.0:  # also when it is not a number
        return np.zeros_like(weights)
    return weights / largest


def low_pass(width, height, cutoff, pixel):
    weights = scaled(*gaussian(width, height, cutoff, pixel))
    weights[0, 0] = 1.0
    return weights


def high_pass(width, height, cutoff, pixel):
    weights = 1.0 - scaled(*gaussian(width, height, cutoff, pixel))
    weights[0, 0] = 0.0
    return weights


def band_pass(width, height, l1, l2, pixel):
    product = high_pass(width, height, l2, pixel) * low_pass(width, height, l1, pixel)
    return scaled(product, float(F32(product.max())))


def export_weights(width, height, cutoff, pixel):
    def axis(count, samples, cut, pix):
        extent = F32(samples) * F32(pix)
        ratio = F32(cut) / extent
        f = signed_frequencies(count, samples).astype(F32) / extent
        arg = (2.0 * PI) ** 2 * np.float64(ratio * ratio) * (f * f).astype(np.float64)
        return np.exp(-arg).astype(F32)

    product = np.outer(axis(height, height, cutoff[1], pixel[1]),
                       axis(width // 2 + 1, width, cutoff[0], pixel[0])).astype(F32)
    return scaled(product.astype(np.float64), float(product.max()))


def weights_of(job):
    w, h, t = job["width"], job["height"], job["type"]
    if t == "lpf":
        return low_pass(w, h, job["l1"], job["pixel"])
    if t == "hpf":
        return high_pass(w, h, job["l1"], job["pixel"])
    if t == "bpf":
        return band_pass(w, h, job["l1"], job["l2"], job["pixel"])
    if t == "export":
        return export_weights(w, h, job["l1"], job["pixel"])
    return np.zeros((h, w // 2 + 1))


def filtered(job):
    """Missing heights (not finite as float32) are filled with the mean of the others for the
    transform, and stay as they were in the result."""
    w, h = job["width"], job["height"]
    grid = np.fromfile(job["grid"], dtype="<f8").reshape(h, w)
    with np.errstate(over="ignore", invalid="ignore"):
        missing = ~np.isfinite(grid.astype(np.float32))
    present = grid[~missing]
    filled = np.where(missing, present.mean() if present.size else 0.0, grid)
    spectrum = np.fft.rfft2(filled) * weights_of(job)
    return np.where(missing, grid, np.fft.irfft2(spectrum, s=(h, w)))


def fft_test(job):
    samples = np.sin(6.28318530718 * np.arange(128) * 16 / 128)
    samples.astype("<f8").tofile(job["samples"])
    np.abs(np.fft.rfft(samples))[1:65].astype("<f8").tofile(job["magnitudes"])


def main():
    with open(sys.argv[1], encoding="utf-8") as jobs_file:
        jobs = json.load(jobs_file)
    for job in jobs:
        if job["kind"] == "ffttest":
            fft_test(job)
            continue
        result = filtered(job) if job["kind"] == "filter" else weights_of(job)
        np.ascontiguousarray(result).astype("<f8").tofile(job["out"])


if __name__ == "__main__":
    main()
