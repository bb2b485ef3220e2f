// Names in messages: a long path is shortened in the middle so that the message box, which is as
// wide as its longest line, stays on the screen; the file's own name at the end stays readable.
#include "app/shell_rules/shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zelvar::longestShownName;
using zelvar::shownName;

// Characters, not bytes, of UTF-8 text.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

TEST(ShownName, ShortNamesStayAndLongOnesKeepTheirStartAndEnd) {
    const std::string folder = "/home/ana/" + std::string(200, 'd') + "/";
    const std::string file = std::string(80, 'f') + "/report-2021.pdf";
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::string exact(longestShownName, 'x');
    const Case cases[] = {
        {"", ""},
        {"/r/a.pdf", "/r/a.pdf"},
        {exact, exact},
        {exact + "y", std::string(20, 'x') + "..." + std::string(36, 'x') + "y"},
        {folder + file, "/home/ana/dddddddddd..." + std::string(21, 'f') + "/report-2021.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownName(c.name), c.shown) << c.name;
        EXPECT_LE(characters(shownName(c.name)), longestShownName);
    }
}

TEST(ShownName, NeverCutsACharacterAndCountsStrayBytesAsCharacters) {
    // 100 two-byte characters, then 100 three-byte ones.
    std::string wide;
    for (int i = 0; i < 100; ++i) {
        wide += "\xC3\xA9";
    }
    for (int i = 0; i < 100; ++i) {
        wide += "\xE2\x82\xAC";
    }
    std::string expected;
    for (int i = 0; i < 20; ++i) {
        expected += "\xC3\xA9";
    }
    expected += "...";
    for (int i = 0; i < 37; ++i) {
        expected += "\xE2\x82\xAC";
    }
    EXPECT_EQ(shownName(wide), expected);

    // No valid UTF-8: 300 continuation bytes are 300 characters, not one.
    const std::string stray(300, '\x80');
    EXPECT_EQ(shownName(stray), std::string(20, '\x80') + "..." + std::string(37, '\x80'));
}

} // namespace
