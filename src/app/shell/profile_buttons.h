#pragma once

class Fl_Widget;

// The profile buttons of the tool column, by user data: 1 opens the profile window below a
// shortened view, -1 closes it and gives the view its height back, 0 swaps the pins, 4 switches
// whether a left drag of a pin moves both pins (no button passes 4).
void profiler_cb(Fl_Widget* widget, void* code);
