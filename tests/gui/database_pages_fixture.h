// The database panel in the running shell: built once per test process, as a window of its own
// beside the main window, with the store's folders in a temporary folder per test. Each test
// starts and ends on the main menu.
#pragma once

#include "app/pages/database_panel.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

class Fl_Input;
class Fl_Text_Display;
class Fl_Widget;

namespace pagetest {

DatabasePanel& panel();

// Lets the toolkit catch up: deferred deletions, shows, hides and redraws.
void settleAll();

// Runs the widget's callback, as a click on it does, and lets the toolkit catch up.
void press(Fl_Widget* widget);
// Clicks the widget for real through the X server (xdotool), then runs the event loop until
// `done` holds; false when it never does.
bool click(Fl_Widget* widget, const std::function<bool()>& done);

void type(Fl_Input* input, const char* text);
std::string textOf(const Fl_Text_Display* display);
std::string inputText(const Fl_Input* input);

// The title the panel shows: the text of its display at (70, 10); empty without one.
std::string shownTitle();

// The page's state and title are those given, the panel window holds exactly that page's
// widgets, the back button (and an open delete confirmation), every widget field of the other
// pages is empty, and the back button shows where the page has one.
void expectPage(DatabasePage page, const std::string& title, bool browser = false);

// Every text display the panel shows in its own style (no box) holds its whole text: none has a
// scroll bar on, the text is no wider than the room the display lays it out in, and the text's
// ink lies inside the display, clear of its edges (text laid out for a smaller size than it is
// drawn at loses its top to the display's edge). Read from the panel's pixels.
void expectWholeTexts();

// How wide the display's whole text is in its font and size, and the width the display lays its
// text out in: its inside less the margins it keeps at both sides. Read from a drawn display.
int textWidth(const Fl_Text_Display* display);
int textRoom(const Fl_Text_Display* display);

// The keyboard windows in the main window, and whether the keyboard says it is up.
int keyboardWindows();
void expectKeyboard(bool up);
// The key with this label, or null.
Fl_Widget* key(const std::string& label);

class PanelTest : public testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    std::string projectsFolder() const { return (temp.path() / "Projects").string() + "/"; }
    std::string masterPath() const { return projectsFolder() + "master.db"; }
    std::string projectPath(const std::string& name) const {
        return projectsFolder() + name + ".db";
    }

    testsupport::TempFolder temp;
    testsupport::ScopedVariable projectsVariable{"ZELVAR_PROJECTS_DIR",
                                                 (temp.path() / "Projects").string()};
};

} // namespace pagetest
