/*
 * Tests the file helpers: a name order that compares runs of digits by their value, a folder split
 * at the last slash, an open that accepts only regular files and returns at once for a FIFO, and a
 * folder listing sorted in that name order with folders marked.
 */
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(NumericOrder, ReadsRunsOfDigitsAsNumbers) {
    struct Case {
        const char* before;
        const char* after;
    };
    // Each pair is checked in both directions, so each must be strictly ordered. For example,
    // "x007" comes before "x8" because 7 is less than 8 despite the longer run. "B.bmp" comes
    // before "a.bmp" because letters are not folded to one case, and a digit run sorts before a
    // letter.
    const Case cases[] = {
        {"img2.bmp", "img10.bmp"},
        {"a9", "a10"},
        {"a1b2", "a1b10"},
        {"B.bmp", "a.bmp"},
        {"a", "ab"},
        {"1", "a"},
        {"x007", "x8"},
        {"", "0"},
        {"a\xc3\xa9", "a\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(zelvar::numericLess(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(zelvar::numericLess(c.after, c.before)) << c.after << " !< " << c.before;
    }
    // Leading zeros do not change a run's value, so "a01" and "a1" are equivalent: neither is less
    // than the other.
    EXPECT_FALSE(zelvar::numericLess("a01", "a1"));
    EXPECT_FALSE(zelvar::numericLess("a1", "a01"));
}

TEST(FolderOf, SplitsAtTheLastSlashOnly) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // A backslash is no separator here, so "a\\b.res" has folder ".". A file directly under the
    // root keeps "/" as its folder.
    const Case cases[] = {
        {"/data/run/a.res", "/data/run"}, {"run/a.res", "run"}, {"a.res", "."},
        {"run/a\\b.res", "run"},          {"a\\b.res", "."},    {"/a.res", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::folderOf(c.path), c.folder) << c.path;
    }
}

TEST(OpenRegularFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    testsupport::TempFolder folder;
    std::ofstream(folder.file("plain.res")) << "bytes";
    std::filesystem::create_directory(folder.file("dir.res"));
    // The FIFO gets no writer, so a blocking open of it would never return.
    ASSERT_EQ(mkfifo(folder.file("fifo.res").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.file("plain.res"), folder.file("link.res"));

    struct Case {
        const char* name;
        bool opens;
        bool readable;
    };
    const Case cases[] = {
        {"plain.res", true, true}, {"link.res", true, true},      {"dir.res", false, true},
        {"fifo.res", false, true}, {"missing.res", false, false},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name).string();
        // A FIFO without a writer would block a plain open for ever; these return at once.
        EXPECT_EQ(zelvar::openRegularFile(path) != nullptr, c.opens) << c.name;
        // canOpenForReading accepts the folder and the FIFO that openRegularFile refuses; only the
        // missing path fails it.
        EXPECT_EQ(zelvar::canOpenForReading(path), c.readable) << c.name;
    }
    const zelvar::FileHandle file = zelvar::openRegularFile(folder.file("plain.res").string());
    // Six zeroed bytes, so the five bytes read are followed by a terminator for EXPECT_STREQ.
    char text[6] = {};
    EXPECT_EQ(std::fread(text, 1, 5, file.get()), 5U);
    EXPECT_STREQ(text, "bytes");
}

TEST(ListFolder, ListsEntriesInNumericOrderAndMarksFolders) {
    testsupport::TempFolder folder;
    for (const char* name : {"img10.bmp", "img2.bmp", "notes.txt"}) {
        std::ofstream(folder.file(name)) << 'x';
    }
    std::filesystem::create_directory(folder.file("album.bmp"));
    // A symlink to a folder is listed and marked as a folder. img2 sorts before img10 because the
    // digit runs compare as numbers.
    std::filesystem::create_directory_symlink(folder.file("album.bmp"), folder.file("link"));

    const std::vector<zelvar::FolderEntry> entries = zelvar::listFolder(folder.path().string());
    std::vector<std::string> names;
    std::vector<std::string> folders;
    for (const zelvar::FolderEntry& entry : entries) {
        names.push_back(entry.name);
        if (entry.isFolder) {
            folders.push_back(entry.name);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"album.bmp", "img2.bmp", "img10.bmp", "link",
                                               "notes.txt"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"album.bmp", "link"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(zelvar::listFolder(folder.file("missing").string()).empty());
}

} // namespace
