#!/usr/bin/env python3
"""The band filter's pipeline in numpy, timed for bench_filter on request.

Usage: numpy_filter.py REFERENCE_DIR RES_FILE WIDTH HEIGHT TYPE L1X L1Y L2X L2Y PIXELX PIXELY

Reads the 64-bit grid after the 256-byte header of RES_FILE, then answers each line of standard
input: "run" with the seconds one filtering took by the clock on the wall (weights, rfft2, product,
irfft2), "peak" with
the bytes by which that filtering raised the process's peak resident memory.
"""
import sys
import time

import numpy as np

sys.path.insert(0, sys.argv[1])
import gaussian_filter  # noqa: E402  (the tests' numpy reference, found through REFERENCE_DIR)


def status_kib(key):
    with open("/proc/self/status", encoding="ascii") as status:
        for line in status:
            if line.startswith(key):
                return int(line.split()[1])
    return 0


def main():
    path, width, height, kind = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    l1x, l1y, l2x, l2y, px, py = (float(v) for v in sys.argv[6:12])
    grid = np.fromfile(path, dtype="<f8", count=width * height, offset=256).reshape(height, width)
    job = {"width": width, "height": height, "type": kind,
           "l1": [l1x, l1y], "l2": [l2x, l2y], "pixel": [px, py]}

    def run():
        spectrum = np.fft.rfft2(grid)
        spectrum *= gaussian_filter.weights_of(job)
        return np.fft.irfft2(spectrum, s=(height, width))

    for command in sys.stdin:
        if command.strip() == "run":
            start = time.perf_counter()
            run()
            print(time.perf_counter() - start, flush=True)
        elif command.strip() == "peak":
            before = status_kib("VmRSS")
            with open("/proc/self/clear_refs", "w", encoding="ascii") as clear:
                clear.write("5")
            run()
            print((status_kib("VmHWM") - before) * 1024, flush=True)


if __name__ == "__main__":
    main()
