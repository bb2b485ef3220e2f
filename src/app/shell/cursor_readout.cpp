#include "app/shell/cursor_readout.h"

#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Box.H>

namespace {

Fl_Box* readoutBox = nullptr;

void showReadout(const std::string& text) {
    readoutBox->copy_label(text.c_str());
    readoutBox->redraw();
}

} // namespace

Fl_Box* buildCursorReadout(int x, int y, int w, int h) {
    readoutBox = new Fl_Box(x, y, w, h);
    readoutBox->box(FL_FLAT_BOX);
    readoutBox->color(FL_BLACK);
    readoutBox->labelcolor(FL_WHITE);
    readoutBox->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    mainUi.glWindow->readoutChanged = showReadout;
    return readoutBox;
}
