// Turns a list of image numbers (1 to 10) into a bit set, bit n - 1 for image n. Nothing calls
// it; free of toolkit widgets so it is tested headless.
#pragma once

#include <vector>

// The numbers imageNumbersToBits counts; it appends to them at every call.
extern std::vector<int> imageNumbers;

// Appends 6, 5, 4 and 8 to imageNumbers, sums 2^(n - 1) over its numbers n from 1 to 10 (a
// number listed twice counts twice), prints "Bits: ", a line end and the low 32 bits of the sum,
// bit 0 first, and returns the sum.
float imageNumbersToBits();
