// The image menu's texts and lookups: a file name must show as it is and pick exactly its own
// file, whatever characters it holds.
#include "app/shell_rules/image_list.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(ImageMenuLabel, DoublesTheCharactersTheToolkitWouldInterpret) {
    struct Case {
        const char* name;
        const char* label;
    };
    // '&' and '@' are doubled, slashes and backslashes pass through, and an empty name stays
    // empty.
    for (const Case& c :
         {Case{"captured_white.bmp", "captured_white.bmp"}, Case{"a&b.bmp", "a&&b.bmp"},
          Case{"&&.bmp", "&&&&.bmp"}, Case{"@menu.bmp", "@@menu.bmp"},
          Case{"a/b\\c.bmp", "a/b\\c.bmp"}, Case{"", ""}}) {
        EXPECT_EQ(zelvar::imageMenuLabel(c.name), c.label) << c.name;
    }
}

// Checks UTF-8 structure by lead and continuation bytes: a lead byte from 0xC0 expects one
// continuation byte, from 0xE0 two, and from 0xF0 three. A stray continuation byte, or a sequence
// still unfinished at the end, fails the check.
bool isValidUtf8(const std::string& text) {
    std::size_t pending = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (pending > 0) {
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            --pending;
        } else if (byte >= 0xF0) {
            pending = 3;
        } else if (byte >= 0xE0) {
            pending = 2;
        } else if (byte >= 0xC0) {
            pending = 1;
        } else if (byte >= 0x80) {
            return false;
        }
    }
    return pending == 0;
}

// Counts characters by counting every byte that is not a continuation byte (top bits 10).
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

TEST(ImageMenuLabel, ShortensLongNamesInTheMiddleKeepingStartAndExtension) {
    const std::string start(100, 's');
    const std::string longName = start + "_0042.bmp";
    const std::string label = zelvar::imageMenuLabel(longName);
    EXPECT_EQ(label.size(), zelvar::longestImageLabel);
    // 100 's' plus "_0042.bmp" becomes 22 leading characters, "...", then the last 23 characters
    // (14 's' and the 9-character ending). That makes 22 + 3 + 23 = 48 bytes, which equals
    // longestImageLabel.
    EXPECT_EQ(label, std::string(22, 's') + "..." + std::string(14, 's') + "_0042.bmp");

    const std::string exact(zelvar::longestImageLabel, 'x');
    // A name exactly at the bound is returned unshortened.
    EXPECT_EQ(zelvar::imageMenuLabel(exact), exact);

    // Two-byte characters are cut between characters, never inside one.
    std::string accented;
    // 60 two-byte characters plus ".bmp" make 64 characters in 124 bytes. The label is bounded in
    // characters, not bytes.
    for (int i = 0; i < 60; ++i) {
        accented += "\xc3\xa9";
    }
    const std::string accentedLabel = zelvar::imageMenuLabel(accented + ".bmp");
    EXPECT_TRUE(isValidUtf8(accentedLabel));
    EXPECT_EQ(characters(accentedLabel), zelvar::longestImageLabel);
    EXPECT_TRUE(accentedLabel.ends_with("\xc3\xa9.bmp"));

    // Doubling comes after the cut, so a kept '&' is never left single.
    const std::string marked = zelvar::imageMenuLabel("&" + start + "&.bmp");
    EXPECT_TRUE(marked.starts_with("&&sss"));
    EXPECT_TRUE(marked.ends_with("s&&.bmp"));
}

TEST(ImageMenuGroups, KeepEveryMenuWithinItsBoundAndTheImagesInOrder) {
    // imageMenuGroups gives the submenu titles leading to image i of count, as 1-based inclusive
    // ranges; empty means the image sits directly in the top menu.
    EXPECT_TRUE(zelvar::imageMenuGroups(0, 1).empty());
    EXPECT_TRUE(zelvar::imageMenuGroups(29, zelvar::imagesPerMenu).empty());
    EXPECT_EQ(zelvar::imageMenuGroups(30, 31), std::vector<std::string>{"31-31"});
    // For 3000 images the last one lies two levels deep: "2701-3000", then "2971-3000" inside it.
    EXPECT_EQ(zelvar::imageMenuGroups(2999, 3000),
              (std::vector<std::string>{"2701-3000", "2971-3000"}));

    for (const std::size_t count : {31UL, 900UL, 901UL, 3000UL, 30000UL}) {
        SCOPED_TRACE(count);
        // What each menu holds: its submenu titles and image items, as the toolkit would build
        // it from the paths.
        std::map<std::string, std::vector<std::string>> menus;
        // Rebuilds the menu tree. Each path of titles is a menu key, a title is added to its
        // parent only once across the consecutive images that share it, and each image lands in
        // the menu at the end of its path.
        for (std::size_t i = 0; i < count; ++i) {
            std::string path;
            for (const std::string& title : zelvar::imageMenuGroups(i, count)) {
                // Each title names the places it holds, this image's among them.
                const std::size_t dash = title.find('-');
                EXPECT_LE(std::stoul(title.substr(0, dash)), i + 1) << title;
                EXPECT_GE(std::stoul(title.substr(dash + 1)), i + 1) << title;
                auto& entries = menus[path];
                // Images arrive in order, so a repeated title can only be the last entry added,
                // and comparing with back() is enough.
                if (entries.empty() || entries.back() != title) {
                    entries.push_back(title);
                }
                path += "/" + title;
            }
            menus[path].push_back(std::to_string(i));
        }
        for (const auto& [path, entries] : menus) {
            // No menu may hold more than imagesPerMenu entries. A title appearing twice in one
            // menu would mean one group's images were split apart.
            EXPECT_LE(entries.size(), zelvar::imagesPerMenu) << path;
            EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size())
                << path;
        }
    }
}

TEST(ImagePathAt, JoinsTheFolderWithTheNameAtThatPlace) {
    const std::vector<std::string> names = {"a&b.bmp", "ab.bmp", "x/y.bmp"};
    EXPECT_EQ(zelvar::imagePathAt("/data/m1", names, 0), "/data/m1/a&b.bmp");
    EXPECT_EQ(zelvar::imagePathAt("/data/m1", names, 1), "/data/m1/ab.bmp");
    EXPECT_EQ(zelvar::imagePathAt("/data/m1", names, 2), "/data/m1/x/y.bmp");
    // Negative indexes and indexes at or past the list size give nullopt instead of a path.
    for (const long outside : {-1L, 3L, 1000L}) {
        EXPECT_EQ(zelvar::imagePathAt("/data/m1", names, outside), std::nullopt) << outside;
    }
}

TEST(HasCameraImage, MatchesTheExactNameOnly) {
    using Names = std::vector<std::string>;
    EXPECT_TRUE(zelvar::hasCameraImage(Names{"a.bmp", "captured_white.bmp"}));
    // The match is case-sensitive and covers the whole name, so differing case, an extra suffix or
    // an extra prefix all fail.
    for (const Names& names : {Names{}, Names{"Captured_White.bmp", "captured_white.BMP"},
                               Names{"captured_white.bmp.txt", "xcaptured_white.bmp"}}) {
        EXPECT_FALSE(zelvar::hasCameraImage(names));
    }
}

} // namespace
