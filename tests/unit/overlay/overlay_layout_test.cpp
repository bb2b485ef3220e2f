/*
 * Pins the overlay layout functions to literal numbers: the six colour-key labels and where they
 * sit, how the key's range is chosen from the model, the file-name label, the key's colour stops,
 * and the text, boxes and cube of the 3D axes. Each test calls a zelvar function directly and
 * compares the returned text, positions, scales and flags value by value, so a layout change must
 * be matched here number by number.
 */
#include "view/overlay/overlay_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using zelvar::PlacedText;

const std::string micro = "\xB5m";

// Keeps the labels' order, so comparing whole vectors checks both each text and the top-down
// order.
std::vector<std::string> textsOf(const std::array<PlacedText, 6>& labels) {
    std::vector<std::string> texts;
    for (const PlacedText& label : labels) {
        texts.push_back(label.text);
    }
    return texts;
}

TEST(KeyLabels, ReadFromTheTopValueDownBesideTheKeysStops) {
    // The range -1.5 to 3.5 over six labels is five steps of 1.0, listed from the top value down.
    const auto labels = zelvar::keyLabels(-1.5f, 3.5f);
    EXPECT_EQ(textsOf(labels),
              (std::vector<std::string>{"  3.50" + micro, "  2.50" + micro, "  1.50" + micro,
                                        "  0.50" + micro, "  -0.50" + micro, "  -1.50" + micro}));
    // Just right of the key (clip x 0.8 in the 1130-unit space), level with each stop.
    const float rows[] = {658.25f, 549.75f, 441.25f, 332.75f, 224.25f, 115.75f};
    for (size_t i = 0; i < labels.size(); ++i) {
        // 1017 = (0.8 + 1) / 2 * 1130, the clip x of 0.8 mapped into the 1130-unit space.
        EXPECT_FLOAT_EQ(labels[i].origin.x, 1017.0f) << i;
        EXPECT_NEAR(labels[i].origin.y, rows[i], 1e-3f) << i;
        EXPECT_FLOAT_EQ(labels[i].scale, 0.4f);
    }
    // An empty range: six equal labels.
    for (const std::string& text : textsOf(zelvar::keyLabels(2.0f, 2.0f))) {
        EXPECT_EQ(text, "  2.00" + micro);
    }
}

TEST(KeyLabels, ShowTheUsersColourRangeWhileItIsOnElseTheShownRange) {
    SurfaceModel model;
    model.globalMin = 0.0f;
    model.globalMax = 10.0f;
    struct Case {
        bool useGlobal;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {true,
         {"  10.00" + micro, "  8.00" + micro, "  6.00" + micro, "  4.00" + micro, "  2.00" + micro,
          "  0.00" + micro}},
        {false,
         {"  3.50" + micro, "  2.50" + micro, "  1.50" + micro, "  0.50" + micro, "  -0.50" + micro,
          "  -1.50" + micro}},
    };
    for (const Case& c : cases) {
        model.useGlobalRange = c.useGlobal;
        // With useGlobalRange on, the labels follow globalMin and globalMax (0 to 10, steps of 2)
        // and ignore the range passed in.
        const zelvar::HeightRange range = zelvar::keyLabelRange(model, -1.5f, 3.5f);
        EXPECT_EQ(textsOf(zelvar::keyLabels(range.min, range.max)), c.texts) << c.useGlobal;
    }
}

TEST(KeyLabels, TheFileNameStandsInTheTopLeftCorner) {
    // Only the text after the last backslash is kept as the label.
    const PlacedText name = zelvar::fileNameLabel("C:\\Results\\COUNT3\\part.res");
    EXPECT_EQ(name.text, "part.res");
    EXPECT_EQ(name.origin, glm::vec2(20.0f, 750.0f));
    EXPECT_FLOAT_EQ(name.scale, 0.3f);
}

TEST(ColourKey, StopsRunFromRedAtTheTopToVioletAtTheBottom) {
    EXPECT_EQ(zelvar::keyFloatCount, 90);
    const std::array<glm::vec3, 6> expected{{{1.0f, 0.0f, 0.0f},
                                             {1.0f, 0.4f, 0.0f},
                                             {1.0f, 1.0f, 0.0f},
                                             {0.0f, 1.0f, 0.0f},
                                             {0.0f, 0.0f, 1.0f},
                                             {0.6f, 0.4f, 1.0f}}};
    EXPECT_EQ(zelvar::keyStops, expected);
}

TEST(AxisLayout, LabelsNameTheAxesAndTheGridsExtentAndHeights) {
    // 2064 points * 0.01 gives "20.64mm". In label space one point is 1/1000, so the grid spans
    // 2.064 and the X name sits at its middle, 1.032.
    const auto labels = zelvar::axisLabels(2064, 1544, 0.01, 0.01, -1.5f, 3.5f);
    const std::vector<std::pair<std::string, glm::vec3>> expected = {
        {"X", {1.032f, -0.05f, 0.0f}},           {"Y", {-0.05f, 0.772f, 0.0f}},
        {"Z", {-0.05f, -0.05f, 0.0f}},           {"15.44mm", {-0.2f, 1.544f, 0.0f}},
        {"20.64mm", {2.064f, -0.05f, 0.0f}},     {"3.50" + micro, {0.0f, -0.05f, 3.5f}},
        {"-1.50" + micro, {-0.2f, 0.0f, -1.5f}},
    };
    ASSERT_EQ(labels.size(), expected.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(labels[i].text, expected[i].first);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(labels[i].at[k], expected[i].second[k]);
        }
        // Only the height labels follow the height exaggeration.
        EXPECT_EQ(labels[i].heightScaled, i >= 5);
    }
}

TEST(AxisLayout, BoxesRunAlongTheGridsEdgesAndHeightRange) {
    // The x box is centred at 400 / 2 / 1000 = 0.2 with a half length of 0.25, reaching 0.05 past
    // the grid. The height box is centred at (-1 + 3) / 2 = 1 with a half extent of 2.
    const auto boxes = zelvar::axisBoxes(400, 300, -1.0f, 3.0f);
    const struct {
        glm::vec3 centre;
        glm::vec3 halfExtents;
        bool heightScaled;
    } expected[] = {
        {{-0.01f, 0.15f, 0.0f}, {0.0015f, 0.2f, 0.0015f}, false},
        {{0.2f, -0.01f, 0.0f}, {0.25f, 0.0015f, 0.0015f}, false},
        {{-0.01f, -0.01f, 1.0f}, {0.0015f, 0.0015f, 2.0f}, true},
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(boxes[i].centre[k], expected[i].centre[k]);
            EXPECT_FLOAT_EQ(boxes[i].halfExtents[k], expected[i].halfExtents[k]);
        }
        EXPECT_EQ(boxes[i].heightScaled, expected[i].heightScaled);
    }
}

TEST(AxisLayout, CubeCoversEachFaceWithTwoTriangles) {
    const auto cube = zelvar::axisCube();
    std::map<std::pair<int, float>, int> trianglesOnFace; // (axis, side) -> count
    // Each triangle is nine floats, three corners of x, y and z. It lies on a face when its three
    // corners share one coordinate on some axis, and that shared value is the face's side.
    for (size_t t = 0; t < cube.size(); t += 9) {
        int faces = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float side = cube[t + static_cast<size_t>(axis)];
            if (cube[t + 3 + static_cast<size_t>(axis)] == side &&
                cube[t + 6 + static_cast<size_t>(axis)] == side) {
                ++trianglesOnFace[{axis, side}];
                ++faces;
            }
        }
        EXPECT_EQ(faces, 1) << "triangle " << t / 9;
    }
    EXPECT_EQ(trianglesOnFace.size(), 6u);
    for (const auto& [face, count] : trianglesOnFace) {
        // Sides of +1 or -1 only, so the cube spans -1 to 1 on each axis.
        EXPECT_EQ(std::abs(face.second), 1.0f);
        EXPECT_EQ(count, 2);
    }
}

} // namespace
