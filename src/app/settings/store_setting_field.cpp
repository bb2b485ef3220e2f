/*
 * Builds the Network page's store field from two function hooks that the program sets.
 * savedStoreText supplies the field's starting text and any fault. applyStoreSetting runs on each
 * press of Use Store. Both results feed the shared message line. If either hook is null, nothing
 * is built and all three widget pointers stay null.
 */
#include "app/settings/store_setting_field.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>

SavedStoreSetting (*savedStoreText)() = nullptr;
StoreSettingOutcome (*applyStoreSetting)(const std::string& text) = nullptr;

Fl_Input* storeSettingInput = nullptr;
Fl_Button* storeSettingButton = nullptr;
Fl_Box* storeSettingLine = nullptr;

namespace {

void showStoreSettingLine(const std::string& line, bool good) {
    // copy_label makes the box keep its own copy, since the string it is given does not outlive
    // the call.
    storeSettingLine->copy_label(line.c_str());
    // Black for a usable or kept setting, red for a fault or a refusal.
    storeSettingLine->labelcolor(good ? FL_BLACK : FL_RED);
    storeSettingLine->redraw();
}

} // namespace

void buildStoreSettingField() {
    if (savedStoreText == nullptr || applyStoreSetting == nullptr) {
        return;
    }
    // "@@" draws an "@": a lone one would start a symbol and end the label's text there.
    storeSettingInput = new Fl_Input(20, 50, 640, 34,
                                     "Measurement store (empty: the files on this "
                                     "station; postgresql://user@@host/db: a "
                                     "server, its password in ~/.pgpass)");
    storeSettingInput->align(FL_ALIGN_TOP_LEFT);
    storeSettingInput->labelcolor(FL_BLACK);
    const SavedStoreSetting saved = savedStoreText();
    storeSettingInput->value(saved.text.c_str());
    storeSettingButton = new Fl_Button(680, 50, 150, 34, "Use Store");
    storeSettingButton->callback(useStore_cb);
    storeSettingLine = new Fl_Box(20, 94, 810, 60);
    storeSettingLine->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
    storeSettingLine->labelsize(14);
    // An empty fault gives an empty black line; a fault gives a red one.
    showStoreSettingLine(saved.fault, saved.fault.empty());
}

void useStore_cb(Fl_Widget*, void*) {
    // The field is not cleared, so refused text stays there to be corrected.
    const StoreSettingOutcome outcome = applyStoreSetting(storeSettingInput->value());
    showStoreSettingLine(outcome.line, outcome.kept);
}
