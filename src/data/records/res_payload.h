// The evaluation results that a `.res` header carries, by header version.
#pragma once

#include "data/records/measurement_result.h"

#include <cstdint>

// Version 4 and later: copies the payload of the given algorithm code from the 256-byte header
// into its block of `results` and logs its values. Blocks of other algorithms keep their values.
void readAlgorithmPayload(int32_t algorithm, const uint8_t* header, MeasurementResult& results);

// Version 3: the fixed floats behind the surface type go to both KORV blocks.
void readVersion3Values(const uint8_t* header, MeasurementResult& results);
