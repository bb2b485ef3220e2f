/*
 * Tests how the program locates itself and its resources. It cuts a path at its last slash or
 * backslash and joins a folder with a backslash-style resource name. It picks the program's own
 * folder or an installed data folder, depending on which holds a resources directory. It reads the
 * program's path from a self link, falling back to argv[0] when the link cannot be read.
 */
#include "platform/program_folder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(ProgramFolderTest, CutsAtTheLastSlashOrBackslash) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // Unlike a folder split, a program directly under the root gives "" rather than "/". A path
    // with no separator comes back whole. A trailing slash is cut once, leaving "/trailing".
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
    // The resource name's leading backslash becomes the slash that joins it to the folder. Letter
    // case is kept.
    EXPECT_EQ(zelvar::resourcePath("/opt/Zelvar", "\\resources\\Icons\\ZLVQico.png"),
              "/opt/Zelvar/resources/Icons/ZLVQico.png");
    // With an empty folder, the result starts at that converted slash, "/resources/...".
    EXPECT_EQ(zelvar::resourcePath("", "\\resources\\Fonts\\arial.ttf"),
              "/resources/Fonts/arial.ttf");
}

TEST(ResourcePathTest, LeavesBackslashesOfTheFolderAlone) {
    // A folder name may itself hold a backslash on Linux; only the resource part is converted.
    EXPECT_EQ(zelvar::resourcePath("/tmp/odd\\name", "\\resources\\Logos\\PNG\\logo.png"),
              "/tmp/odd\\name/resources/Logos/PNG/logo.png");
}

TEST(ResourceFolderTest, PrefersTheProgramsOwnFolderThenTheInstalledDataFolder) {
    // Each case lays out a tree under a temporary folder: the folders that hold "resources".
    struct Case {
        const char* name;
        std::vector<std::string> withResources;
        std::string expected;
    };
    // The program's own folder is also the answer when neither folder holds resources, so
    // "neither" and "elsewhere" both give bin.
    const Case cases[] = {
        {"build tree", {"bin"}, "bin"},
        {"installed", {"share/zelvar-reader"}, "share/zelvar-reader"},
        {"both: the program's own wins", {"bin", "share/zelvar-reader"}, "bin"},
        {"neither", {}, "bin"},
        {"a data folder elsewhere does not count", {"share/other"}, "bin"},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder root;
        std::filesystem::create_directories(root.file("bin"));
        for (const std::string& folder : c.withResources) {
            std::filesystem::create_directories(root.path() / folder / "resources");
        }
        // The data folder is given relative to the program folder, so "../share/zelvar-reader"
        // resolves to a sibling of bin under the root.
        EXPECT_EQ(zelvar::resourceFolder(root.file("bin").string(), "../share/zelvar-reader"),
                  (root.path() / c.expected).string())
            << c.name;
    }
}

TEST(ResourceFolderTest, AFileNamedResourcesIsNotAFolder) {
    testsupport::TempFolder root;
    std::filesystem::create_directories(root.file("bin"));
    std::filesystem::create_directories(root.path() / "share/zelvar-reader/resources");
    // A plain file named resources in bin does not qualify bin, so the installed data folder is
    // chosen instead.
    std::FILE* file = std::fopen(root.file("bin/resources").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(zelvar::resourceFolder(root.file("bin").string(), "../share/zelvar-reader"),
              (root.path() / "share/zelvar-reader").string());
}

TEST(ProgramPathTest, ReadsTheSelfLinkWhenItExists) {
    // With only argv[0] given, the path comes from the running process's own link, so "ignored"
    // has no effect.
    const std::string path = zelvar::programPath("ignored");
    EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

TEST(ProgramPathTest, FallsBackToArgv0WhenTheLinkCannotBeRead) {
    // When the link path cannot be read, argv[0] is returned unchanged. A null argv[0] gives an
    // empty string.
    EXPECT_EQ(zelvar::programPath("./zelvar-reader", "/nonexistent/self/exe"), "./zelvar-reader");
    EXPECT_EQ(zelvar::programPath(nullptr, "/nonexistent/self/exe"), "");
}

TEST(ProgramPathTest, ReadsLinkTargetsLongerThanTheFirstBuffer) {
    testsupport::TempFolder folder;
    const std::filesystem::path link = folder.file("self");
    // The target is over 600 characters and does not exist. programPath returns the link's own
    // text without needing the target to be present.
    const std::string target = "/" + std::string(600, 'x') + "/zelvar-reader";
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(zelvar::programPath("ignored", link.c_str()), target);
}

} // namespace
