// The vertex workers under ThreadSanitizer: seven threads write their bands of the shared arrays
// and their own extremes; any overlap or shared write is a reported race.
#include "view/model/surface_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(SurfaceModelThreads, SevenWorkersShareNothingButTheirInputs) {
    // 23 rows: the bands are uneven and the last worker takes the remainder.
    constexpr int32_t width = 37;
    constexpr int32_t height = 23;
    resFile record;
    record.width = width;
    record.height = height;
    record.count = width * height;
    record.heights = std::make_shared<double[]>(static_cast<std::size_t>(record.count));
    for (int32_t i = 0; i < record.count; ++i) {
        record.heights[i] = std::sin(i * 0.37) * 4.0;
    }
    // One vertex of three floats per grid point.
    const auto points = static_cast<std::size_t>(width * height);
    std::vector<float> vertices(points * 3);
    std::vector<float> colours(points * 3);

    SurfaceModel model;
    model.crop = true;
    model.cropMin = -2.0f;
    model.cropMax = 3.0f;
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        model.setModelValues(vertices.data(), colours.data(), record, 1.0f, false, true);
    }
    EXPECT_EQ(model.zMax, 3.0f);
    EXPECT_EQ(model.zMin, -2.0f);
    EXPECT_NEAR(model.trueMax, 4.0f, 0.1f);
    EXPECT_EQ(vertices.back(),
              std::clamp(static_cast<float>(record.heights[record.count - 1]), -2.0f, 3.0f));
}

} // namespace
