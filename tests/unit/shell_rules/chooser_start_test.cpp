/*
 * Tests the rules for where a file chooser starts and what name it offers. The start folder falls
 * back from the open result's folder to the last folder and then to the demo folder, skipping any
 * that do not exist. Suggested and export names are derived from the result's name and the picked
 * file type. The notice after saving names only the file. Each test feeds a table of cases to one
 * shell-rule function and compares the strings it returns.
 */
#include "app/shell_rules/chooser_start.h"
#include "app/shell_rules/shown_name.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace {

TEST(ChooserStart, TheResultsFolderElseTheLastFolderElseTheDemoFolder) {
    testsupport::TempFolder folder;
    const std::string result = folder.file("results").string();
    const std::string last = folder.file("last").string();
    const std::string demo = folder.file("demo").string();
    const std::string gone = folder.file("gone").string();
    // Only these three folders are created; gone stays missing so the cases can show that an
    // absent folder is skipped.
    for (const std::string& made : {result, last, demo}) {
        std::filesystem::create_directory(made);
    }
    struct Case {
        std::string openResult, lastFolder, demoFolder, expected;
    };
    // The open result counts through its folder: result + "/a.res" starts in result, while a
    // result inside the missing gone folder falls back to last. When no candidate exists the
    // answer is an empty string.
    const Case cases[] = {
        {result + "/a.res", last, demo, result},
        {"", last, demo, last},
        {gone + "/a.res", last, demo, last},
        {"", "", demo, demo},
        {"", gone, demo, demo},
        {"", "", gone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openResult + " | " + c.lastFolder + " | " + c.demoFolder);
        EXPECT_EQ(zelvar::chooserFolder(c.openResult, c.lastFolder, c.demoFolder), c.expected);
    }
}

TEST(ChooserStart, OffersTheResultsNameWithTheNewEnding) {
    EXPECT_EQ(zelvar::suggestedName("/data/door panel.res", ".pdf"), "door panel.pdf");
    // Only the last component's extension is replaced, so ".res" in a folder name stays. A name
    // that is only ".res" keeps it and gets ".pdf" appended, because a leading dot begins no
    // extension. With no result open, the name offered is "Untitled".
    EXPECT_EQ(zelvar::suggestedName("/data.res/door", ".pdf"), "door.pdf");
    EXPECT_EQ(zelvar::suggestedName("/data/.res", ".pdf"), ".res.pdf");
    EXPECT_EQ(zelvar::suggestedName("", ".pdf"), "Untitled.pdf");
}

TEST(ChooserStart, AnExportsNameTakesThePickedTypesExtension) {
    const std::string_view heights[] = {".gsf", ".csv", ".npy"};
    const std::string_view picture[] = {".png"};
    struct Case {
        std::span<const std::string_view> types;
        const char* chosen;
        std::size_t picked;
        const char* expected;
    };
    // picked indexes into types, and extension matching ignores case: "door.GSF" with index 1
    // becomes "door.csv", while an extension that is not offered, such as ".txt", is kept.
    const Case cases[] = {
        // The type the chooser started with: a name without an extension takes it; any other
        // name stays, an unknown extension too.
        {heights, "/d/door.gsf", 0, "/d/door.gsf"},
        {heights, "/d/door", 0, "/d/door.gsf"},
        {heights, "/d/door.CSV", 0, "/d/door.CSV"},
        {heights, "/d/door.txt", 0, "/d/door.txt"},
        // Another type picked: an offered type's extension becomes the picked one's.
        {heights, "/d/door.gsf", 2, "/d/door.npy"},
        {heights, "/d/door.GSF", 1, "/d/door.csv"},
        {heights, "/d/door", 1, "/d/door.csv"},
        {heights, "/d/door.txt", 1, "/d/door.txt"},
        // Dots that begin no extension: in a folder's name, or at the start of the name.
        {heights, "/d.gsf/door", 2, "/d.gsf/door.npy"},
        {heights, "/d/.hidden", 1, "/d/.hidden.csv"},
        // One type: appended unless the name ends in it.
        {picture, "/d/view", 0, "/d/view.png"},
        {picture, "/d/view.PNG", 0, "/d/view.PNG"},
        {picture, "/d/view.jpg", 0, "/d/view.jpg.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " | " + std::to_string(c.picked));
        EXPECT_EQ(zelvar::exportFileName(c.chosen, c.types, c.picked), c.expected);
    }
}

TEST(SavedNotice, NamesTheFileWithoutItsFolder) {
    EXPECT_EQ(zelvar::savedNotice("Report", "/home/ana/out/door.pdf"), "Report saved: door.pdf");
    // A 100-character name shows in the notice exactly as shownName renders it, so the notice uses
    // the same shortening as other displayed names.
    const std::string longName(100, 'x');
    EXPECT_EQ(zelvar::savedNotice("Copy", "/tmp/" + longName),
              "Copy saved: " + zelvar::shownName(longName));
}

} // namespace
