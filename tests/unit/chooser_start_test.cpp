/*
 * Checks where the file chooser opens, which name it suggests for a saved copy, and the notice
 * shown after a save. `chooserFolder` takes the open result's folder, then the last folder, then
 * the demo folder, using only folders that exist; otherwise it gives an empty string.
 */
#include "app/shell_rules/chooser_start.h"
#include "app/shell_rules/shown_name.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ChooserStart, TheResultsFolderElseTheLastFolderElseTheDemoFolder) {
    testsupport::TempFolder folder;
    const std::string result = folder.file("results").string();
    const std::string last = folder.file("last").string();
    const std::string demo = folder.file("demo").string();
    // `gone` is never created, so each case that names it stands for a folder that no longer
    // exists.
    const std::string gone = folder.file("gone").string();
    for (const std::string& made : {result, last, demo}) {
        std::filesystem::create_directory(made);
    }
    struct Case {
        std::string openResult, lastFolder, demoFolder, expected;
    };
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
    EXPECT_EQ(zelvar::suggestedName("/data.res/door", ".pdf"), "door.pdf");
    // A name that is only a leading dot and an ending counts as a whole stem, so the new ending is
    // added after it.
    EXPECT_EQ(zelvar::suggestedName("/data/.res", ".pdf"), ".res.pdf");
    EXPECT_EQ(zelvar::suggestedName("", ".pdf"), "Untitled.pdf");
}

TEST(SavedNotice, NamesTheFileWithoutItsFolder) {
    EXPECT_EQ(zelvar::savedNotice("Report", "/home/ana/out/door.pdf"), "Report saved: door.pdf");
    // A 100-character name is passed through `shownName`, so the notice holds the shortened form
    // and not the raw name.
    const std::string longName(100, 'x');
    EXPECT_EQ(zelvar::savedNotice("Copy", "/tmp/" + longName),
              "Copy saved: " + zelvar::shownName(longName));
}

} // namespace
