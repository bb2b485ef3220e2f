// What the settings window's store field reads and applies: the setting in the configuration
// folder, and the store the database pages use from then on.
#pragma once

#include "app/settings/store_setting_field.h"

#include <string>

// The saved setting, for the field when the window is built, and why it cannot be used.
SavedStoreSetting storeSettingText();

// Saves the setting (refused, with the reason, when it holds a password or cannot be read) and
// switches the pages to that store, unless ZELVAR_STORE names another one, which wins.
StoreSettingOutcome applyStoreSettingText(const std::string& text);

// Hands both to the settings window.
void connectStoreSetting();
