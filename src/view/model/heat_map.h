// Colours of the heat map: the colour stops and the colour of a height within a range.
#pragma once

#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace zelvar {

// Stops from the bottom of the range to the top: lilac, blue, green, yellow, orange, red.
inline constexpr std::array<glm::vec3, 6> heatMapStops{{{0.6f, 0.4f, 1.0f},
                                                        {0.0f, 0.0f, 1.0f},
                                                        {0.0f, 1.0f, 0.0f},
                                                        {1.0f, 1.0f, 0.0f},
                                                        {1.0f, 0.4f, 0.0f},
                                                        {1.0f, 0.0f, 0.0f}}};

// The colour of heights outside the range, and of everything when there is no range.
inline constexpr glm::vec3 greyColour{0.5f, 0.5f, 0.5f};

// Spreads the stops evenly over [lowest, highest]: a height between two stops gets the colour
// linearly between them, the top of the range the last stop. Heights outside the range are grey,
// and so is every height when the range is empty (highest not above lowest) or the stops are
// fewer than two.
//
// The band of a height is the floor of its percentage of the range over the percentage between
// two stops. That rounds the same way for every height, so it is worked out once per band edge
// here, and colourOf only compares: it runs for every vertex of the mesh.
class HeatMapScale {
  public:
    HeatMapScale(std::span<const glm::vec3> stops, float lowest, float highest);

    glm::vec3 colourOf(float z) const {
        if (!usable || !(z >= lowest && z <= highest)) {
            return greyColour;
        }
        if (z == highest) {
            return top;
        }
        std::size_t band = 0;
        for (const float edge : bandEdges) {
            band += z >= edge ? 1 : 0;
        }
        if (narrowRange) {
            // Heights this close are a few steps of the smallest floats apart, so a height may
            // lie a whole step beyond its band's rounded bottom: keep the share within the band.
            const float share = std::clamp((z - bandBottoms[band]) / step, 0.0f, 1.0f);
            return rises[band] * share + bottomColours[band];
        }
        return slopes[band] * (z - bandBottoms[band]) + bottomColours[band];
    }

  private:
    // The band of z (lowest <= z <= highest) by its percentage of the range.
    std::size_t bandByPercent(float z) const;
    // The lowest height in [lowest, highest] whose band is `band` or above.
    float lowestHeightOfBand(std::size_t band) const;

    float lowest;
    float highest;
    float bandPercent = 0.0f; // share of the range between two stops, in percent
    bool usable = false;
    bool wideRange = false;   // highest - lowest overflows a float
    bool narrowRange = false; // a band is so thin that its colour change per height overflows
    float step = 0.0f;        // height between two stops
    glm::vec3 top{};
    std::vector<float> bandEdges;         // lowest height of bands 1 and up
    std::vector<glm::vec3> slopes;        // colour change per unit of height, per band
    std::vector<glm::vec3> rises;         // colour change across each band
    std::vector<float> bandBottoms;       // lowest + band * step, per band
    std::vector<glm::vec3> bottomColours; // stop at the bottom of each band
};

} // namespace zelvar
