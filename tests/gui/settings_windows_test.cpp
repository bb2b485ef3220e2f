// The settings windows, the console toggle and the display callbacks that nothing in the main
// window reaches, driven directly in the running shell. The process starts with no result open;
// the tests run in the order written and leave the shared main window as they found it.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/connection_window/network_session.h"
#include "app/settings/layout_toggles.h"
#include "app/settings/light_settings.h"
#include "app/settings/settings_window.h"
#include "app/settings/store_setting_field.h"
#include "app/settings/view_toggles.h"
#include "app/shell/open_action.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hor_Slider.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Toggle_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using shelltest::childLabelled;
using shelltest::geometry;
using shelltest::imageName;
using shelltest::Rect;
using shelltest::settle;
using shelltest::showAndSettle;
using shelltest::userCode;

// Packs a callback's user code into the void* argument the toolkit callbacks take; code(2), for
// example, hands ChooseFile the value 2.
void* code(long value) {
    return reinterpret_cast<void*>(value);
}

// Copies the buffer's whole contents; text() hands back a malloc'ed copy, which must be freed once
// it has been copied into the string.
std::string textOf(Fl_Text_Buffer* buffer) {
    char* text = buffer->text();
    std::string copy(text);
    std::free(text);
    return copy;
}

// Runs the action with standard output captured and returns what it printed, so a test can check a
// callback's message or drop it.
template <typename Action> std::string printedBy(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// Resolves an icon name under the resources' Icons folder through resourceFile, so the result can
// be compared with imageName of a widget.
std::string icon(const char* name) {
    return resourceFile(("\\resources\\Icons\\" + std::string(name)).c_str());
}

// Which of the five pages are on show, in the order of their buttons.
std::vector<bool> pagesShown() {
    // visible() returns a nonzero int rather than a bool, so each entry is normalised. The
    // buttons' order is configuration, rendering, window, network, about, as their labels show.
    std::vector<bool> shown;
    for (Fl_Window* page : {configurationPage, renderingPage, windowPage, networkPage, aboutPage}) {
        shown.push_back(page->visible() != 0);
    }
    return shown;
}

// A slope of 64 x 48 points, so the view has a surface to rebuild.
void openSlope(const testsupport::TempFolder& folder) {
    // Row-major with the column running fastest. Heights rise 0.5 per column and 0.1 per row, so
    // the far corner (63, 47) stands at 31.5 + 4.7 = 36.2 and no part of the surface is flat.
    std::vector<double> heights;
    for (int row = 0; row < 48; ++row) {
        for (int column = 0; column < 64; ++column) {
            heights.push_back(0.5 * column + 0.1 * row);
        }
    }
    // The grid size must match the heights: 64 × 48 = 3072 values.
    const auto path = testsupport::writeResFile(folder.file("slope.res"),
                                                testsupport::doubleGridFile(64, 48, heights));
    // commandLineFile is set before ChooseFile runs as the open button's callback with code 2.
    // What the open prints is captured and dropped.
    commandLineFile = path.string();
    printedBy([] { ChooseFile(mainUi.openButton, code(2)); });
    // The later asserts on fileLoaded read the view only after this settle.
    settle();
}

// Runs first in the file, while no settings window exists. Codes from -1 to 6 include ones past
// every button, and none of them may build the window as a side effect.
TEST(SettingsWindow, PageCallbacksBeforeTheWindowIsBuiltDoNothing) {
    ASSERT_EQ(settingsWindow, nullptr);
    for (long page = -1; page <= 6; ++page) {
        settingsPage_cb(nullptr, code(page));
    }
    EXPECT_EQ(settingsWindow, nullptr);
}

TEST(SettingsWindow, OpensWithItsPagesAndThePageButtonsSwitchThem) {
    // Builds the window on this first call. Later tests call it again and reach the same page
    // globals.
    showSettings_cb(nullptr, nullptr);
    settle();
    ASSERT_NE(settingsWindow, nullptr);
    EXPECT_TRUE(settingsWindow->shown());
    EXPECT_EQ(settingsWindow->parent(), nullptr);
    EXPECT_STREQ(settingsWindow->label(), "Settings");
    EXPECT_EQ(geometry(settingsWindow), (Rect{140, 100, 1000, 600}));
    EXPECT_EQ(settingsWindow->color(), FL_BLACK);
    // The new window takes keyboard focus.
    EXPECT_EQ(Fl::focus(), settingsWindow);

    const char* const labels[] = {"Configuration", "Rendering", "Window",
                                  "Network",       "About",     "Console"};
    std::vector<Fl_Widget*> buttons;
    // The six buttons are stacked 97 px apart from y = 9. Console, at index 5, sits at y = 9 + 485
    // = 494 and ends at 591.
    for (int i = 0; i < 6; ++i) {
        Fl_Widget* button = settingsWindow->child(i);
        buttons.push_back(button);
        EXPECT_STREQ(button->label(), labels[i]);
        EXPECT_EQ(geometry(button), (Rect{10, 9 + 97 * i, 120, 97})) << labels[i];
        // Each button's user code equals its index, and settingsPage_cb uses it to pick the page.
        EXPECT_EQ(userCode(button), i);
        EXPECT_EQ(button->callback(), &settingsPage_cb);
        EXPECT_EQ(button->color(), FL_BLACK);
        EXPECT_EQ(button->labelcolor(), FL_WHITE);
        EXPECT_EQ(button->box(), FL_FREE_BOXTYPE);
        EXPECT_EQ(static_cast<Fl_Button*>(button)->down_box(), FL_FREE_BOXTYPE);
        EXPECT_EQ(button->selection_color(), FL_BLACK);
    }
    // The pages follow the buttons, the rendering page last.
    const std::vector<Fl_Window*> order{configurationPage, windowPage, networkPage, aboutPage,
                                        renderingPage};
    // Six buttons plus five pages.
    ASSERT_EQ(settingsWindow->children(), 11);
    for (int i = 0; i < 5; ++i) {
        // Every page starts at x = 140, just right of the 120-px-wide button column at x = 10.
        EXPECT_EQ(settingsWindow->child(6 + i), order[i]) << i;
        EXPECT_EQ(geometry(order[i]), (Rect{140, 10, 850, 580})) << i;
    }
    EXPECT_EQ(renderingPage->color(), FL_BLACK);
    EXPECT_EQ(windowPage->color(), 63U);
    EXPECT_EQ(networkPage->color(), 223U);
    EXPECT_EQ(aboutPage->color(), 248U);
    // Only the configuration page is shown on opening.
    EXPECT_EQ(pagesShown(), (std::vector<bool>{true, false, false, false, false}));

    // The configuration page holds a two-band tab set. Band 2 is empty, and band 1 holds a
    // decrement icon, two text displays and an increment icon.
    auto* tabs = dynamic_cast<Fl_Tabs*>(configurationPage->child(0));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(geometry(tabs), (Rect{0, 0, 850, 580}));
    EXPECT_EQ(tabs->color(), FL_BLACK);
    ASSERT_EQ(tabs->children(), 2);
    for (int i = 0; i < 2; ++i) {
        Fl_Widget* band = tabs->child(i);
        EXPECT_STREQ(band->label(), i == 0 ? "Band 1" : "Band 2");
        EXPECT_EQ(geometry(band), (Rect{150, 30, 830, 550}));
        EXPECT_EQ(band->color(), FL_BLACK);
        EXPECT_EQ(band->selection_color(), FL_BLACK);
        EXPECT_EQ(band->labelcolor(), FL_WHITE);
    }
    auto* band1 = static_cast<Fl_Group*>(tabs->child(0));
    EXPECT_EQ(static_cast<Fl_Group*>(tabs->child(1))->children(), 0);
    ASSERT_EQ(band1->children(), 4);
    EXPECT_EQ(geometry(band1->child(0)), (Rect{260, 80, 150, 40}));
    EXPECT_EQ(imageName(band1->child(0)), icon("decrement.png"));
    EXPECT_EQ(geometry(band1->child(1)), (Rect{240, 40, 100, 40}));
    EXPECT_EQ(geometry(band1->child(2)), (Rect{315, 80, 300, 40}));
    EXPECT_EQ(imageName(band1->child(3)), icon("increment.png"));
    EXPECT_EQ(geometry(band1->child(3)), (Rect{620, 80, 80, 40}));
    for (int i : {1, 2}) {
        auto* display = dynamic_cast<Fl_Text_Display*>(band1->child(i));
        ASSERT_NE(display, nullptr);
        // Neither display has a buffer attached yet.
        EXPECT_EQ(display->buffer(), nullptr);
    }

    // A button index and the pages expected on show after it is pressed.
    struct Pick {
        long button;
        std::vector<bool> shown;
    };
    const std::vector<Pick> picks{
        {2, {false, false, true, false, false}},
        {1, {false, true, false, false, false}},
        {4, {false, false, false, false, true}},
        {3, {false, false, false, true, false}},
        {0, {true, false, false, false, false}},
        // The console of a connection that was never opened: nothing changes.
        {5, {true, false, false, false, false}},
    };
    // The picks run one after another, each from the state the last one left. Every button must
    // therefore hide the page shown before it, not only show its own.
    for (const Pick& pick : picks) {
        buttons[pick.button]->do_callback();
        settle();
        EXPECT_EQ(pagesShown(), pick.shown) << "button " << pick.button;
    }
    // Code 7 is past every button and leaves the configuration page that pick 0 showed.
    settingsPage_cb(nullptr, code(7));
    EXPECT_EQ(pagesShown(), (std::vector<bool>{true, false, false, false, false}));

    // With a connection, the console button shows the connection's console.
    replaceNetworkSession(new NetworkSession(nullptr));
    buttons[5]->do_callback();
    settle();
    EXPECT_TRUE(networkSession->window->shown());
    replaceNetworkSession(nullptr);

    // The window is hidden rather than deleted, so settingsWindow stays set for the tests that
    // follow.
    settingsWindow->hide();
    settle();
}

// A label as the toolkit draws it: "@@" is an "@"; a lone "@" starts a symbol, and the text
// ends there.
std::string drawnLabel(const std::string& label) {
    // Worked example: "a@@b@c" gives "a@b". The "@@" at index 1 adds one "@" and skips a
    // character, then the lone "@" at index 4 ends the text.
    std::string drawn;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '@') {
            if (i + 1 == label.size() || label[i + 1] != '@') {
                break;
            }
            ++i;
        }
        drawn += label[i];
    }
    return drawn;
}

// Stub for the field's saved-store hook: there is no saved text.
SavedStoreSetting noSavedStore() {
    return {};
}

// Stub for the apply hook: it applies nothing and returns a default outcome.
StoreSettingOutcome nothingApplied(const std::string&) {
    return {};
}

// The Network page's field names the two kinds of store in a label read whole within the page.
TEST(NetworkPage, TheStoreFieldsLabelShowsWhole) {
    // The hooks are set before the field is built. At the end they are cleared together with the
    // field pointers, so no later code reaches stubs or widgets of a page that is destroyed when
    // this test returns.
    savedStoreText = noSavedStore;
    applyStoreSetting = nothingApplied;
    // The page has the size of the settings pages (850 × 580). The field is built into it while it
    // is the current group, and end() closes it.
    Fl_Window page(0, 0, 850, 580);
    buildStoreSettingField();
    page.end();
    ASSERT_NE(storeSettingInput, nullptr);
    const std::string drawn = drawnLabel(storeSettingInput->label());
    EXPECT_EQ(drawn, "Measurement store (empty: the files on this station; "
                     "postgresql://user@host/db: a server, its password in ~/.pgpass)");
    // fl_width measures with the current font, so the label's font and size are set first. The
    // drawn text must end at or before the page's right edge, x + width ≤ 850.
    fl_font(storeSettingInput->labelfont(), storeSettingInput->labelsize());
    EXPECT_LE(storeSettingInput->x() + fl_width(drawn.c_str()), page.w());
    savedStoreText = nullptr;
    applyStoreSetting = nullptr;
    storeSettingInput = nullptr;
    storeSettingButton = nullptr;
    storeSettingLine = nullptr;
}

TEST(SettingsWindow, DetailedRenderingSwitchesTheShadingAndRebuildsOnlyAnOpenResult) {
    showSettings_cb(nullptr, nullptr);
    // Code 1 shows the rendering page.
    settingsPage_cb(nullptr, code(1));
    settle();
    auto* detailed = dynamic_cast<Fl_Check_Button*>(renderingPage->child(0));
    ASSERT_NE(detailed, nullptr);
    EXPECT_STREQ(detailed->label(), " Detailed Rendering?");
    EXPECT_EQ(geometry(detailed), (Rect{20, 20, 20, 20}));
    EXPECT_EQ(detailed->labelcolor(), FL_WHITE);
    EXPECT_EQ(detailed->callback(), &detailedRendering_cb);
    // The main-window builder turned the shading on; the box says so.
    EXPECT_EQ(detailed->value(), 1);

    GLWindow& view = *mainUi.glWindow;
    ASSERT_TRUE(view.detailedRendering);
    // The process starts with no result open, so the first toggle has nothing to rebuild.
    ASSERT_FALSE(view.fileLoaded);
    const float scale = view.zScale;
    // One callback turns the shading off and prints the redraw line. With no file loaded, zScale
    // stays as it was.
    EXPECT_EQ(printedBy([&] { detailed->do_callback(); }), "Redrawing OPGL Window\n");
    EXPECT_FALSE(view.detailedRendering);
    EXPECT_FALSE(mainUi.detailedRenderingState);
    EXPECT_FALSE(view.fileLoaded) << "no result is open: nothing to rebuild";
    EXPECT_EQ(view.zScale, scale);
    settingsWindow->hide();

    // With a result open: a camera moved by hand and a scale set by hand give way to the
    // defaults when the shading changes.
    testsupport::TempFolder folder;
    showAndSettle(mainUi.mainWindow);
    // Opening needs the main window shown, and each open settles.
    openSlope(folder);
    ASSERT_TRUE(view.fileLoaded);
    // The camera orientation and automatic scale are recorded right after the open, as the
    // defaults to compare against.
    const glm::quat defaultOrientation = view.camera.orientation;
    const float automatic = view.defaultZScale;
    view.resetCameraToTop();
    // Setting a quarter of the automatic scale by hand is what sets manualScale.
    view.document.setHeightScale(automatic * 0.25f);
    settle();
    ASSERT_NE(view.camera.orientation, defaultOrientation);
    ASSERT_TRUE(view.manualScale);

    for (const bool on : {true, false}) {
        // Set beforehand so the test can see that the callback clears it.
        view.pinsLoaded = true;
        printedBy([&] { detailedRendering_cb(detailed, nullptr); });
        // Checked before settling: the callback only unbinds the model, and the draw during settle
        // binds it again.
        EXPECT_FALSE(view.modelBound);
        EXPECT_FALSE(view.pinsLoaded) << "the pins stand on the model rebuilt";
        settle();
        EXPECT_EQ(view.detailedRendering, on);
        EXPECT_EQ(mainUi.detailedRenderingState, on);
        EXPECT_TRUE(view.modelBound);
        EXPECT_EQ(view.camera.orientation, defaultOrientation);
        EXPECT_FALSE(view.manualScale);
        EXPECT_EQ(view.zScale, automatic);
        // Puts the scale back by hand so the next pass again checks that it is reset.
        view.document.setHeightScale(automatic * 0.25f);
    }
    // A third toggle turns the shading back on, as the main-window builder left it.
    detailedRendering_cb(detailed, nullptr);
    settle();
    EXPECT_TRUE(view.detailedRendering);
}

TEST(SettingsWindow, TheRenderingPageSwitchesTheFillModeAndOpensTheLightAndKeyWindow) {
    showSettings_cb(nullptr, nullptr);
    settingsPage_cb(nullptr, code(1));
    settle();
    GLWindow& view = *mainUi.glWindow;
    ASSERT_TRUE(view.fillMode);
    auto* fill = dynamic_cast<Fl_Toggle_Button*>(childLabelled(renderingPage, " Fill Mode"));
    ASSERT_NE(fill, nullptr);
    // Unpressed while fillMode is on, the toggle shows the points icon.
    EXPECT_EQ(fill->value(), 0);
    EXPECT_EQ(imageName(fill), icon("points.png")) << "offers the points while filled";
    // Pressing turns fill off and shows the 3D icon. Releasing restores fill and the points icon,
    // so the view ends as it was found.
    for (const int pressed : {1, 0}) {
        fill->value(pressed);
        fill->do_callback();
        settle();
        EXPECT_EQ(view.fillMode, pressed == 0);
        EXPECT_EQ(imageName(fill), icon(pressed == 1 ? "3D.png" : "points.png"));
    }

    Fl_Widget* light = childLabelled(renderingPage, "Light and Key...");
    ASSERT_NE(light, nullptr);
    light->do_callback();
    settle();
    ASSERT_NE(lightSettingsWindow, nullptr);
    EXPECT_TRUE(lightSettingsWindow->shown());
    // Both windows are hidden so the next test starts with none shown.
    lightSettingsWindow->hide();
    settingsWindow->hide();
    settle();
}

TEST(LightSettingsWindow, OpensOnceWithItsWidgetsAndTheToggleSwitchesTheKey) {
    // Called directly, not through the rendering page's button.
    lightSettings_cb(nullptr, nullptr);
    settle();
    Fl_Window* window = lightSettingsWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->shown());
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_STREQ(window->label(), "Settings");
    EXPECT_EQ(window->w(), 500);
    EXPECT_EQ(window->h(), 600);

    auto* power = dynamic_cast<Fl_Slider*>(childLabelled(window, "Light Power"));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(geometry(power), (Rect{80, 100, 40, 200}));
    EXPECT_EQ(power->minimum(), 0.0);
    EXPECT_EQ(power->maximum(), 100.0);
    Fl_Widget* apply = childLabelled(window, "&Apply");
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(geometry(apply), (Rect{40, 550, 60, 40}));
    auto* key = dynamic_cast<Fl_Toggle_Button*>(childLabelled(window, "&Heat Map Key"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(geometry(key), (Rect{40, 400, 100, 100}));
    EXPECT_EQ(key->callback(), &heatmapKey_cb);
    // The key toggle carries user code 1.
    EXPECT_EQ(userCode(key), 1);

    GLWindow& view = *mainUi.glWindow;
    const bool keyShown = view.showKey;
    EXPECT_EQ(key->value() != 0, keyShown);
    // The button's value is never changed here, yet each callback flips showKey. Two calls leave
    // it as it was.
    key->do_callback();
    EXPECT_EQ(view.showKey, !keyShown);
    key->do_callback();
    EXPECT_EQ(view.showKey, keyShown);

    window->hide();
    // A second call must show the window that already exists rather than build a new one.
    lightSettings_cb(nullptr, nullptr);
    settle();
    EXPECT_EQ(lightSettingsWindow, window) << "shown again, not built again";
    EXPECT_TRUE(window->shown());
    window->hide();
    settle();
}

TEST(ConsoleWindow, TheToggleShowsAndHidesItAndFlipsTheSpareFlag) {
    showAndSettle(mainUi.mainWindow);
    GLWindow& view = *mainUi.glWindow;
    // The callbacks need a real toggle widget. end() keeps later widgets out of the holder.
    Fl_Window holder(100, 100);
    Fl_Toggle_Button toggle(0, 0, 50, 50);
    holder.end();
    ASSERT_FALSE(mainUi.consoleWindow->visible());
    const bool flag = view.auxFlag;

    // Value 0 shows the console and value 1 hides it. Each call also flips auxFlag, so two calls
    // restore it.
    toggle.value(0);
    consoleToggle_cb(&toggle, code(1));
    settle();
    EXPECT_TRUE(mainUi.consoleWindow->visible());
    EXPECT_EQ(view.auxFlag, !flag);
    // The line goes into consoleBuffer, which is the buffer of the console window's first child.
    printConsole("a console line");
    auto* display = static_cast<Fl_Text_Display*>(mainUi.consoleWindow->child(0));
    EXPECT_EQ(display->buffer(), consoleBuffer);
    EXPECT_NE(textOf(consoleBuffer).find("a console line\n"), std::string::npos);

    toggle.value(1);
    consoleToggle_cb(&toggle, code(1));
    settle();
    EXPECT_FALSE(mainUi.consoleWindow->visible());
    EXPECT_EQ(view.auxFlag, flag);
}

TEST(DisplayToggles, FillModeAndTheSpareFlags) {
    GLWindow& view = *mainUi.glWindow;
    Fl_Window holder(100, 100);
    Fl_Toggle_Button toggle(0, 0, 50, 50);
    holder.end();

    toggle.value(1);
    lineMode_cb(&toggle, code(1));
    EXPECT_FALSE(view.fillMode);
    EXPECT_EQ(imageName(&toggle), icon("3D.png"));
    EXPECT_TRUE(textOf(consoleBuffer).ends_with("Line Mode\n"));
    toggle.value(0);
    lineMode_cb(&toggle, code(1));
    EXPECT_TRUE(view.fillMode);
    EXPECT_EQ(imageName(&toggle), icon("points.png"));
    EXPECT_TRUE(textOf(consoleBuffer).ends_with("Point Mode\n"));

    const bool flag = view.auxFlag;
    const bool spare = viewFlag;
    // viewFlag_cb flips both view.auxFlag and the global viewFlag; the second call restores them.
    viewFlag_cb(&toggle, nullptr);
    EXPECT_EQ(view.auxFlag, !flag);
    EXPECT_EQ(viewFlag, !spare);
    viewFlag_cb(&toggle, nullptr);
    EXPECT_EQ(viewFlag, spare);
}

TEST(DisplayToggles, ZoomStepsTheCameraDistanceWithinItsBounds) {
    GLWindow& view = *mainUi.glWindow;
    const zelvar::CameraState before = view.camera;
    Fl_Window holder(100, 100);
    Fl_Hor_Slider slider(0, 0, 40, 20);
    holder.end();
    // The slider's bounds match the zoom limits, 0.5 to 3.0, so every value the callback gives it
    // fits.
    slider.bounds(0.5, 3.0);

    struct Step {
        float from;
        long code;
        double sliderValue;
        float to;
        const char* text;
    };
    // Code -1 moves the eye out by 0.1 (1.0 to 1.1) and code 1 moves it in (1.0 to 0.9). A step
    // that would leave [0.5, 3.0] keeps the distance. Code 0 takes the slider's value. The text
    // shows one decimal, so 2.95 reads "3.0".
    const std::vector<Step> steps{
        {2.95f, -1, 0, 2.95f, "  3.0x"},                                 // 3.05 would pass 3.0
        {1.0f, -1, 0, 1.1f, "  1.1x"},   {0.55f, 1, 0, 0.55f, "  0.6x"}, // 0.45 would pass 0.5
        {1.0f, 1, 0, 0.9f, "  0.9x"},    {2.0f, 0, 1.5, 1.5f, "  1.5x"},
    };
    // Without a zoom slider (the shell never builds one), and with one.
    for (Fl_Valuator* zoomSlider :
         {static_cast<Fl_Valuator*>(nullptr), static_cast<Fl_Valuator*>(&slider)}) {
        // With no slider, the callback must still move the camera and text.
        mainUi.zoomSlider = zoomSlider;
        for (const Step& step : steps) {
            view.camera.eye.z = step.from;
            slider.value(step.sliderValue);
            zoom_cb(&slider, code(step.code));
            EXPECT_FLOAT_EQ(view.camera.eye.z, step.to) << step.from << " " << step.code;
            EXPECT_FLOAT_EQ(view.camera.zoom, step.to);
            EXPECT_EQ(textOf(zoomTextBuffer), step.text);
            // Only stepped codes move the slider. With code 0 the slider is the source of the
            // value.
            if (zoomSlider != nullptr && step.code != 0) {
                EXPECT_FLOAT_EQ(static_cast<float>(slider.value()), step.to);
            }
        }
    }
    mainUi.zoomSlider = nullptr;
    view.camera.eye.z = 1.7f;
    // Unknown code 4 leaves the distance at 1.7 and the text at "  1.5x" from the last step.
    zoom_cb(&slider, code(4));
    EXPECT_FLOAT_EQ(view.camera.eye.z, 1.7f);
    EXPECT_EQ(textOf(zoomTextBuffer), "  1.5x");
    // Restores the camera saved at the start, so later tests see it unchanged.
    view.camera = before;
}

TEST(DisplayToggles, LayoutAndInfoProfileSwitches) {
    showAndSettle(mainUi.mainWindow);
    GLWindow& view = *mainUi.glWindow;
    Profiler& profile = *view.profiler;
    const Rect viewBefore = geometry(&view);

    // Code 7 is neither layout: it prints an error and leaves the view's geometry alone.
    EXPECT_EQ(printedBy([] { layoutToggle_cb(nullptr, code(7)); }), "Toggle Error...\n");
    EXPECT_EQ(geometry(&view), viewBefore);

    // With the details counted as hidden, the wide layout brings their panel back and opens no
    // profile; the compact one hides both.
    Fl_Window* details = mainUi.detailsPanel.window;
    // The file starts with the details counted as hidden.
    ASSERT_TRUE(mainUi.detailsHidden);
    // Shown by hand, so the test can see code 1 hide it again.
    details->show();
    layoutToggle_cb(nullptr, code(1));
    settle();
    // Code 1 gives the view 1030 × 715 and hides the controls and details.
    EXPECT_EQ(geometry(&view), (Rect{0, 0, 1280 - 250, 800 - 85}));
    EXPECT_FALSE(mainUi.controlsWindow->visible());
    EXPECT_FALSE(details->visible());
    layoutToggle_cb(nullptr, code(0));
    settle();
    // Code 0 gives 1130 × 533 and shows the controls and details. With detailsHidden set, no
    // profile opens.
    EXPECT_EQ(geometry(&view), (Rect{0, 0, 1130, 533}));
    EXPECT_TRUE(mainUi.controlsWindow->visible());
    EXPECT_TRUE(details->visible());
    EXPECT_FALSE(view.profilerShown);
    EXPECT_FALSE(profile.visible());
    details->hide();

    // With the details shown, the wide layout opens the profile with new pins and frame, and
    // the compact one closes it.
    mainUi.detailsHidden = false;
    // All three are set so the test can see the profile opening clear them, which makes it sample
    // new pins and a new frame.
    view.pinsLoaded = true;
    profile.frameReady = true;
    profile.profileCached = true;
    // Checked before settling, because the view's draw during settle has the profile sample pins
    // again.
    layoutToggle_cb(nullptr, code(0));
    EXPECT_TRUE(view.profilerShown);
    EXPECT_FALSE(view.pinsLoaded);
    EXPECT_FALSE(profile.frameReady);
    EXPECT_FALSE(profile.profileCached);
    EXPECT_TRUE(profile.visible());
    EXPECT_FALSE(details->visible());
    settle();
    layoutToggle_cb(nullptr, code(1));
    settle();
    EXPECT_FALSE(view.profilerShown);
    EXPECT_FALSE(profile.visible());
    // Restores the flag this test found.
    mainUi.detailsHidden = true;

    // The compact view starts where the zoom slider ends, when there is one.
    Fl_Window holder(100, 100);
    // The slider spans x 0 to 40, so under code 1 the view starts at x = 40.
    Fl_Hor_Slider slider(0, 0, 40, 20);
    holder.end();
    mainUi.zoomSlider = &slider;
    layoutToggle_cb(nullptr, code(1));
    EXPECT_EQ(geometry(&view).x, 40);
    mainUi.zoomSlider = nullptr;
    // Returns to code 0 and then hides the details and resizes the view back, restoring what the
    // test found.
    layoutToggle_cb(nullptr, code(0));
    details->hide();
    view.resize(viewBefore.x, viewBefore.y, viewBefore.w, viewBefore.h);
    settle();

    // The switch opens the profile with the tool column's profile buttons as it shows the info
    // icon, and closes it as it shows the profile icon.
    Fl_Button button(0, 0, 50, 50);
    ASSERT_TRUE(mainUi.detailsHidden);
    EXPECT_EQ(printedBy([&] { infoProfile_cb(&button, nullptr); }),
              "SETTING TO INFO\nPROFILER ENABLED\n");
    EXPECT_FALSE(mainUi.detailsHidden);
    EXPECT_EQ(imageName(&button), icon("info.png"));
    EXPECT_TRUE(view.profilerShown);
    EXPECT_TRUE(profile.visible());
    EXPECT_TRUE(mainUi.noProfileButton->visible());
    settle();
    EXPECT_EQ(printedBy([&] { infoProfile_cb(&button, nullptr); }), "SETTING TO PROF\n");
    EXPECT_TRUE(mainUi.detailsHidden);
    EXPECT_EQ(imageName(&button), icon("ProfIco50.png"));
    EXPECT_FALSE(view.profilerShown);
    EXPECT_FALSE(profile.visible());
    EXPECT_TRUE(mainUi.profilerButton->visible());
    settle();
}

} // namespace
