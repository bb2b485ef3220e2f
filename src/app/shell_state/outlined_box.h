// A flat box in the widget's colour with a one-pixel white outline, used for the dark buttons.
#pragma once

#include <FL/Enumerations.H>

void drawOutlinedBox(int x, int y, int w, int h, Fl_Color color);

// Installs drawOutlinedBox as FL_FREE_BOXTYPE.
void registerOutlinedBox();
