/*
 * Switches the main window between two layouts and flips the details/profile choice, working on
 * the widgets mainUi holds. mainUi.detailsHidden, flipped by infoProfile_cb, decides what layout 0
 * shows beside the view: the details panel when set, the profile window otherwise. The profile is
 * opened and closed through profileAction. While that pointer is null, the switch only changes
 * icons and redraws.
 */
#include "app/settings/layout_toggles.h"

#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"

#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Window.H>

// The panels the compact layout would show and the widget the info/profile switch would move
// are never built, so both switches leave them out.

void (*profileAction)(Fl_Widget* widget, void* code) = nullptr;

namespace {

// The profile window below the view, with new pins and its frame made anew at the next draws.
void showProfile(GLWindow& view) {
    // Clearing these flags makes the profile redraw its frame and reload the pins rather than
    // reuse what was cached.
    view.profilerShown = true;
    view.profiler->frameReady = false;
    view.profiler->profileCached = false;
    view.pinsLoaded = false;
    view.profiler->show();
}

void runProfileAction(Fl_Widget* button, long code) {
    if (profileAction != nullptr) {
        // The code travels as the void* argument, cast from long, so -1 and 1 arrive as
        // pointer-sized integers.
        profileAction(button, reinterpret_cast<void*>(code));
    }
}

} // namespace

void layoutToggle_cb(Fl_Widget*, void* code) {
    GLWindow* view = mainUi.glWindow;
    Fl_Window* mainWindow = mainUi.mainWindow;
    Fl_Window* details = mainUi.detailsPanel.window;
    // The code arrives as a pointer-sized integer in the callback's void* argument.
    const long layout = reinterpret_cast<long>(code);
    if (layout != 0 && layout != 1) {
        logLine("Toggle Error...");
        return;
    }
    if (view == nullptr || mainWindow == nullptr) {
        return;
    }
    if (layout == 0) {
        // A main window 900 high gives a view 600 high; the width stays fixed at 1130.
        view->resize(0, 0, 1130, static_cast<int>(mainWindow->h() / 1.5));
        view->redraw();
        if (mainUi.controlsWindow != nullptr) {
            mainUi.controlsWindow->show();
        }
        if (mainUi.detailsHidden) {
            if (details != nullptr) {
                details->show();
            }
        } else {
            showProfile(*view);
        }
        return;
    }
    view->profilerShown = false;
    view->profiler->hide();
    if (details != nullptr) {
        details->hide();
    }
    const int left = mainUi.zoomSlider != nullptr ? mainUi.zoomSlider->w() : 0;
    // The view starts right of the zoom slider. With a 1400 x 900 main window, the view becomes
    // 1150 x 815.
    view->resize(left, 0, mainWindow->w() - 250, mainWindow->h() - 85);
    view->redraw();
    if (mainUi.controlsWindow != nullptr) {
        mainUi.controlsWindow->hide();
    }
}

void infoProfile_cb(Fl_Widget* button, void*) {
    mainUi.detailsHidden = !mainUi.detailsHidden;
    if (mainUi.detailsHidden) {
        logLine("SETTING TO PROF");
        button->image(iconImage("ProfIco50.png"));
        runProfileAction(button, -1);
    } else {
        logLine("SETTING TO INFO");
        button->image(iconImage("info.png"));
        runProfileAction(button, 1);
    }
    button->redraw();
    if (mainUi.mainWindow != nullptr) {
        mainUi.mainWindow->redraw();
    }
}
