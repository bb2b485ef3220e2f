// The "Network" page's field that names the measurement store: empty for the SQLite files on
// this station, or a PostgreSQL connection string for a server several stations share. The
// database library, which builds on this one, hands in what reads and applies the setting.
#pragma once

#include <string>

class Fl_Box;
class Fl_Button;
class Fl_Input;
class Fl_Widget;

// What applying a setting gave: whether it was kept, and the line that says so or why not.
struct StoreSettingOutcome {
    bool kept = false;
    std::string line;
};

// The setting saved, and why it cannot be used (empty when it can).
struct SavedStoreSetting {
    std::string text;
    std::string fault;
};

// Set by the program before the settings window is built; without them the field is not shown.
extern SavedStoreSetting (*savedStoreText)();
extern StoreSettingOutcome (*applyStoreSetting)(const std::string& text);

extern Fl_Input* storeSettingInput;
extern Fl_Button* storeSettingButton;
extern Fl_Box* storeSettingLine;

// Builds the field, its "Use Store" button and its message line in the current group; the line
// says why when the saved setting cannot be used.
void buildStoreSettingField();

// "Use Store": applies the typed text; a refused one stays in the field, with the reason below.
void useStore_cb(Fl_Widget* button, void* unused);
