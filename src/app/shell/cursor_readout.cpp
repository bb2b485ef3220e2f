/*
 * Creates the readout box and hooks it to the view's readoutChanged, so the view pushes each new
 * text into the box's label.
 */
#include "app/shell/cursor_readout.h"

#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Box.H>

Fl_Box* cursorReadoutBox = nullptr;

namespace {

void showReadout(const std::string& text) {
    // copy_label keeps a copy, since the text need not outlive the call.
    cursorReadoutBox->copy_label(text.c_str());
    cursorReadoutBox->redraw();
}

} // namespace

void buildCursorReadout(int x, int y, int w, int h) {
    cursorReadoutBox = new Fl_Box(x, y, w, h);
    cursorReadoutBox->box(FL_FLAT_BOX);
    cursorReadoutBox->color(FL_BLACK);
    cursorReadoutBox->labelcolor(FL_WHITE);
    cursorReadoutBox->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    // Dereferences mainUi.glWindow, so the view must exist before this call.
    mainUi.glWindow->readoutChanged = showReadout;
}
