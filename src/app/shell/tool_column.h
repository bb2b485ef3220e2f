// The tool column: its controls one below the other, scrolled where the column is lower than
// they are.
#pragma once

#include <FL/Fl_Scroll.H>

#include <vector>

// While the controls fit, they take the whole width and no scroll bar shows. Where they do not,
// the scroll bar takes a strip of its own at the right and the controls narrow to the width left
// beside it, so that it never covers one. The column decides this on every resize, before it
// draws: the scroll bar the toolkit creates stands visible at its default size until the
// toolkit's first draw, which would clip the controls to the width beside it.
class ToolColumn : public Fl_Scroll {
  public:
    ToolColumn(int x, int y, int w, int h, int scrollbarWidth);

    // Ends the column; the places its controls have now are their places across the whole
    // width.
    void finish();
    void resize(int x, int y, int w, int h) override;

  private:
    // A control's place as built: across the whole width, and not scrolled.
    struct Span {
        Fl_Widget* control;
        int left; // from the column's left edge
        int right;
        int top; // from the column's top edge
    };

    void layOut();

    int barWidth;
    int fullWidth;
    int contentHeight = 0;
    std::vector<Span> spans;
};
