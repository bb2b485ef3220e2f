/*
 * Decides which store backs the program and keeps that choice as one line in store.txt in the
 * configuration folder. storeSettingFault checks a setting before it is saved and when it is read
 * back from the file. An empty setting means the SQLite files, and any other setting is handed to
 * the PostgreSQL connection.
 */
#include "database/store/store_choice.h"

#include "database/store/store_backends.h"
#include "platform/replace_file.h"
#include "platform/user_profile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libpq-fe.h>
#include <memory>

namespace zelvar {

namespace {

std::string settingFile() {
    return (std::filesystem::path(configFolder()) / "store.txt").string();
}

struct OptionsFree {
    // Lets unique_ptr free the option array that libpq allocated.
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

} // namespace

std::optional<std::string> storeSettingFault(std::string_view setting) {
    if (setting.empty()) {
        return std::nullopt;
    }
    // The setting is stored and read back as a single getline line, so a line break or NUL would
    // cut it.
    if (setting.find_first_of("\r\n") != std::string_view::npos ||
        setting.find('\0') != std::string_view::npos) {
        return "Error, the store's connection string must be one line.";
    }
    const std::string text(setting);
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsFree> options(
        PQconninfoParse(text.c_str(), &error));
    if (!options) {
        std::string why = error != nullptr ? error : "it cannot be read";
        // libpq allocates this message; its trailing newlines are trimmed so it fits the sentence.
        PQfreemem(error);
        while (!why.empty() && why.back() == '\n') {
            why.pop_back();
        }
        return "Error, the store's connection string is not valid: " + why + ".";
    }
    // The option array ends at an entry whose keyword is null.
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (std::string_view(option->keyword) == "password" && option->val != nullptr &&
            *option->val != '\0') {
            return "Error, no password in the connection string: put it in ~/.pgpass or a "
                   "service file.";
        }
    }
    return std::nullopt;
}

std::string savedStoreSetting() {
    std::ifstream in(settingFile());
    std::string line;
    std::getline(in, line);
    // A missing file gives an empty line, which means the files. A saved line that fails the check
    // is ignored the same way.
    return storeSettingFault(line) ? std::string() : line;
}

std::optional<std::string> saveStoreSetting(std::string_view setting) {
    if (auto fault = storeSettingFault(setting)) {
        return fault;
    }
    std::error_code made;
    std::filesystem::create_directories(configFolder(), made);
    if (const std::error_code written =
            replaceWithBytes(std::string(setting) + "\n", settingFile())) {
        return "Error, the store's setting cannot be saved: " + written.message() + ".";
    }
    return std::nullopt;
}

std::string chosenStore() {
    // A set variable wins even when it is empty, and it is not checked.
    if (const char* variable = std::getenv("ZELVAR_STORE")) {
        return variable;
    }
    return savedStoreSetting();
}

std::unique_ptr<StoreConnection> connectionFor(const std::string& store) {
    return store.empty() ? sqliteConnection() : postgresConnection(store);
}

} // namespace zelvar
