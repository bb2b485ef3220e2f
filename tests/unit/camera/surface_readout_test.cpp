// The readout's texts: each axis keeps its decimals whichever point the pointer is over.
#include "view/camera/surface_readout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SurfaceReadout, EachAxisKeepsOnePrecisionFittedToTheGridAndTheKey) {
    struct Case {
        double pixelX, pixelY, keyMin, keyMax;
        std::vector<zelvar::SurfaceReadout> points;
        std::vector<std::string> texts;
    };
    const std::string um = " \xC2\xB5m";
    const Case cases[] = {
        // Steps of 0.01 and 0.02 mm, a key from -0.56 to 1.2 µm: two, two and three decimals.
        {0.01,
         0.02,
         -0.56,
         1.2,
         {{1.1, 0.5, 0.264588}, {1.12, 0.52, 0.9584}, {0.0, 0.0, -0.0001}},
         {"X: 1.10 mm\nY: 0.50 mm\nZ: 0.265" + um, "X: 1.12 mm\nY: 0.52 mm\nZ: 0.958" + um,
          "X: 0.00 mm\nY: 0.00 mm\nZ: 0.000" + um}},
        // A step of 0.0025 mm needs three decimals to tell neighbours apart; a key over 5000 µm
        // none.
        {0.0025,
         1.5,
         0.0,
         6000.0,
         {{0.0025, 3.0, 1234.56}, {0.005, 6.0, 12.4}},
         {"X: 0.003 mm\nY: 3 mm\nZ: 1235" + um, "X: 0.005 mm\nY: 6 mm\nZ: 12" + um}},
        // A flat key is measured by its height.
        {0.1, 0.1, 2.0, 2.0, {{0.3, 0.7, 2.0}}, {"X: 0.3 mm\nY: 0.7 mm\nZ: 2.000" + um}},
    };
    for (const Case& c : cases) {
        const zelvar::ReadoutDecimals decimals =
            zelvar::readoutDecimals(c.pixelX, c.pixelY, c.keyMin, c.keyMax);
        ASSERT_EQ(c.points.size(), c.texts.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(zelvar::readoutText(c.points[i], decimals), c.texts[i])
                << c.pixelX << " " << c.keyMin << " " << c.keyMax << " point " << i;
        }
        EXPECT_EQ(zelvar::readoutText(std::nullopt, decimals), "");
    }
}

} // namespace
