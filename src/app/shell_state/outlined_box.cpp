/*
 * Draws a filled rectangle in the given colour, then a white one-pixel frame over its edge.
 */
#include "app/shell_state/outlined_box.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

void drawOutlinedBox(int x, int y, int w, int h, Fl_Color color) {
    fl_color(color);
    fl_rectf(x, y, w, h);
    fl_color(FL_WHITE);
    fl_rect(x, y, w, h);
}

void registerOutlinedBox() {
    Fl::set_boxtype(FL_FREE_BOXTYPE, drawOutlinedBox, 1, 1, 2, 2);
}
