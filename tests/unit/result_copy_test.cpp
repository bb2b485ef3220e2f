// Saving a copy of the open result: the name that is written, a byte-identical copy, and the
// cases in which nothing may be written at all.
#include "app/result_copy.h"

#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zelvar::CopyOutcome;

// Reads the whole file as raw bytes; if the file cannot be opened the stream yields nothing and
// the vector is empty.
std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixture: each test gets a fresh temporary folder holding open.res and keeps its bytes, so a test
// can prove the source was never altered.
class ResultCopy : public testing::Test {
  protected:
    void SetUp() override {
        const double heights[] = {1.5, -2.25, 3.0, 0.0, 7.75, -1.0};
        // A 3 x 2 grid of six doubles, so the file holds a header and six 8-byte samples.
        testsupport::writeResFile(source, testsupport::doubleGridFile(3, 2, heights));
        original = bytesOf(source);
    }

    testsupport::TempFolder folder;
    // Members initialise in declaration order, so folder exists before this path is built inside
    // it.
    fs::path source = folder.file("open.res");
    std::vector<uint8_t> original;
};

TEST(ResultCopyNames, AppendsResToTheChosenNameAndStartsInTheSavedFilesFolder) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    // In these cases .res is appended even when the chosen name already ends in .res, so
    // "/tmp/copy.res" becomes "/tmp/copy.res.res".
    for (const Case& c :
         {Case{"/tmp/copy", "/tmp/copy.res"}, Case{"/tmp/copy.res", "/tmp/copy.res.res"},
          Case{"relative name", "relative name.res"}}) {
        EXPECT_EQ(zelvar::copyDestination(c.chosen), c.written);
    }
    EXPECT_EQ(zelvar::savedFilesFolder("/home/ana"),
              "/home/ana/Documents/Zelvar_Reader/Saved Files");
}

TEST_F(ResultCopy, WritesEveryByteAndReplacesALongerFile) {
    const fs::path destination = folder.file("copy.res");
    // A 4096-byte destination, longer than the source, proves the copy truncates rather than
    // overwriting only its first bytes.
    testsupport::writeBytes(destination, std::vector<uint8_t>(4096, 0xAB));

    EXPECT_EQ(zelvar::copyResultFile(source.string(), destination.string()), CopyOutcome::copied);
    EXPECT_EQ(bytesOf(destination), original);
    // Reading the source for the copy must leave it unchanged.
    EXPECT_EQ(bytesOf(source), original);
}

TEST_F(ResultCopy, RefusesTheOpenResultUnderAnyOtherSpelling) {
    fs::create_directory(folder.file("sub"));
    fs::create_symlink(source, folder.file("link.res"));
    fs::create_hard_link(source, folder.file("hard.res"));
    // Five spellings of one file: the plain path, a "." component, a detour into sub and back with
    // "..", a symbolic link and a hard link.
    for (const fs::path& same :
         {source, folder.path() / "." / "open.res", folder.path() / "sub" / ".." / "open.res",
          folder.file("link.res"), folder.file("hard.res")}) {
        SCOPED_TRACE(same.string());
        // The check on its own and the full copy must both recognise each spelling.
        EXPECT_EQ(zelvar::checkCopy(source.string(), same.string()),
                  CopyOutcome::destinationIsSource);
        EXPECT_EQ(zelvar::copyResultFile(source.string(), same.string()),
                  CopyOutcome::destinationIsSource);
        // A refused copy must leave the open result's bytes exactly as they were.
        EXPECT_EQ(bytesOf(source), original);
    }
}

TEST_F(ResultCopy, WritesNothingWithoutAReadableSource) {
    struct Case {
        std::string source;
        CopyOutcome outcome;
    };
    // An empty source means no result is open; a path that was never created and a folder both
    // count as unreadable.
    const Case cases[] = {
        {"", CopyOutcome::noResultOpen},
        {folder.file("deleted.res").string(), CopyOutcome::sourceUnreadable},
        {folder.path().string(), CopyOutcome::sourceUnreadable},
    };
    const fs::path destination = folder.file("copy.res");
    for (const Case& c : cases) {
        SCOPED_TRACE("source: " + c.source);
        EXPECT_EQ(zelvar::copyResultFile(c.source, destination.string()), c.outcome);
        // Checked after every case, so no case may leave even an empty destination behind.
        EXPECT_FALSE(fs::exists(destination));
    }
}

TEST_F(ResultCopy, ReportsADestinationThatCannotBeWritten) {
    // The parent folder is never created, so the destination cannot be opened for writing.
    const fs::path destination = folder.path() / "missing folder" / "copy.res";
    EXPECT_EQ(zelvar::copyResultFile(source.string(), destination.string()),
              CopyOutcome::destinationUnwritable);
    // A failed copy must not leave a file at the destination.
    EXPECT_FALSE(fs::exists(destination));
}

} // namespace
