// The per-user folders hang off USERPROFILE, else HOME, else the user's entry in the password
// database.
#include "platform/user_profile.h"
#include "tests/support/scoped_variable.h"

#include <gtest/gtest.h>

#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

using testsupport::ScopedVariable;

TEST(UserProfileFolder, TakesUserProfileThenHomeThenThePasswordDatabase) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string databaseHome = entry->pw_dir;

    struct Case {
        std::optional<std::string> userProfile;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"/profiles/ana", "/home/ana", "/profiles/ana"},
        {std::nullopt, "/home/ana", "/home/ana"},
        {"", "/home/ana", "/home/ana"},
        {std::nullopt, std::nullopt, databaseHome},
        {"", "", databaseHome},
    };
    for (const Case& c : cases) {
        const ScopedVariable userProfile("USERPROFILE", c.userProfile);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(zelvar::userProfileFolder(), c.expected)
            << "USERPROFILE " << c.userProfile.value_or("(unset)") << ", HOME "
            << c.home.value_or("(unset)");
    }
}

TEST(FilterOutputFolder, TakesItsVariableElseTheDesktopOfTheProfile) {
    struct Case {
        std::optional<std::string> chosen;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/filter out", "/data/filter out"},
        {std::nullopt, "/profiles/ana/Desktop"},
        {"", "/profiles/ana/Desktop"},
    };
    const ScopedVariable userProfile("USERPROFILE", "/profiles/ana");
    for (const Case& c : cases) {
        const ScopedVariable chosen("ZELVAR_FILTER_DIR", c.chosen);
        EXPECT_EQ(zelvar::filterOutputFolder(), c.expected) << c.chosen.value_or("(unset)");
    }
}

} // namespace
