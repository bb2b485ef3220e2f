#include "view/model/heat_map.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace zelvar {

namespace {

// Keys that order like the floats they stand for (for all but NaN), and back.
uint32_t orderKey(float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

float fromOrderKey(uint32_t key) {
    return std::bit_cast<float>((key & 0x80000000u) ? key & 0x7fffffffu : ~key);
}

} // namespace

HeatMapScale::HeatMapScale(std::span<const glm::vec3> stops, float lowest, float highest)
    : lowest(lowest), highest(highest) {
    if (stops.size() < 2 || !(lowest < highest)) {
        return;
    }
    const auto bands = static_cast<float>(stops.size() - 1);
    // A range wider than the largest float (from near its lowest to near its highest value) is
    // measured in double; every other range in float, as the colours have always been.
    wideRange = !std::isfinite((highest - lowest) * 100.0f);
    step = wideRange ? static_cast<float>((static_cast<double>(highest) - lowest) / bands)
                     : (highest - lowest) / bands;
    if (!std::isfinite(step) || step <= 0.0f) {
        return;
    }
    usable = true;
    bandPercent = 100.0f / bands;
    top = stops.back();
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        rises.push_back(stops[i + 1] - stops[i]);
        slopes.push_back(rises.back() / step);
        // A range of a few of the smallest floats: the colour is then taken as the share of the
        // band below the height, which stays finite where the change per unit overflows.
        const glm::vec3 slope = slopes.back();
        narrowRange = narrowRange ||
                      !(std::isfinite(slope.x) && std::isfinite(slope.y) && std::isfinite(slope.z));
        bandBottoms.push_back(wideRange ? static_cast<float>(lowest + static_cast<double>(i) * step)
                                        : lowest + static_cast<float>(i) * step);
        bottomColours.push_back(stops[i]);
    }
    for (std::size_t band = 1; band < slopes.size(); ++band) {
        bandEdges.push_back(lowestHeightOfBand(band));
    }
}

std::size_t HeatMapScale::bandByPercent(float z) const {
    const float percent = wideRange ? static_cast<float>((static_cast<double>(z) - lowest) * 100.0 /
                                                         (static_cast<double>(highest) - lowest))
                                    : (z - lowest) * 100.0f / (highest - lowest);
    // The quotient is not negative (z >= lowest), so truncation is its floor. Rounding can put
    // a height just below the top into the band above the last one; it belongs to the last.
    const auto band = static_cast<std::size_t>(percent / bandPercent);
    return std::min(band, slopes.size() - 1);
}

float HeatMapScale::lowestHeightOfBand(std::size_t band) const {
    // Every step of bandByPercent rounds monotonically, so the band never falls as the height
    // rises: a binary search over the floats of the range finds where it reaches `band`.
    uint32_t below = orderKey(lowest);
    uint32_t atOrAbove = orderKey(highest);
    while (atOrAbove - below > 1) {
        const uint32_t middle = below + (atOrAbove - below) / 2;
        if (bandByPercent(fromOrderKey(middle)) >= band) {
            atOrAbove = middle;
        } else {
            below = middle;
        }
    }
    return fromOrderKey(atOrAbove);
}

} // namespace zelvar
