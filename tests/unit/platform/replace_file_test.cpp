// Replacing a file with a copy or with bytes made in memory: the new contents land whole or not
// at all. Every step that can fail is made to fail through the platform's write calls, so this
// runs on any machine.
#include "platform/replace_file.h"

#include "tests/support/full_disk.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads a file's bytes whole. A missing file gives an empty vector, because the stream then yields
// no characters.
std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails every flush with EIO, which the "flush fails" case expects back as std::errc::io_error.
int failingFsync(int) {
    errno = EIO;
    return -1;
}

// Fails every rename with EXDEV, which the "rename fails" case expects back as
// std::errc::cross_device_link.
int failingRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

// The source lives in its own temporary folder. This lets folder.names() show only what
// replacement leaves beside the destination.
class ReplaceFile : public testing::Test {
  protected:
    void SetUp() override {
        // Larger than one copy buffer, so the copy takes several writes.
        std::vector<uint8_t> bytes(1024 * 1024 + 17);
        // Byte i is i * 31 + 7 truncated to eight bits, so neighbouring bytes differ and a
        // misplaced or repeated chunk changes the contents.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i * 31 + 7);
        }
        // Every test starts with a fresh source and an old file holding oldBytes.
        testsupport::writeBytes(source, bytes);
        testsupport::writeBytes(old, oldBytes);
    }

    testsupport::TempFolder sourceFolder;
    testsupport::TempFolder folder;
    fs::path source = sourceFolder.file("open.res");
    fs::path old = folder.file("old.res");
    // 5000 bytes, far fewer than the source, so a new file partly written over the old one would
    // show as changed contents.
    const std::vector<uint8_t> oldBytes = std::vector<uint8_t>(5000, 0x3C);
};

TEST_F(ReplaceFile, AFailedStepKeepsTheOldFileAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        zelvar::WriteCalls calls;
        std::size_t room;
        std::errc error;
    };
    // Each WriteCalls starts from the system calls and swaps out one of them, so exactly one step
    // fails.
    zelvar::WriteCalls full = zelvar::systemWriteCalls();
    full.write = testsupport::writeUntilFull;
    zelvar::WriteCalls unflushed = zelvar::systemWriteCalls();
    unflushed.fsync = failingFsync;
    zelvar::WriteCalls unrenamed = zelvar::systemWriteCalls();
    unrenamed.rename = failingRename;
    // room is how many bytes writeUntilFull lets through before failing. 600000 is less than the
    // 1048593-byte source, so that copy fails after some writes have succeeded.
    const Case cases[] = {
        {"disk full at once", full, 0, std::errc::no_space_on_device},
        {"disk full after a part", full, 600000, std::errc::no_space_on_device},
        {"flush fails", unflushed, 0, std::errc::io_error},
        {"rename fails", unrenamed, 0, std::errc::cross_device_link},
    };
    // The bytes writer gets the same contents as the copy, so both paths meet the same failures at
    // the same sizes.
    const std::vector<uint8_t> sourceBytes = bytesOf(source);
    const std::string_view bytes(reinterpret_cast<const char*>(sourceBytes.data()),
                                 sourceBytes.size());
    using Writer = std::function<std::error_code(const fs::path&, const zelvar::WriteCalls&)>;
    const std::pair<const char*, Writer> writers[] = {
        {"copy",
         [&](const fs::path& destination, const zelvar::WriteCalls& calls) {
             return zelvar::replaceWithCopy(source.string(), destination.string(), calls);
         }},
        {"bytes",
         [&](const fs::path& destination, const zelvar::WriteCalls& calls) {
             return zelvar::replaceWithBytes(bytes, destination.string(), calls);
         }},
    };
    for (const auto& [writer, write] : writers) {
        for (const Case& c : cases) {
            // Each failure is tried against both an existing destination and one not yet present.
            // Either way, old.res must be the only name left: no temporary file, and no new.res.
            for (const fs::path& destination : {old, folder.file("new.res")}) {
                SCOPED_TRACE(std::string(writer) + ", " + c.what + ", " +
                             destination.filename().string());
                // writeRoom is shared with writeUntilFull and is set before every attempt. Each
                // case therefore starts with its own room, whichever case ran before.
                testsupport::writeRoom = c.room;
                EXPECT_EQ(write(destination, c.calls), c.error);
                // The old file keeps its bytes even when the failure came after part of the new
                // contents was written.
                EXPECT_EQ(bytesOf(old), oldBytes);
                EXPECT_EQ(folder.names(), std::vector<std::string>{"old.res"});
            }
        }
    }
}

TEST_F(ReplaceFile, RefusesAFifoADeviceAFolderOrARefusedLinkWithoutOpeningIt) {
    const fs::path fifo = folder.file("pipe.res");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path linkToFifo = folder.file("link.res");
    fs::create_symlink(fifo, linkToFifo);
    const fs::path subfolder = folder.file("sub.res");
    fs::create_directory(subfolder);
    struct Case {
        fs::path destination;
        std::error_code error;
    };
    // A link to a FIFO counts as the FIFO, and /dev/null is no regular file. A folder gives
    // is_a_directory. An existing file and an absent path both pass with an empty error code.
    const Case cases[] = {
        {fifo, zelvar::notARegularFile()},
        {linkToFifo, zelvar::notARegularFile()},
        {"/dev/null", zelvar::notARegularFile()},
        {subfolder, std::make_error_code(std::errc::is_a_directory)},
        {old, {}},
        {folder.file("absent.res"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.string());
        EXPECT_EQ(zelvar::checkReplaceable(c.destination.string()), c.error);
    }
    // A FIFO without a reader: opening it to write would wait for ever, replacing it would turn
    // it into a file.
    for (const fs::path& destination : {fifo, linkToFifo}) {
        // Both replace calls refuse before opening, so the FIFO is neither waited on nor turned
        // into a file.
        EXPECT_EQ(zelvar::replaceWithBytes("report", destination.string()),
                  zelvar::notARegularFile());
        EXPECT_EQ(zelvar::replaceWithCopy(source.string(), destination.string()),
                  zelvar::notARegularFile());
    }
    // The FIFO and the link to it are still what they were, not regular files.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(linkToFifo));
    EXPECT_EQ(zelvar::notARegularFile().message(), "Not a regular file");
    // Where links are refused, a link is refused as such, whatever it points to.
    const fs::path linkToFile = folder.file("file-link.res");
    fs::create_symlink(old, linkToFile);
    for (const fs::path& destination : {linkToFifo, linkToFile}) {
        // With Links::refused, the link to the FIFO gives symbolicLinkRefused rather than
        // notARegularFile: the link itself is judged first.
        EXPECT_EQ(zelvar::checkReplaceable(destination.string(), zelvar::Links::refused),
                  zelvar::symbolicLinkRefused());
    }
    // A plain file still passes when links are refused.
    EXPECT_EQ(zelvar::checkReplaceable(old.string(), zelvar::Links::refused), std::error_code{});
    EXPECT_EQ(zelvar::symbolicLinkRefused().message(), "Is a symbolic link");
    EXPECT_EQ(zelvar::ownedByAnotherUser().message(), "Owned by another user");
    // The checks and refused replacements created and removed nothing; only the files this test
    // made remain.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"file-link.res", "link.res", "old.res",
                                                        "pipe.res", "sub.res"}));
}

TEST_F(ReplaceFile, BytesReplaceTheFileWhole) {
    // An empty error code converts to false, so ASSERT_FALSE means the replacement succeeded.
    ASSERT_FALSE(zelvar::replaceWithBytes("new", old.string()));
    EXPECT_EQ(bytesOf(old), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old.res"});
}

TEST_F(ReplaceFile, ACompleteCopyReplacesTheFileAndKeepsItsPermissions) {
    // Giving the old file mode 0640 beforehand shows afterwards that its permissions, not the new
    // file's defaults, were kept.
    ASSERT_EQ(chmod(old.c_str(), 0640), 0);
    ASSERT_FALSE(zelvar::replaceWithCopy(source.string(), old.string()));
    EXPECT_EQ(bytesOf(old), bytesOf(source));
    EXPECT_EQ(fs::status(old).permissions(), fs::perms(0640));

    // Through a link, the file it points to is replaced and the link stays.
    const fs::path link = folder.file("link.res");
    fs::create_symlink(old, link);
    // The old contents are restored, so the replacement through the link visibly changes old.res
    // again.
    testsupport::writeBytes(old, oldBytes);
    // Replacing through the link writes the file it points to. The link remains a link, so only
    // link.res and old.res are left.
    ASSERT_FALSE(zelvar::replaceWithCopy(source.string(), link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(bytesOf(old), bytesOf(source));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.res", "old.res"}));
}

// A replaced file keeps its owner, group and permissions, also one of another user, which only
// root can give back: a file handed to root, or made readable to all, would no longer be the
// user's own. The pieces' way also writes the file whole.
TEST_F(ReplaceFile, AReplacedFileKeepsItsOwnerGroupAndPermissions) {
    // Handing a file to another user with chown needs root, so other runs skip the test.
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    // This value is used as both owner and group of the old file.
    constexpr uid_t nobody = 65534;
    const std::vector<uint8_t> sourceBytes = bytesOf(source);
    const std::string_view bytes(reinterpret_cast<const char*>(sourceBytes.data()),
                                 sourceBytes.size());
    using Writer = std::function<std::error_code()>;
    const std::pair<const char*, Writer> writers[] = {
        {"copy", [&] { return zelvar::replaceWithCopy(source.string(), old.string()); }},
        {"bytes", [&] { return zelvar::replaceWithBytes(bytes, old.string()); }},
        {"pieces",
         [&] {
             // replaceWithPieces calls the callback with a PieceWriter. The first error the
             // callback returns stops writing and is returned. Links are refused here, which
             // old.res, a plain file, passes.
             return zelvar::replaceWithPieces(
                 old.string(),
                 [&](const zelvar::PieceWriter& write) {
                     // The source is 256 * 4096 + 17 bytes. substr clips at the end, so the last
                     // piece is 17 bytes.
                     for (std::size_t at = 0; at < bytes.size(); at += 4096) {
                         if (const std::error_code error = write(bytes.substr(at, 4096))) {
                             return error;
                         }
                     }
                     return std::error_code{};
                 },
                 zelvar::Links::refused);
         }},
    };
    for (const auto& [writer, write] : writers) {
        SCOPED_TRACE(writer);
        // The old file is rewritten before each writer, because the previous writer replaced it
        // with the source.
        testsupport::writeBytes(old, oldBytes);
        ASSERT_EQ(chown(old.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chmod(old.c_str(), 0604), 0);
        ASSERT_FALSE(write());
        struct stat status {};
        ASSERT_EQ(stat(old.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, nobody);
        EXPECT_EQ(status.st_gid, nobody);
        // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits of st_mode.
        EXPECT_EQ(status.st_mode & 07777, 0604u);
        EXPECT_EQ(bytesOf(old), sourceBytes);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"old.res"});
    }
}

} // namespace
