/*
 * Picks and checks the store setting. chosenStore takes ZELVAR_STORE when it is set, else
 * savedStoreSetting reads the first line of store.txt, and connectionFor turns the result into a
 * SQLite, PostgreSQL or refusing connection. Every path runs the text through storeSettingFault,
 * which lets libpq parse it and rejects a password, connect_timeout or options. saveStoreSetting
 * checks the same way before writing, so a refused text is never saved.
 */
#include "data/store/store_choice.h"

#include "data/store/store_backends.h"
#include "platform/settings_file.h"
#include "platform/user_profile.h"

#include <cstdlib>
#include <filesystem>
#include <libpq-fe.h>
#include <memory>

namespace zelvar {

namespace {

std::string settingFile() {
    return (std::filesystem::path(configFolder()) / "store.txt").string();
}

// Deleter for the parsed option array, so PQconninfoFree runs on every return, including the early
// return from the option loop.
struct OptionsFree {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

// Why the connection string's own value for the keyword cannot stand, or nothing.
std::optional<std::string> optionFault(std::string_view keyword, const char* value) {
    // A null value means the string did not set this keyword at all.
    if (value == nullptr) {
        return std::nullopt;
    }
    // An empty password ("password=") is let through; only a non-empty one is refused.
    if (keyword == "password" && *value != '\0') {
        return "Error, no password in the connection string: put it in ~/.pgpass or a service "
               "file.";
    }
    // Even empty, they would take the place of the program's own.
    if (keyword == "connect_timeout" || keyword == "options") {
        return "Error, the connection string may not set " + std::string(keyword) +
               ": the store keeps its own time limits.";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> storeSettingFault(std::string_view setting) {
    if (setting.empty()) {
        return std::nullopt;
    }
    // savedStoreSetting keeps only the first line, so a multi-line setting would lose its tail
    // once saved. An embedded NUL would cut c_str() short, so the parser would see less than what
    // is stored.
    if (setting.find_first_of("\r\n") != std::string_view::npos ||
        setting.find('\0') != std::string_view::npos) {
        return "Error, the store's connection string must be one line.";
    }
    const std::string text(setting);
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsFree> options(
        PQconninfoParse(text.c_str(), &error));
    if (!options) {
        // When the parse fails, libpq's message may be null, and it is freed with PQfreemem rather
        // than delete.
        std::string why = error != nullptr ? error : "it cannot be read";
        PQfreemem(error);
        // Trailing newlines are stripped so that the reason ends with the added period.
        while (!why.empty() && why.back() == '\n') {
            why.pop_back();
        }
        return "Error, the store's connection string is not valid: " + why + ".";
    }
    // The option array ends with an entry whose keyword is null. The first offending keyword
    // decides the reason.
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (auto fault = optionFault(option->keyword, option->val)) {
            return fault;
        }
    }
    return std::nullopt;
}

StoreSetting savedStoreSetting() {
    SettingsText read = readSettingsFile(settingFile());
    if (read.fault) {
        return {"", "Error, the store's setting cannot be read from store.txt: " + *read.fault +
                        ". Nothing is saved until it is mended."};
    }
    // With no newline, find gives npos and the whole text is kept; an empty or missing setting
    // gives "".
    std::string line = read.text.substr(0, read.text.find('\n'));
    // A file edited on another system may end its line with CR LF.
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    // A hand-edited file is checked too, so a password written into it comes back as a fault, not
    // as a usable store.
    StoreFault fault = storeSettingFault(line);
    return {std::move(line), std::move(fault)};
}

std::optional<std::string> saveStoreSetting(std::string_view setting) {
    if (auto fault = storeSettingFault(setting)) {
        return fault;
    }
    if (const auto failure = writeSettingsFile(settingFile(), std::string(setting) + "\n")) {
        return "Error, the store's setting cannot be saved: " + *failure + ".";
    }
    return std::nullopt;
}

StoreSetting chosenStore() {
    // A variable that is set but empty chooses the files and overrides whatever store.txt holds.
    if (const char* variable = std::getenv("ZELVAR_STORE")) {
        return {variable, storeSettingFault(variable)};
    }
    return savedStoreSetting();
}

std::unique_ptr<StoreConnection> connectionFor(const StoreSetting& setting) {
    // A fault the setting already carries wins. Otherwise the text is checked again, so a
    // StoreSetting built without a check still cannot open a refused store.
    if (StoreFault fault = setting.fault ? setting.fault : storeSettingFault(setting.text)) {
        return refusedConnection(std::move(*fault));
    }
    return setting.text.empty() ? sqliteConnection() : postgresConnection(setting.text);
}

} // namespace zelvar
