// The per-user folders hang off USERPROFILE, else HOME, else the user's entry in the password
// database.
#include "platform/user_profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// Sets (or, given nothing, removes) an environment variable and restores it afterwards.
class ScopedVariable {
  public:
    // The old value is read before the new one is applied. An unset variable leaves saved empty,
    // so the destructor removes the variable again rather than setting it.
    ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) {
            saved = old;
        }
        apply(value);
    }
    ~ScopedVariable() { apply(saved); }
    // Copying is deleted so that no two objects restore the same variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            // The final 1 makes setenv overwrite a value that is already set.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> saved;
};

TEST(UserProfileFolder, TakesUserProfileThenHomeThenThePasswordDatabase) {
    // The last fallback is the running user's password entry, and the test stops if there is none.
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string databaseHome = entry->pw_dir;

    struct Case {
        std::optional<std::string> userProfile;
        std::optional<std::string> home;
        std::string expected;
    };
    // An empty USERPROFILE or HOME counts as unset, so the next source is taken.
    const Case cases[] = {
        {"/profiles/ana", "/home/ana", "/profiles/ana"},
        {std::nullopt, "/home/ana", "/home/ana"},
        {"", "/home/ana", "/home/ana"},
        {std::nullopt, std::nullopt, databaseHome},
        {"", "", databaseHome},
    };
    for (const Case& c : cases) {
        // Both objects live inside the loop body, so each case restores both variables before the
        // next case sets them. HOME is restored first, in reverse order of declaration.
        const ScopedVariable userProfile("USERPROFILE", c.userProfile);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(zelvar::userProfileFolder(), c.expected)
            << "USERPROFILE " << c.userProfile.value_or("(unset)") << ", HOME "
            << c.home.value_or("(unset)");
    }
}

} // namespace
