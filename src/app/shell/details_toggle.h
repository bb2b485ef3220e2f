#pragma once

class Fl_Widget;

// The info button: shows the details panel beside a narrowed view, or hides it and gives the
// view the full width again.
void details_cb(Fl_Widget* button, void* unused);
