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

// The callbacks that decide what was pressed from what the page holds; the integer user data
// they take is named in parentheses. The other page widgets send their event through
// `pageEvent_cb`.
// The panel window's own callback: its close button and Escape.
void closePanel_cb(Fl_Widget* widget, void* data);
// Also the keyboard's Enter on the New Project page.
void saveProject_cb(Fl_Widget* widget, void* data);
// (−1 "Prev", +1 "Next" or "Finish"); also the keyboard's Enter on the Field Assignment page.
void fieldAssignmentStep_cb(Fl_Widget* widget, void* data);
void selectProject_cb(Fl_Widget* widget, void* data); // (row 0 to 5)
// Saves the list of the schema or batch layout page shown; also the keyboard's Enter there.
void saveSchema_cb(Fl_Widget* widget, void* data);
void selectSchema_cb(Fl_Widget* widget, void* data); // (row 0 to 5)
void deleteSchema_cb(Fl_Widget* widget, void* data); // (index into schemaNames)
// The batch browser's rows (row 1 to 5), arrows (−1 up, +1 down) and level-up button.
void batchRow_cb(Fl_Widget* widget, void* data);
void browserNav_cb(Fl_Widget* widget, void* data);
// Pages the browser of the panel `panel` (the panel window's user data); only the direction is
// read.
void navigateBrowser(void* panel, Fl_Widget* widget, int direction);
void browserBack_cb(Fl_Widget* widget, void* data);
