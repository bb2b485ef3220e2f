// The main window is built once per test process, as the program does at start-up; the tests
// share it and leave it as they found it.
#pragma once

#include "tests/gui/settle.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <string>
#include <vector>

class Fl_Input_;
class Fl_Window;

namespace shelltest {

// Which windows were visible right after buildMainWindow returned.
struct StartState {
    bool mainWindow;
    bool view;
    bool console;
    bool about;
    bool filter;
};
const StartState& startState();

// Shows the window and waits until it is drawn.
void showAndSettle(Fl_Window* window);

// The top-level window shown under that title, or null.
Fl_Window* shownWindow(const std::string& title);

// Pixels of a shown window's area as RGB triples, row by row.
std::vector<unsigned char> readPixels(Fl_Window* window, int x, int y, int w, int h);

// Width and height of a PNG file in the build's resources folder, read on its own.
struct Size {
    int w;
    int h;
    bool operator==(const Size&) const = default;
};
Size pngSize(const std::string& relative);

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};
Rect geometry(const Fl_Widget* widget);

// The widget's integer user data.
long userCode(const Fl_Widget* widget);

// The file the widget's shared image was read from, or "" without one.
std::string imageName(const Fl_Widget* widget);

// The tool column's controls in their order, without the scroll bars of the column that holds
// them.
std::vector<Fl_Widget*> toolControls();

// The tool column's control with this callback and user data; null, and a test failure, when
// there is none.
Fl_Widget* toolWidget(Fl_Callback* callback, long code);

// Presses the widget as a click does, then lets the view draw what it changed; what the press
// writes to standard output is dropped.
void press(Fl_Widget* widget);

// Whether a drawn input field shows its whole text: not scrolled, and the text no wider than the
// field's inside.
bool showsWholeText(const Fl_Input_* field);

// The group's first direct child with that label, or null.
Fl_Widget* childLabelled(const Fl_Group* group, const std::string& label);

// From the call on, the first modal window shown is handed to `answer` from a timer of the event
// loop, where the toolkit's own file chooser runs; stopAnswering ends the wait for one.
void answerNextModal(void (*answer)(Fl_Window& window));
void stopAnswering();

// The first widget of that kind in the group or the groups inside it, or null.
template <typename Widget> Widget* firstOfKind(const Fl_Group& group) {
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget* child = group.child(i);
        if (auto* found = dynamic_cast<Widget*>(child)) {
            return found;
        }
        if (const Fl_Group* inner = child->as_group()) {
            if (Widget* found = firstOfKind<Widget>(*inner)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace shelltest
