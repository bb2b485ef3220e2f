// The image menu's texts and lookups: a file name must show as it is and pick exactly its own
// file, whatever characters it holds.
#include "app/image_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each & and @ is doubled; slashes and backslashes are left alone, and an empty name stays empty.
TEST(ImageMenuLabel, DoublesTheCharactersTheToolkitWouldInterpret) {
    struct Case {
        const char* name;
        const char* label;
    };
    for (const Case& c :
         {Case{"captured_white.bmp", "captured_white.bmp"}, Case{"a&b.bmp", "a&&b.bmp"},
          Case{"&&.bmp", "&&&&.bmp"}, Case{"@menu.bmp", "@@menu.bmp"},
          Case{"a/b\\c.bmp", "a/b\\c.bmp"}, Case{"", ""}}) {
        EXPECT_EQ(zelvar::imageMenuLabel(c.name), c.label) << c.name;
    }
}

// The folder and the name are joined with "/", and slashes inside the name are kept as they are.
TEST(ImagePathAt, JoinsTheFolderWithTheNameAtThatPlace) {
    const std::vector<std::string> names = {"a&b.bmp", "ab.bmp", "x/y.bmp"};
    EXPECT_EQ(zelvar::imagePathAt("/data/m1", names, 0), "/data/m1/a&b.bmp");
    EXPECT_EQ(zelvar::imagePathAt("/data/m1", names, 1), "/data/m1/ab.bmp");
    EXPECT_EQ(zelvar::imagePathAt("/data/m1", names, 2), "/data/m1/x/y.bmp");
    // Negative and past-the-end positions give nullopt instead of a path.
    for (const long outside : {-1L, 3L, 1000L}) {
        EXPECT_EQ(zelvar::imagePathAt("/data/m1", names, outside), std::nullopt) << outside;
    }
}

// Only the whole name matches, with the same letter case; longer names, prefixes and suffixes do
// not count.
TEST(HasCameraImage, MatchesTheExactNameOnly) {
    using Names = std::vector<std::string>;
    EXPECT_TRUE(zelvar::hasCameraImage(Names{"a.bmp", "captured_white.bmp"}));
    for (const Names& names : {Names{}, Names{"Captured_White.bmp", "captured_white.BMP"},
                               Names{"captured_white.bmp.txt", "xcaptured_white.bmp"}}) {
        EXPECT_FALSE(zelvar::hasCameraImage(names));
    }
}

} // namespace
