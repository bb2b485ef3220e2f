#pragma once

// Transforms 128 samples of a sine of 16 periods with FFTW and writes the samples to "data.txt"
// and the magnitudes of bins 1 to 64 to "resu.txt" in filterOutputFolder(), one "%f" value a
// line. Stops at a file that cannot be written, reports it and returns false.
bool fftTest();
