/*
 * Builds the Edit Heatmap window. Its two height fields are held in file-scope pointers and read
 * when Apply is pressed. Apply and Reset both rewrite the document's colour range. Cancel hides
 * the window through hide_cb, which receives the window as user data.
 */
#include "app/shell/edit_heatmap_window.h"

#include "app/shell_rules/view_control_rules.h"
#include "app/shell_state/main_ui.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Window.H>

namespace {

// Also used to place the window by its lower right corner.
constexpr int windowWidth = 290;
constexpr int windowHeight = 160;

// Null until buildEditHeatmapWindow; heatmapApply_cb reads both.
Fl_Float_Input* globalMaxInput = nullptr;
Fl_Float_Input* globalMinInput = nullptr;

Fl_Float_Input* heightField(int y, const char* label) {
    auto* field = new Fl_Float_Input(120, y, 150, 30, label);
    field->labelcolor(FL_WHITE);
    field->color(FL_BLACK);
    field->textcolor(FL_WHITE);
    return field;
}

void windowButton(int x, const char* label, Fl_Callback* callback, void* userData) {
    auto* button = new Fl_Button(x, 110, 80, 35, label);
    button->color(FL_BLACK);
    button->labelcolor(FL_WHITE);
    button->box(FL_FREE_BOXTYPE);
    button->down_box(FL_FREE_BOXTYPE);
    button->callback(callback, userData);
}

// The window's lower right corner on the main window's centre.
void placeAtCentre() {
    const Fl_Window& main = *mainUi.mainWindow;
    // Main window at (100, 100), 1000 × 800: the window goes to (310, 340), putting its corner at
    // (600, 500), the centre.
    mainUi.editHeatmapWindow->position(main.x() + main.w() / 2 - windowWidth,
                                       main.y() + main.h() / 2 - windowHeight);
}

} // namespace

void buildEditHeatmapWindow() {
    mainUi.editHeatmapWindow = new Fl_Window(windowWidth, windowHeight, "Edit Heatmap");
    // Placed at build and again on each showing, so it follows the main window if that has moved.
    placeAtCentre();
    mainUi.editHeatmapWindow->color(FL_BLACK);
    globalMaxInput = heightField(20, "Global Max (\xC2\xB5m) ");
    globalMinInput = heightField(60, "Global Min (\xC2\xB5m) ");
    windowButton(15, "Apply", heatmapApply_cb, nullptr);
    windowButton(105, "Reset", heatmapReset_cb, nullptr);
    windowButton(195, "Cancel", hide_cb, mainUi.editHeatmapWindow);
    mainUi.editHeatmapWindow->end();
    mainUi.editHeatmapWindow->hide();
}

void showEditHeatmapWindow() {
    mainUi.editHeatmapWindow->show();
    placeAtCentre();
}

void heatmapApply_cb(Fl_Widget*, void*) {
    // The range is switched on, with the minimum field first and the maximum second.
    mainUi.document.setColourRange({true, zelvar::leadingNumber(globalMinInput->value()),
                                    zelvar::leadingNumber(globalMaxInput->value())});
}

void heatmapReset_cb(Fl_Widget*, void*) {
    // Only switched off; the stored minimum and maximum stay in the range.
    zelvar::SwitchedRange range = mainUi.document.colourRange();
    range.on = false;
    mainUi.document.setColourRange(range);
}
