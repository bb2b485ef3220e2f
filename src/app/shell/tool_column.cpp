#include "app/shell/tool_column.h"

#include <algorithm>

ToolColumn::ToolColumn(int x, int y, int w, int h, int scrollbarWidth)
    : Fl_Scroll(x, y, w, h), barWidth(scrollbarWidth), fullWidth(w) {
    scrollbar_size(scrollbarWidth);
}

void ToolColumn::finish() {
    end();
    for (int i = 0; i < children(); ++i) {
        Fl_Widget* control = child(i);
        if (control != &scrollbar && control != &hscrollbar) {
            spans.push_back({control, control->x() - x(), control->x() + control->w() - x(),
                             control->y() - y()});
            contentHeight = std::max(contentHeight, control->y() + control->h() - y());
        }
    }
    layOut();
}

void ToolColumn::resize(int x, int y, int w, int h) {
    Fl_Scroll::resize(x, y, w, h);
    layOut();
}

void ToolColumn::layOut() {
    if (spans.empty()) {
        return; // not finished yet: nothing to place
    }
    const bool scrolls = contentHeight > h();
    // How far the controls are scrolled up, measured on a control rather than by the scroll's
    // position, which the toolkit counts from the highest control's top. It goes back to the
    // top when they fit, and never leaves space below the last control while they do not.
    const Span& first = spans.front();
    const int scrolled = y() + first.top - first.control->y();
    const int wanted = scrolls ? std::clamp(scrolled, 0, contentHeight - h()) : 0;
    if (wanted != scrolled) {
        scroll_to(xposition(), yposition() + wanted - scrolled);
    }
    // The toolkit's own choice at its draw follows the type, so it cannot differ from this one.
    type(scrolls ? VERTICAL_ALWAYS : 0);
    hscrollbar.clear_visible();
    const int bar = scrolls ? barWidth : 0;
    if (scrolls) {
        scrollbar.resize(x() + w() - bar, y(), bar, h());
        scrollbar.set_visible();
    } else {
        scrollbar.clear_visible();
    }
    // Each edge scaled to the width beside the bar, so controls that touch stay touching.
    const int width = w() - bar;
    const auto across = [&](int edge) { return x() + (edge * width + fullWidth / 2) / fullWidth; };
    for (const Span& span : spans) {
        const int left = across(span.left);
        span.control->resize(left, span.control->y(), across(span.right) - left, span.control->h());
    }
    redraw();
}
