#pragma once

class Fl_Widget;

// "Export Profile..." (menu, and the button shown with SWAP): writes the profile's samples as
// CSV under a name the user chooses (".csv" appended unless it ends in it). A file it replaces
// is replaced only by a complete one; with no profile open, or when nothing is written, a
// message says why.
void exportProfile_cb(Fl_Widget* widget, void* unused);
