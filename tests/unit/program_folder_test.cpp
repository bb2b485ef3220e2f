/*
 * Checks how the program finds itself and its files. programFolder cuts a path at its last slash
 * or backslash. resourcePath appends a resource part written with backslashes to a folder, turning
 * only that part's backslashes into slashes. programPath reads a self link, falls back to the
 * argv0 it is given when that link cannot be read, and returns link targets longer than its first
 * buffer whole.
 */
#include "platform/program_folder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ProgramFolderTest, CutsAtTheLastSlashOrBackslash) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // A path without any separator comes back unchanged, a root-level name leaves an empty folder,
    // and a trailing slash is cut alone.
    const Case cases[] = {
        {"/opt/zelvar/bin/zelvar-reader", "/opt/zelvar/bin"},
        {"C:\\Program Files\\Zelvar\\reader.exe", "C:\\Program Files\\Zelvar"},
        {"build/dir\\mixed/zelvar-reader", "build/dir\\mixed"},
        {"build\\dir/mixed\\zelvar-reader", "build\\dir/mixed"},
        {"./zelvar-reader", "."},
        {"/zelvar-reader", ""},
        {"zelvar-reader", "zelvar-reader"},
        {"", ""},
        {"/trailing/", "/trailing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::programFolder(c.path), c.folder) << "path: " << c.path;
    }
}

TEST(ResourcePathTest, TurnsBackslashesIntoSlashesAndKeepsCase) {
    EXPECT_EQ(zelvar::resourcePath("/opt/Zelvar", "\\resources\\Icons\\ZLVQico.png"),
              "/opt/Zelvar/resources/Icons/ZLVQico.png");
    EXPECT_EQ(zelvar::resourcePath("", "\\resources\\Fonts\\arial.ttf"),
              "/resources/Fonts/arial.ttf");
}

TEST(ResourcePathTest, LeavesBackslashesOfTheFolderAlone) {
    // A folder name may itself hold a backslash on Linux; only the resource part is converted.
    EXPECT_EQ(zelvar::resourcePath("/tmp/odd\\name", "\\resources\\Logos\\PNG\\logo.png"),
              "/tmp/odd\\name/resources/Logos/PNG/logo.png");
}

TEST(ProgramPathTest, ReadsTheSelfLinkWhenItExists) {
    // Given only argv0, programPath reads the process's own link, so its result names the running
    // test binary and not "ignored".
    const std::string path = zelvar::programPath("ignored");
    EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

TEST(ProgramPathTest, FallsBackToArgv0WhenTheLinkCannotBeRead) {
    EXPECT_EQ(zelvar::programPath("./zelvar-reader", "/nonexistent/self/exe"), "./zelvar-reader");
    // A null argv0 with an unreadable link gives an empty string.
    EXPECT_EQ(zelvar::programPath(nullptr, "/nonexistent/self/exe"), "");
}

TEST(ProgramPathTest, ReadsLinkTargetsLongerThanTheFirstBuffer) {
    testsupport::TempFolder folder;
    const std::filesystem::path link = folder.file("self");
    // The target is over 600 characters long; a symlink may point at a path that does not exist,
    // and only the link's text is read back.
    const std::string target = "/" + std::string(600, 'x') + "/zelvar-reader";
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(zelvar::programPath("ignored", link.c_str()), target);
}

} // namespace
