// The notes in the view's upper left corner: the filter in use while it is on, and a notice
// that goes after a few seconds.
#include "view/gl_view/gl_window.h"

#include "platform/log_line.h"
#include "view/gl_view/gl_draw.h"
#include "view/overlay/view_notes.h"

#include <FL/Fl.H>

#include <utility>

namespace {

// Long enough to read a file name, short enough not to stay in the way.
constexpr double noticeSeconds = 6.0;

void endNotice(void* view) {
    static_cast<GLWindow*>(view)->showNotice("");
}

} // namespace

void GLWindow::showNotice(std::string text) {
    notice = std::move(text);
    Fl::remove_timeout(endNotice, this);
    if (!notice.empty()) {
        logLine("Notice: ", notice);
        Fl::add_timeout(noticeSeconds, endNotice, this);
    }
    redraw();
}

std::vector<std::string> GLWindow::shownNotes() const {
    const bool filtered = filterOn && shownGrid().heights == filteredHeights.heights &&
                          filteredHeights.heights != nullptr;
    return {filtered ? filterNote : "", notice};
}

void GLWindow::drawNotes() {
    for (const zelvar::PlacedText& line : zelvar::noteLabels(shownNotes())) {
        textRenderer.drawText(line.text, line.origin.x, line.origin.y, line.scale,
                              zelvar::textColour, false);
    }
}
