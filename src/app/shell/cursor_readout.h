// The readout in the tool column: the grid point of the surface under the cursor, as the view
// reports it while the pointer moves over it.
#pragma once

class Fl_Box;

// The box; its label is the readout.
extern Fl_Box* cursorReadoutBox;

// Builds the box into the group being built and has the view write into it.
void buildCursorReadout(int x, int y, int w, int h);
