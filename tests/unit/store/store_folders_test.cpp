// The store's two folders and the names that may become project files.
#include "data/store/store_folders.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using testsupport::ScopedVariable;

TEST(StoreFolders, ComeFromTheirVariablesElseTheProfileFolderAndAreCreated) {
    const testsupport::TempFolder temp;
    const std::string root = temp.path().string();
    struct Case {
        std::optional<std::string> variable;
        std::string expectedProjects;
        std::string expectedMeasurements;
    };
    // A set value is used as given, with one trailing slash ensured; "/slash/" keeps a single
    // slash rather than gaining a second. An unset or empty variable falls back to Desktop/Armkorv
    // under the profile folder.
    const Case cases[] = {
        {root + "/chosen/deep", root + "/chosen/deep/", root + "/chosen/deep/"},
        {root + "/slash/", root + "/slash/", root + "/slash/"},
        {std::nullopt, root + "/profile/Desktop/Armkorv/Projects/",
         root + "/profile/Desktop/Armkorv/MEASUREMENT/"},
        {"", root + "/profile/Desktop/Armkorv/Projects/",
         root + "/profile/Desktop/Armkorv/MEASUREMENT/"},
    };
    // The profile variable points inside the temporary folder, so the fallback cases never touch
    // the real profile.
    const ScopedVariable profile("USERPROFILE", root + "/profile");
    for (const Case& c : cases) {
        // Both variables get the same value and last only for this iteration.
        const ScopedVariable projects("ZELVAR_PROJECTS_DIR", c.variable);
        const ScopedVariable measurements("ZELVAR_MEASUREMENTS_DIR", c.variable);
        EXPECT_EQ(zelvar::projectsFolder(), c.expectedProjects);
        EXPECT_EQ(zelvar::measurementFolder(), c.expectedMeasurements);
        // is_directory checks that the getters create the folders themselves, including the nested
        // "chosen/deep" path, not merely return their names.
        EXPECT_TRUE(std::filesystem::is_directory(c.expectedProjects));
        EXPECT_TRUE(std::filesystem::is_directory(c.expectedMeasurements));
    }
}

TEST(ProjectNames, OnlyPlainFileNamesOtherThanTheMasterDatabaseAreAccepted) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The boundary sits between 252 and 253 bytes. "master" is refused in any letter case, while
    // "master.db" and "masters" pass. Separators, "..", and control bytes (tab, newline, NUL, DEL)
    // are refused.
    const Case cases[] = {
        {"Door panels", true},
        {"a'b", true},
        {"x'); DROP TABLE SCHEMAS;--", true},
        {"\"quoted\"", true},
        {"Grüße 測定", true},
        {"master.db", true},
        {"masters", true},
        {".hidden", true},
        {std::string(252, 'p'), true},
        {"", false},
        {"a/b", false},
        {"/abs", false},
        {"a\\b", false},
        {"..", false},
        {"../x", false},
        {"x..y", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {std::string("nul\0inside", 10), false},
        {"del\x7F", false},
        {"master", false},
        {"Master", false},
        {"MASTER", false},
        {std::string(253, 'p'), false},
        {std::string(4096, 'p'), false},
    };
    for (const Case& c : cases) {
        // A name is accepted when no fault comes back; the name is printed so a failing case can
        // be identified.
        EXPECT_EQ(!zelvar::projectNameFault(c.name).has_value(), c.accepted)
            << "\"" << c.name << "\"";
    }
}

} // namespace
