/*
 * Asks before overwriting: a missing destination passes at once, and an existing one only when
 * Replace, the second button, is chosen.
 */
#include "app/shell_state/overwrite_question.h"

#include "app/shell_rules/shown_name.h"

#include <FL/fl_ask.H>

#include <filesystem>
#include <system_error>

bool mayReplace(const std::string& destination) {
    std::error_code error;
    return !std::filesystem::exists(destination, error) ||
           fl_choice("%s already exists.\nDo you want to replace it?", "Cancel", "Replace", nullptr,
                     zelvar::shownName(destination).c_str()) == 1;
}
