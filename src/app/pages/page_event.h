// The one callback of the page widgets that only tell the panel what was pressed: the widget's
// user data carries the page event and its argument (a row, a direction or an index).
#pragma once

#include "app/page_rules/page_machine.h"

class Fl_Widget;

namespace zelvar {

// The user data for `pageEvent_cb`: the event in the low byte, the argument above it.
void* eventCode(PageEvent event, int argument = 0);

} // namespace zelvar

// Hands the event of the pressed widget to the panel, which is the user data of the panel's
// window.
void pageEvent_cb(Fl_Widget* widget, void* code);
