// Saving a copy of the open result: the name that is written, a byte-identical copy, and the
// cases in which nothing may be written at all.
#include "app/shell_rules/result_copy.h"

#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zelvar::CopyOutcome;

std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ResultCopy : public testing::Test {
  protected:
    void SetUp() override {
        const double heights[] = {1.5, -2.25, 3.0, 0.0, 7.75, -1.0};
        testsupport::writeResFile(source, testsupport::doubleGridFile(3, 2, heights));
        original = bytesOf(source);
    }

    testsupport::TempFolder folder;
    fs::path source = folder.file("open.res");
    std::vector<uint8_t> original;
};

// ".res" is appended only when the last component does not already end in it, ignoring case.
// "copyres", "copy.res.txt" and a file named copy inside a folder a.res all still get it.
TEST(ResultCopyNames, AppendsResOnlyWhenTheChosenNameLacksIt) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    for (const Case& c :
         {Case{"/tmp/copy", "/tmp/copy.res"}, Case{"/tmp/copy.res", "/tmp/copy.res"},
          Case{"/tmp/copy.RES", "/tmp/copy.RES"}, Case{"/tmp/copy.Res", "/tmp/copy.Res"},
          Case{"/tmp/copy.res.txt", "/tmp/copy.res.txt.res"},
          Case{"/tmp/copyres", "/tmp/copyres.res"}, Case{"/tmp/a.res/copy", "/tmp/a.res/copy.res"},
          Case{"relative name", "relative name.res"}}) {
        EXPECT_EQ(zelvar::copyDestination(c.chosen), c.written);
    }
}

TEST_F(ResultCopy, WritesEveryByteAndReplacesALongerFile) {
    const fs::path destination = folder.file("copy.res");
    testsupport::writeBytes(destination, std::vector<uint8_t>(4096, 0xAB));

    // copyResultFile returns a CopyReport; only its outcome matters here.
    EXPECT_EQ(zelvar::copyResultFile(source.string(), destination.string()).outcome,
              CopyOutcome::copied);
    EXPECT_EQ(bytesOf(destination), original);
    EXPECT_EQ(bytesOf(source), original);
}

TEST_F(ResultCopy, RefusesTheOpenResultUnderAnyOtherSpelling) {
    fs::create_directory(folder.file("sub"));
    fs::create_symlink(source, folder.file("link.res"));
    fs::create_hard_link(source, folder.file("hard.res"));
    for (const fs::path& same :
         {source, folder.path() / "." / "open.res", folder.path() / "sub" / ".." / "open.res",
          folder.file("link.res"), folder.file("hard.res")}) {
        SCOPED_TRACE(same.string());
        EXPECT_EQ(zelvar::checkCopy(source.string(), same.string()).outcome,
                  CopyOutcome::destinationIsSource);
        EXPECT_EQ(zelvar::copyResultFile(source.string(), same.string()).outcome,
                  CopyOutcome::destinationIsSource);
        EXPECT_EQ(bytesOf(source), original);
    }
}

TEST_F(ResultCopy, WritesNothingWithoutAReadableSource) {
    struct Case {
        std::string source;
        CopyOutcome outcome;
    };
    const Case cases[] = {
        {"", CopyOutcome::noResultOpen},
        {folder.file("deleted.res").string(), CopyOutcome::sourceUnreadable},
        {folder.path().string(), CopyOutcome::sourceUnreadable},
    };
    const fs::path destination = folder.file("copy.res");
    for (const Case& c : cases) {
        SCOPED_TRACE("source: " + c.source);
        // Every case must stop before a destination file is created.
        EXPECT_EQ(zelvar::copyResultFile(c.source, destination.string()).outcome, c.outcome);
        EXPECT_FALSE(fs::exists(destination));
    }
}

TEST_F(ResultCopy, ReportsADestinationThatCannotBeWrittenWithItsNameAndWhy) {
    const fs::path missing = folder.path() / "missing folder" / "copy.res";
    const fs::path fifo = folder.file("pipe.res");
    // mkfifo makes a named pipe; ASSERT stops the test so the cases below never run without it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path subfolder = folder.file("sub.res");
    fs::create_directory(subfolder);
    const fs::path linkToFifo = folder.file("link.res");
    fs::create_symlink(fifo, linkToFifo);
    struct Case {
        fs::path destination;
        std::string reason;
    };
    // Each destination paired with the reason text the report must carry.
    const Case cases[] = {
        {missing, "No such file or directory"},
        // Refused before anything is opened: a FIFO would wait for a reader.
        {fifo, "Not a regular file"},
        {linkToFifo, "Not a regular file"},
        {subfolder, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.string());
        // checkCopy only looks at what is already there. A path in a missing folder passes as
        // copied and fails only when the write is tried, while the FIFO, the link to it and the
        // folder are refused by the check itself.
        EXPECT_EQ(zelvar::checkCopy(source.string(), c.destination.string()).outcome,
                  c.destination == missing ? CopyOutcome::copied
                                           : CopyOutcome::destinationUnwritable);
        const zelvar::CopyReport report =
            zelvar::copyResultFile(source.string(), c.destination.string());
        EXPECT_EQ(report.outcome, CopyOutcome::destinationUnwritable);
        // copyReportText builds the message from the report's outcome and error, for example "The
        // copy cannot be written to <path>: Is a directory".
        EXPECT_EQ(zelvar::copyReportText(report, c.destination.string()),
                  "The copy cannot be written to " + c.destination.string() + ": " + c.reason);
    }
    EXPECT_FALSE(fs::exists(missing));
    // The FIFO must still be a FIFO rather than replaced by a file, and nothing may have been
    // written inside the folder.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(subfolder));
    // A report built from {} yields the success text.
    EXPECT_EQ(zelvar::copyReportText({}, "/r/a.res"), "Copy saved");
}

// A small file system of its own, mounted in a mount namespace of the test process so that
// nothing of it shows outside or outlives the process. Mounting needs root (or the right to
// make a user namespace); where it is refused the test is skipped, and the injected write
// failures of the platform's tests still cover the same code.
class ResultCopyOnAFullDisk : public ResultCopy {
  protected:
    void SetUp() override {
        ResultCopy::SetUp();
        // unshare gives the process its own mount table, and making "/" recursively private keeps
        // the next mount from propagating outside it. Then a 64 KiB tmpfs is mounted over the disk
        // folder.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno)
                         << "); the full-disk copy is not tested on a real file system";
        }
        // Recorded so TearDown unmounts only when the mount succeeded.
        mounted = true;
    }
    void TearDown() override {
        if (mounted) {
            // MNT_DETACH detaches the mount even if something still holds it open.
            umount2(disk.path().c_str(), MNT_DETACH);
        }
    }

    // Names of all entries in the mounted folder, used to prove that a failed copy left nothing of
    // its own behind.
    std::vector<std::string> diskContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(disk.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    testsupport::TempFolder disk;
    bool mounted = false;
};

TEST_F(ResultCopyOnAFullDisk, KeepsTheReplacedFileAndLeavesNoPartOfANewOne) {
    // A result far larger than the 64 KiB disk.
    std::vector<double> heights(400 * 100);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        heights[i] = static_cast<double>(i) * 0.25;
    }
    testsupport::writeResFile(source, testsupport::doubleGridFile(400, 100, heights));
    const fs::path old = disk.path() / "old.res";
    // 16 KiB of 0x5A fills part of the disk and is the file that must survive intact.
    const std::vector<uint8_t> oldBytes(16 * 1024, 0x5A);
    testsupport::writeBytes(old, oldBytes);

    // First the copy replaces old.res, then it writes a new name; both attempts must fail because
    // the disk is full.
    for (const fs::path& destination : {old, disk.path() / "new.res"}) {
        SCOPED_TRACE(destination.string());
        const zelvar::CopyReport report =
            zelvar::copyResultFile(source.string(), destination.string());
        EXPECT_EQ(report.outcome, CopyOutcome::destinationUnwritable);
        // The report keeps the system error, so the full disk is told apart from other write
        // failures.
        EXPECT_EQ(report.error, std::errc::no_space_on_device);
        EXPECT_EQ(bytesOf(old), oldBytes);
        // Only old.res remains after either attempt, so the copy leaves no partial or temporary
        // file on the disk.
        EXPECT_EQ(diskContents(), std::vector<std::string>{"old.res"});
    }
}

} // namespace
