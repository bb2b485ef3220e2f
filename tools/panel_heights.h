// Height model of a painted car-body panel as the instrument sees it: long-wave waviness,
// short-wave orange peel, one scratch and fine measurement noise. Heights are in micrometres on
// a grid of square pixels; positions are taken in millimetres, so a larger grid shows more of
// the same panel. A fixed seed makes every run give the same surface.
//
// Header-only so that both the demo generator and its unit test can use it without a link step.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace demo {

struct HeightGrid {
    int32_t width = 0;
    int32_t height = 0;
    double pixelSizeMm = 0.01;
    std::vector<double> heights; // row-major, row 0 first

    double at(int32_t column, int32_t row) const {
        return heights[static_cast<std::size_t>(row) * width + column];
    }
};

namespace detail {

// splitmix64 finaliser: a well-spread hash of any 64-bit value.
inline uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Uniform in (0, 1], never 0 so that it can go into a logarithm.
inline double unitInterval(uint64_t bits) {
    return (static_cast<double>(bits >> 11) + 1.0) * 0x1.0p-53;
}

// Standard normal value determined by (seed, index), by the Box-Muller transform.
inline double gaussian(uint64_t seed, uint64_t index) {
    const uint64_t first = mix(seed ^ mix(index));
    const double radius = std::sqrt(-2.0 * std::log(unitInterval(first)));
    return radius * std::cos(2.0 * std::numbers::pi * unitInterval(mix(first)));
}

// Smooth random relief: gradient noise on a square lattice whose cells are cellMm wide, turned
// by angle radians so that the lattice axes of several layers do not line up. Values lie roughly
// within +-0.7, features are about one cell across.
class GradientNoise {
  public:
    GradientNoise(uint64_t seed, double cellMm, double angle)
        : seed(seed), cellMm(cellMm), cosAngle(std::cos(angle)), sinAngle(std::sin(angle)) {
        for (std::size_t k = 0; k < directions.size(); ++k) {
            const double turn = 2.0 * std::numbers::pi * (k + 0.5) / directions.size();
            directions[k] = {std::cos(turn), std::sin(turn)};
        }
    }

    double at(double xMm, double yMm) const {
        const double gx = (xMm * cosAngle - yMm * sinAngle) / cellMm;
        const double gy = (xMm * sinAngle + yMm * cosAngle) / cellMm;
        const double fx = std::floor(gx);
        const double fy = std::floor(gy);
        const auto i = static_cast<int64_t>(fx);
        const auto j = static_cast<int64_t>(fy);
        const double u = gx - fx;
        const double v = gy - fy;
        const double bottom = lerp(corner(i, j, u, v), corner(i + 1, j, u - 1, v), fade(u));
        const double top =
            lerp(corner(i, j + 1, u, v - 1), corner(i + 1, j + 1, u - 1, v - 1), fade(u));
        return lerp(bottom, top, fade(v));
    }

  private:
    static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    static double lerp(double a, double b, double t) { return a + (b - a) * t; }

    double corner(int64_t i, int64_t j, double dx, double dy) const {
        const uint64_t key = mix(seed ^ mix(static_cast<uint64_t>(i) * 0x8CB92BA72F3D8DD7ULL ^
                                            static_cast<uint64_t>(j)));
        const auto& g = directions[key % directions.size()];
        return g[0] * dx + g[1] * dy;
    }

    uint64_t seed;
    double cellMm;
    double cosAngle;
    double sinAngle;
    std::array<std::array<double, 2>, 64> directions{};
};

// A groove left by a hard particle: a Gaussian trough with low pile-up ridges on both sides,
// tapering out at its two ends. Positions in millimetres.
struct Scratch {
    double x0, y0, x1, y1;
    double depthUm;
    double halfWidthMm;

    double at(double x, double y) const {
        const double dx = x1 - x0;
        const double dy = y1 - y0;
        const double length2 = dx * dx + dy * dy;
        const double t = ((x - x0) * dx + (y - y0) * dy) / length2;
        if (t <= 0.0 || t >= 1.0) {
            return 0.0;
        }
        const double across = std::abs((x - x0) * dy - (y - y0) * dx) / std::sqrt(length2);
        const double s = across / halfWidthMm;
        const double taper = std::sqrt(std::sin(std::numbers::pi * t));
        const double trough = -std::exp(-0.5 * s * s);
        const double ridge = 0.25 * std::exp(-0.5 * (s - 2.5) * (s - 2.5));
        return depthUm * taper * (trough + ridge);
    }
};

} // namespace detail

// The fixed panel: amplitudes in micrometres, lengths in millimetres. The scratch runs across
// the middle of whatever field the grid covers, so every grid size shows it.
inline HeightGrid panelHeights(int32_t width, int32_t height, double pixelSizeMm) {
    constexpr uint64_t seed = 20240314;
    const detail::GradientNoise waviness(seed + 1, 4.0, 0.3);
    const detail::GradientNoise waviness2(seed + 2, 1.8, 1.1);
    const detail::GradientNoise peel(seed + 3, 0.45, 0.6);
    const detail::GradientNoise peel2(seed + 4, 0.22, 1.4);
    const double fieldX = width * pixelSizeMm;
    const double fieldY = height * pixelSizeMm;
    const detail::Scratch scratch{0.18 * fieldX, 0.72 * fieldY, 0.78 * fieldX,
                                  0.30 * fieldY, 1.6,           0.012};
    // The spray pass leaves a faint directional long wave.
    const double waveAngle = 0.35;
    const double waveNumber = 2.0 * std::numbers::pi / 5.5;

    HeightGrid grid{width, height, pixelSizeMm, {}};
    grid.heights.resize(static_cast<std::size_t>(width) * height);
    std::size_t index = 0;
    for (int32_t row = 0; row < height; ++row) {
        const double y = row * pixelSizeMm;
        for (int32_t column = 0; column < width; ++column, ++index) {
            const double x = column * pixelSizeMm;
            const double along = x * std::cos(waveAngle) + y * std::sin(waveAngle);
            grid.heights[index] = 2.2 * waviness.at(x, y) + 0.8 * waviness2.at(x, y) +
                                  0.25 * std::sin(waveNumber * along) + 0.55 * peel.at(x, y) +
                                  0.22 * peel2.at(x, y) + scratch.at(x, y) +
                                  0.012 * detail::gaussian(seed, index);
        }
    }
    return grid;
}

} // namespace demo
