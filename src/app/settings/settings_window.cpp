/*
 * Builds the settings window: a column of six buttons on the left, and on the right five page
 * windows that share one rectangle, with only one of them visible at a time. buildSettingsWindow
 * creates everything in one pass. showSettings_cb runs that build on its first call, then shows
 * the window. settingsPage_cb switches pages through the shared page pointers by showing one page
 * and hiding the rest. The sixth button opens the network session's console instead of a page.
 */
#include "app/settings/settings_window.h"

#include "app/connection_window/network_session.h"
#include "app/settings/light_settings.h"
#include "app/settings/store_setting_field.h"
#include "app/settings/view_toggles.h"
#include "app/shell_state/main_ui.h"
#include "app/shell_state/outlined_box.h"
#include "app/shell_state/outside_any_group.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Toggle_Button.H>
#include <FL/Fl_Window.H>

#include <array>

// All six pointers stay null until buildSettingsWindow runs; settingsPage_cb skips any page that
// is still null.
Fl_Window* settingsWindow = nullptr;
Fl_Window* configurationPage = nullptr;
Fl_Window* renderingPage = nullptr;
Fl_Window* windowPage = nullptr;
Fl_Window* networkPage = nullptr;
Fl_Window* aboutPage = nullptr;

namespace {

// Every page fills the same rectangle to the right of the buttons, which end at x = 130, so
// switching pages needs only show and hide.
constexpr int pageX = 140, pageY = 10, pageW = 850, pageH = 580;

constexpr std::array<const char*, 6> pageLabels{"Configuration", "Rendering", "Window",
                                                "Network",       "About",     "Console"};

// The pages in the order of their buttons 0 to 4.
std::array<Fl_Window*, 5> pages() {
    // Position i matches the code of button i; Console (5) has no page, so the array holds five.
    return {configurationPage, renderingPage, windowPage, networkPage, aboutPage};
}

void pageButton(int index) {
    // Buttons stack 97 px apart from y = 9: button 5 starts at 9 + 485 = 494 and ends at 591,
    // inside the 600-high window.
    auto* button = new Fl_Button(10, 9 + 97 * index, 120, 97, pageLabels[index]);
    button->color(FL_BLACK);
    button->labelcolor(FL_WHITE);
    button->box(FL_FREE_BOXTYPE);
    button->down_box(FL_FREE_BOXTYPE);
    button->selection_color(FL_BLACK);
    // The index travels as the callback's user-data pointer, and settingsPage_cb casts it back to
    // long.
    button->callback(settingsPage_cb, reinterpret_cast<void*>(static_cast<long>(index)));
}

// A new window becomes the current group, so widgets created next go into it; the caller must
// end() it.
Fl_Window* page(Fl_Color colour) {
    auto* window = new Fl_Window(pageX, pageY, pageW, pageH);
    window->color(colour);
    return window;
}

Fl_Group* bandTab(const char* label) {
    // Also left as the current group for the caller's widgets until end().
    auto* tab = new Fl_Group(150, 30, 830, 550, label);
    tab->color(FL_BLACK);
    tab->selection_color(FL_BLACK);
    tab->labelcolor(FL_WHITE);
    return tab;
}

void buildConfigurationPage() {
    configurationPage = new Fl_Window(pageX, pageY, pageW, pageH);
    auto* tabs = new Fl_Tabs(0, 0, pageW, pageH);
    tabs->color(FL_BLACK);
    // Widgets made until band1->end() go into the first tab.
    Fl_Group* band1 = bandTab("Band 1");
    (new Fl_Button(260, 80, 150, 40))->image(iconImage("decrement.png"));
    new Fl_Text_Display(240, 40, 100, 40);
    new Fl_Text_Display(315, 80, 300, 40);
    (new Fl_Button(620, 80, 80, 40))->image(iconImage("increment.png"));
    band1->end();
    // Band 2 is begun only after band 1 has ended, which makes it a sibling tab rather than nested
    // inside band 1.
    bandTab("Band 2")->end();
    tabs->end();
    configurationPage->end();
    // Shown here; buildSettingsWindow hides every other page and leaves this one visible.
    configurationPage->show();
}

void buildRenderingPage() {
    renderingPage = page(FL_BLACK);
    auto* detailed = new Fl_Check_Button(20, 20, 20, 20, " Detailed Rendering?");
    detailed->labelcolor(FL_WHITE);
    // The check box starts from the state mainUi holds, and detailedRendering_cb flips that state
    // on each click.
    detailed->value(mainUi.detailedRenderingState ? 1 : 0);
    detailed->callback(detailedRendering_cb);
    // Pressed, the mesh is drawn as points; the icon shows what the next press draws.
    auto* fillMode = new Fl_Toggle_Button(20, 60, 150, 60, " Fill Mode");
    fillMode->align(FL_ALIGN_RIGHT);
    fillMode->labelcolor(FL_WHITE);
    fillMode->color(FL_BLACK);
    fillMode->selection_color(FL_BLACK);
    fillMode->box(FL_FREE_BOXTYPE);
    fillMode->down_box(FL_FREE_BOXTYPE);
    fillMode->image(iconImage("points.png"));
    // lineMode_cb compares the button's value with this 1, so pressed (value 1) means points.
    fillMode->callback(lineMode_cb, reinterpret_cast<void*>(1L));
    auto* light = new Fl_Button(20, 140, 150, 40, "Light and Key...");
    light->color(FL_BLACK);
    light->labelcolor(FL_WHITE);
    light->callback(lightSettings_cb);
    renderingPage->end();
}

} // namespace

void buildSettingsWindow() {
    const OutsideAnyGroup topLevel;
    registerOutlinedBox();
    // Being the current group, the window takes the buttons and pages created after it as
    // children.
    settingsWindow = new Fl_Window(140, 100, 1000, 600, "Settings");
    settingsWindow->color(FL_BLACK);
    for (int index = 0; index < static_cast<int>(pageLabels.size()); ++index) {
        pageButton(index);
    }
    buildConfigurationPage();
    buildRenderingPage();
    windowPage = page(63);
    windowPage->end();
    networkPage = page(223);
    // Built inside networkPage, the current group; it adds nothing unless both store hooks are
    // set.
    buildStoreSettingField();
    networkPage->end();
    aboutPage = page(248);
    aboutPage->end();
    settingsWindow->end();
    // Adding a child again moves it to the end: the rendering page ends up the last child.
    for (Fl_Window* window :
         {configurationPage, windowPage, networkPage, aboutPage, renderingPage}) {
        settingsWindow->add(window);
    }
    // Only the configuration page is on show until a page button picks another.
    for (Fl_Window* window : {renderingPage, windowPage, networkPage, aboutPage}) {
        window->hide();
    }
    // Stays hidden until showSettings_cb shows it.
    settingsWindow->hide();
}

void showSettings_cb(Fl_Widget*, void*) {
    // The first call builds the window; later calls reuse it.
    if (settingsWindow == nullptr) {
        buildSettingsWindow();
    }
    settingsWindow->show();
    Fl::focus(settingsWindow);
}

void settingsPage_cb(Fl_Widget*, void* code) {
    const long index = reinterpret_cast<long>(code);
    // Code 5 shows the console only when there is a session and it has a window; otherwise nothing
    // happens.
    if (index == 5) {
        if (networkSession != nullptr && networkSession->window != nullptr) {
            networkSession->window->show();
        }
        return;
    }
    if (index < 0 || index > 4) {
        return;
    }
    const auto all = pages();
    // Pages are matched by position, so page i shows only for code i.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == nullptr) {
            continue;
        }
        if (static_cast<long>(i) == index) {
            all[i]->show();
        } else {
            all[i]->hide();
        }
    }
}
