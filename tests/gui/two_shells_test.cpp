// Two shells, one after the other, in one process: each is built from nothing, shows its own
// main window and starts from the state of the start, whatever the one before it was left in.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell/view_controls.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/settle.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <string>
#include <vector>

namespace {

// The widget in the group, at any depth, with this callback.
Fl_Widget* withCallback(Fl_Group* group, Fl_Callback* callback) {
    for (int i = 0; i < group->children(); ++i) {
        Fl_Widget* child = group->child(i);
        if (child->callback() == callback) {
            return child;
        }
        if (Fl_Group* inner = child->as_group()) {
            if (Fl_Widget* found = withCallback(inner, callback)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The titles of the windows shown on the desktop, without the windows inside them.
std::vector<std::string> shownWindowTitles() {
    std::vector<std::string> titles;
    for (Fl_Window* window = Fl::first_window(); window != nullptr;
         window = Fl::next_window(window)) {
        if (window->parent() == nullptr) {
            titles.emplace_back(window->label() != nullptr ? window->label() : "");
        }
    }
    return titles;
}

std::string imageName(Fl_Widget* widget) {
    auto* image = dynamic_cast<Fl_Shared_Image*>(widget->image());
    const std::string path = image != nullptr ? image->name() : "";
    return path.substr(path.find_last_of("/\\") + 1);
}

TEST(Shells, TwoAreBuiltAndDestroyedOneAfterTheOtherInOneProcess) {
    fl_open_display();
    exeDirectory = ZELVAR_RESOURCE_ROOT;
    for (int shell = 1; shell <= 2; ++shell) {
        SCOPED_TRACE("shell " + std::to_string(shell));
        buildMainWindow();
        ASSERT_NE(mainUi.mainWindow, nullptr);
        EXPECT_TRUE(mainUi.heatmapShown);
        EXPECT_TRUE(mainUi.detailsHidden);
        mainUi.mainWindow->show();
        shelltest::settle();
        EXPECT_EQ(shownWindowTitles(), std::vector<std::string>{"Zelvar Reader Software"});
        EXPECT_EQ(mainUi.menuBar->window(), mainUi.mainWindow);
        EXPECT_EQ(mainUi.openButton->window(), mainUi.controlsWindow);
        EXPECT_EQ(mainUi.controlsWindow->window(), mainUi.mainWindow);

        // The heatmap switched off in this shell only.
        Fl_Widget* heatmap = withCallback(mainUi.controlsWindow, heatmapToggle_cb);
        ASSERT_NE(heatmap, nullptr);
        EXPECT_EQ(imageName(heatmap), "hmOn.png");
        heatmap->do_callback();
        EXPECT_FALSE(mainUi.heatmapShown);
        EXPECT_EQ(imageName(heatmap), "hmOff.png");

        destroyMainWindow();
        shelltest::settle();
        EXPECT_EQ(Fl::first_window(), nullptr);
        EXPECT_EQ(mainUi.mainWindow, nullptr);
        EXPECT_EQ(mainUi.menuBar, nullptr);
        EXPECT_EQ(mainUi.openButton, nullptr);
        EXPECT_TRUE(mainUi.heatmapShown);
    }
}

} // namespace
