// The shell's Filter Window and its Apply action in the running shell: the dialog as built, what
// Apply and Options/Filter do without a result or a pass button, Apply leaving the filter on or
// off as it was, cut-offs of 0 (or empty) on both routes, the view drawing the filtered surface
// only while the filter is on, a newly opened result never drawn with the filtered grid of the one
// before, the filter short of memory, and the filter's own dialog. The tests run in this order
// in a shell of their own: the first needs a shell with no result open.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/filter_dialogs/fft_filter_dialog.h"
#include "app/filter_dialogs/filter_window.h"
#include "app/shell/open_action.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using shelltest::settle;

// A rough grid: noise over a gentle slope, so that a low pass visibly smooths it.
fs::path writeRough(const fs::path& path, int32_t width, int32_t height) {
    std::mt19937 random(static_cast<unsigned>(width * 1000 + height));
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> heights;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            heights.push_back(0.02 * c + noise(random));
        }
    }
    return testsupport::writeResFile(path, testsupport::doubleGridFile(width, height, heights));
}

// Opens the file as `main` does for a file named on the command line, in the shown main window;
// returns what it printed.
std::string openFile(const fs::path& path) {
    shelltest::showAndSettle(mainUi.mainWindow);
    commandLineFile = path.string();
    testing::internal::CaptureStdout();
    ChooseFile(mainUi.openButton, reinterpret_cast<void*>(2L));
    settle();
    return testing::internal::GetCapturedStdout();
}

Fl_Widget* childLabelled(Fl_Window* window, const std::string& label) {
    for (int i = 0; i < window->children(); ++i) {
        Fl_Widget* child = window->child(i);
        if (child->label() != nullptr && label == child->label()) {
            return child;
        }
    }
    return nullptr;
}

// Presses a button of the dialog as a click does; returns what its callback printed.
std::string press(Fl_Window* dialog, const char* label) {
    Fl_Widget* button = childLabelled(dialog, label);
    EXPECT_NE(button, nullptr) << label;
    testing::internal::CaptureStdout();
    if (button != nullptr) {
        button->do_callback();
    }
    settle();
    return testing::internal::GetCapturedStdout();
}

// Picks an item of the menu bar as a click on it does.
std::string pick(const char* path) {
    const Fl_Menu_Item* item = mainUi.menuBar->find_item(path);
    EXPECT_NE(item, nullptr) << path;
    testing::internal::CaptureStdout();
    if (item != nullptr) {
        mainUi.menuBar->picked(item);
    }
    settle();
    return testing::internal::GetCapturedStdout();
}

bool filterChecked() {
    const Fl_Menu_Item* item = mainUi.menuBar->find_item("&Options/&Filter");
    return item != nullptr && item->value() != 0;
}

// Sets the dialog's fields: the pass button of that index (none below 0) and the two cut-offs.
void setFields(FilterControls& controls, int pass, const char* l1, const char* l2) {
    for (int i = 0; i < 3; ++i) {
        controls.passButtons[static_cast<std::size_t>(i)]->value(i == pass ? 1 : 0);
    }
    controls.l1Input->value(l1);
    controls.l2Input->value(l2);
}

using Pixels = std::vector<unsigned char>;

Pixels viewPixels() {
    const GLWindow& view = *mainUi.glWindow;
    return shelltest::readPixels(mainUi.mainWindow, view.x(), view.y(), view.w(), view.h());
}

long differingPixels(const Pixels& a, const Pixels& b) {
    long differing = 0;
    for (std::size_t at = 0; at + 2 < std::min(a.size(), b.size()); at += 3) {
        bool differs = false;
        for (std::size_t k = 0; k < 3; ++k) {
            differs = differs || std::abs(int{a[at + k]} - int{b[at + k]}) > 8;
        }
        differing += differs ? 1 : 0;
    }
    return differing;
}

// Pixels that show the surface: those unlike the sky in the view's corner.
long surfacePixels(const Pixels& picture) {
    const Pixels sky(picture.begin(), picture.begin() + 3);
    long surface = 0;
    for (std::size_t at = 0; at + 2 < picture.size(); at += 3) {
        surface += differingPixels(Pixels(picture.begin() + static_cast<long>(at),
                                          picture.begin() + static_cast<long>(at) + 3),
                                   sky);
    }
    return surface;
}

std::vector<double> gridOf(const resFile& record) {
    return {record.heights.get(), record.heights.get() + record.count};
}

// Labels of the message windows shown while `action` ran, each closed as its close box would.
template <typename Action> std::vector<std::string> messagesOf(Action action) {
    shelltest::results::closeModalWindows();
    action();
    return shelltest::results::stopClosingModalWindows();
}

// The two ways the Apply action runs: the dialog's "Apply", and "Options/Filter", which first
// switches the filter on or off.
enum class Route { apply, menu };

const char* nameOf(Route route) {
    return route == Route::apply ? "Apply" : "Options/Filter";
}

// Runs the action by that route as a click does; returns what it printed and the labels of the
// message windows it showed.
struct Ran {
    std::string printed;
    std::vector<std::string> messages;
};

Ran run(Route route) {
    Ran ran;
    ran.messages = messagesOf([&] {
        ran.printed = route == Route::apply ? press(mainUi.filterSettingsWindow, "Apply")
                                            : pick("&Options/&Filter");
    });
    return ran;
}

TEST(FilterWindow, IsBuiltHiddenWithEmptyFieldsAndNoPassSet) {
    Fl_Window* dialog = mainUi.filterSettingsWindow;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(shelltest::startState().filter);
    EXPECT_STREQ(dialog->label(), "Filter Window");
    EXPECT_EQ(shelltest::geometry(dialog), (shelltest::Rect{0, 0, 400, 400}));

    struct Expected {
        const char* label;
        shelltest::Rect place;
    };
    const Expected widgets[] = {
        {"Cancel", {240, 350, 100, 30}},  {"Apply", {60, 350, 100, 30}},
        {"High Pass", {30, 120, 40, 30}}, {"Low Pass", {30, 150, 40, 30}},
        {"Band Pass", {30, 180, 40, 30}}, {"L1", {30, 230, 200, 30}},
        {"L2", {30, 300, 200, 30}},
    };
    for (const Expected& e : widgets) {
        const Fl_Widget* widget = childLabelled(dialog, e.label);
        ASSERT_NE(widget, nullptr) << e.label;
        EXPECT_EQ(shelltest::geometry(widget), e.place) << e.label;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const Fl_Check_Button* button = filterControls.passButtons[i];
        EXPECT_EQ(button,
                  childLabelled(dialog, std::array{"High Pass", "Low Pass", "Band Pass"}[i]));
        EXPECT_EQ(button->type(), FL_RADIO_BUTTON);
        EXPECT_EQ(button->value(), 0);
    }
    EXPECT_EQ(filterControls.l1Input, childLabelled(dialog, "L1"));
    EXPECT_EQ(filterControls.l2Input, childLabelled(dialog, "L2"));
    EXPECT_STREQ(filterControls.l1Input->value(), "");
    EXPECT_STREQ(filterControls.l2Input->value(), "");
    EXPECT_EQ(filterControls.data, &mainUi.glWindow->res);

    const Fl_Text_Display* title = nullptr;
    for (int i = 0; i < dialog->children() && title == nullptr; ++i) {
        title = dynamic_cast<const Fl_Text_Display*>(dialog->child(i));
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(shelltest::geometry(title), (shelltest::Rect{100, 40, 200, 80}));
    std::unique_ptr<char, decltype(&std::free)> text(title->buffer()->text(), &std::free);
    EXPECT_STREQ(text.get(), "\nFilter Settings");

    // The menu opens it and its "Cancel" closes it.
    pick("&Options/&Filter Settings");
    EXPECT_TRUE(dialog->shown() && dialog->visible());
    press(dialog, "Cancel");
    EXPECT_FALSE(dialog->visible());
}

TEST(FilterWindow, WithoutAResultOrAPassButtonNothingIsFilteredAndALineSaysSo) {
    GLWindow& view = *mainUi.glWindow;
    ASSERT_FALSE(view.filterOn);
    shelltest::showAndSettle(mainUi.mainWindow);
    struct Case {
        Route route;
        int pass;
        const char* said;
    };
    // Options/Filter switches the filter whatever Apply does after: twice here, so it ends off.
    const Case cases[] = {
        {Route::apply, -1, "Error ---- Undefined button number\n"},
        {Route::apply, 1, "Error ---- No result open to filter\n"},
        {Route::menu, -1, "Error ---- Undefined button number\n"},
        {Route::menu, 1, "Error ---- No result open to filter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.route)) + " pass " + std::to_string(c.pass));
        setFields(filterControls, c.pass, "0.05", "");
        const bool wasOn = view.filterOn;
        const Ran ran = run(c.route);
        EXPECT_EQ(ran.printed, c.said);
        EXPECT_TRUE(ran.messages.empty()) << ran.messages.front();
        EXPECT_EQ(view.filterOn, c.route == Route::menu ? !wasOn : wasOn);
        EXPECT_EQ(filterChecked(), view.filterOn);
        EXPECT_EQ(filterControls.output.heights, nullptr);
        EXPECT_EQ(view.filteredHeights.heights, nullptr);
    }
    EXPECT_FALSE(view.filterOn);
}

// Only the surface is compared: the key, its labels and the axes would count as surface.
class SurfaceOnly {
  public:
    SurfaceOnly() : view(*mainUi.glWindow), keyShown(view.showKey), axesShown(view.showAxes) {
        view.setShowKey(false);
        view.setShowAxes(false);
    }
    ~SurfaceOnly() {
        view.setShowKey(keyShown);
        view.setShowAxes(axesShown);
    }
    SurfaceOnly(const SurfaceOnly&) = delete;
    SurfaceOnly& operator=(const SurfaceOnly&) = delete;

  private:
    GLWindow& view;
    bool keyShown;
    bool axesShown;
};

TEST(FilterWindow, ApplyLeavesTheFilterOnOrOffAsItWas) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 60, 40));
    ASSERT_TRUE(view.fileLoaded);
    ASSERT_FALSE(view.filterOn);
    const SurfaceOnly surfaceOnly;
    const std::vector<double> open = gridOf(view.res);
    const float openMax = view.surfaceModel.trueMax;
    const Pixels unfiltered = viewPixels();
    const long surface = surfacePixels(unfiltered);

    struct Case {
        bool on; // the filter before Apply
        int pass;
        const char* l1;
        const char* note;
    };
    const Case cases[] = {{false, 1, "0.1", "Low pass 0.10 mm"},
                          {true, 0, "0.05", "High pass 0.05 mm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on ? "filter on" : "filter off");
        if (view.filterOn != c.on) {
            pick("&Options/&Filter");
        }
        ASSERT_EQ(view.filterOn, c.on);
        const Pixels before = viewPixels();
        const float maxBefore = view.surfaceModel.trueMax;

        setFields(filterControls, c.pass, c.l1, "");
        testing::internal::CaptureStdout();
        childLabelled(mainUi.filterSettingsWindow, "Apply")->do_callback();
        const bool rebuildAsked = !view.modelBound;
        settle();
        const std::string printed = testing::internal::GetCapturedStdout();

        EXPECT_TRUE(rebuildAsked) << "Apply clears modelBound";
        EXPECT_NE(printed.find(std::string("FILTER TYPE: ") + (c.pass == 0 ? "hpf" : "lpf") +
                               "\nRES DIMENSIONS: (X) = 60  (Y) =  40\n"
                               "Pixel Values: (X) = 0.01  (Y) =  0.01\n"),
                  std::string::npos)
            << printed;
        ASSERT_NE(view.filteredHeights.heights, nullptr);
        EXPECT_EQ(view.filteredHeights.heights, filterControls.output.heights);
        EXPECT_EQ(view.filteredHeights.width, 60);
        EXPECT_EQ(view.filteredHeights.height, 40);
        EXPECT_EQ(gridOf(view.res), open) << "the open grid changed";
        EXPECT_EQ(view.filterOn, c.on);
        EXPECT_EQ(filterChecked(), c.on);
        if (c.on) {
            EXPECT_GT(differingPixels(viewPixels(), before), surface / 2);
            EXPECT_NE(view.surfaceModel.trueMax, maxBefore);
            EXPECT_EQ(view.shownNotes().front(), c.note);
        } else {
            // No vertex changed: the open grid is drawn as before.
            EXPECT_EQ(differingPixels(viewPixels(), before), 0);
            EXPECT_EQ(view.surfaceModel.trueMax, openMax);
            EXPECT_EQ(view.shownNotes().front(), "");
        }
    }

    // The filtered grid shows while the filter is on, and the open grid once it is off.
    pick("&Options/&Filter");
    EXPECT_FALSE(view.filterOn);
    EXPECT_EQ(differingPixels(viewPixels(), unfiltered), 0);
    EXPECT_EQ(view.surfaceModel.trueMax, openMax);
    setFields(filterControls, 1, "0.1", "");
    pick("&Options/&Filter");
    EXPECT_TRUE(view.filterOn);
    EXPECT_TRUE(filterChecked());
    EXPECT_GT(differingPixels(viewPixels(), unfiltered), surface / 2);
    EXPECT_LT(view.surfaceModel.trueMax, openMax - 0.5f) << "the noise is smoothed away";
    pick("&Options/&Filter");
    EXPECT_FALSE(view.filterOn);
    EXPECT_FALSE(filterChecked());
    EXPECT_EQ(differingPixels(viewPixels(), unfiltered), 0);
}

// A cut-off of 0, typed or left empty, is no error on either route: every low-pass weight is 1,
// so the low pass gives the open grid back and the high pass (and a band pass whose high-pass side
// it is) gives zeros.
TEST(FilterWindow, ACutOffOfZeroPassesTheLowPassWholeAndTheHighPassNotAtAll) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 45, 31));
    ASSERT_FALSE(view.filterOn);
    const std::vector<double> open = gridOf(view.res);
    const std::vector<double> zeros(open.size(), 0.0);
    struct Case {
        int pass;
        const char* l1;
        const char* l2;
        const char* type;
        const std::vector<double>& expected;
    };
    const Case cases[] = {
        {1, "0", "0.3", "lpf", open}, {1, "", "", "lpf", open},      {0, "0", "0.3", "hpf", zeros},
        {0, "", "", "hpf", zeros},    {2, "0.05", "", "bpf", zeros}, {2, "0.05", "0", "bpf", zeros},
    };
    for (const Route route : {Route::apply, Route::menu}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(route)) + " " + c.type + " L1 \"" + c.l1 + "\" L2 \"" +
                         c.l2 + "\"");
            setFields(filterControls, c.pass, c.l1, c.l2);
            const Ran ran = run(route);
            EXPECT_TRUE(ran.messages.empty()) << ran.messages.front();
            EXPECT_NE(ran.printed.find(std::string("FILTER TYPE: ") + c.type + "\n"),
                      std::string::npos)
                << ran.printed;
            ASSERT_NE(view.filteredHeights.heights, nullptr);
            for (std::size_t k = 0; k < open.size(); ++k) {
                ASSERT_NEAR(view.filteredHeights.heights[k], c.expected[k], 1e-9) << k;
            }
            if (route == Route::menu) {
                // Switched on: the view draws the filtered grid. Then off again for the next case.
                EXPECT_TRUE(view.filterOn);
                EXPECT_TRUE(view.surfaceModel.useFiltered);
                pick("&Options/&Filter");
            }
            EXPECT_FALSE(view.filterOn);
        }
    }
}

TEST(FilterWindow, TheBandPassTakesItsHighPassFromL2AndItsLowPassFromL1) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 45, 31));
    const std::vector<double> open = gridOf(view.res);

    // The band pass takes its high pass from L2 and its low pass from L1.
    setFields(filterControls, 2, "0.03", "0.2");
    press(mainUi.filterSettingsWindow, "Apply");
    std::vector<double> expected(open.size());
    ASSERT_TRUE(FFTFilter::filterHeights(open, expected, 45, 31, 0.03f, 0.03f, 0.2f, 0.2f, 0.01f,
                                         0.01f, "bpf"));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), view.filteredHeights.heights.get()));
}

TEST(FilterWindow, EveryApplyFreesTheGridOfTheApplyBefore) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 64, 48));
    setFields(filterControls, 0, "0.05", "");
    press(mainUi.filterSettingsWindow, "Apply");
    for (int round = 0; round < 10; ++round) {
        const std::weak_ptr<double[]> before = view.filteredHeights.heights;
        press(mainUi.filterSettingsWindow, "Apply");
        EXPECT_TRUE(before.expired()) << "round " << round;
        EXPECT_EQ(view.filteredHeights.heights, filterControls.output.heights);
    }
    EXPECT_FALSE(view.filterOn);
}

TEST(FilterWindow, ANewResultIsNeverDrawnWithTheFilteredGridOfTheOneBefore) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("first.res"), 60, 40));
    setFields(filterControls, 1, "0.1", "");
    pick("&Options/&Filter");
    ASSERT_TRUE(view.filterOn);

    // With a pass button set the filter runs again on the new grid.
    openFile(writeRough(folder.file("wider.res"), 80, 30));
    EXPECT_TRUE(filterChecked()) << "the rebuilt menu shows the filter still on";
    EXPECT_EQ(view.filteredHeights.width, 80);
    EXPECT_EQ(view.filteredHeights.height, 30);
    EXPECT_TRUE(view.surfaceModel.useFiltered);

    // Without one it cannot, and the grid of the result before is dropped: the view draws the
    // new grid as it is.
    setFields(filterControls, -1, "0.1", "");
    const std::string printed = openFile(writeRough(folder.file("taller.res"), 30, 70));
    EXPECT_NE(printed.find("Error ---- Undefined button number\n"), std::string::npos);
    EXPECT_EQ(view.filteredHeights.heights, nullptr);
    EXPECT_FALSE(view.surfaceModel.useFiltered);

    pick("&Options/&Filter");
    EXPECT_FALSE(view.filterOn);
}

// With a result open and no pass button set, neither route filters: each writes the error line
// and nothing else, the view keeps the filtered grid it had, and only Options/Filter switches the
// filter.
TEST(FilterWindow, WithoutAPassButtonOnlyTheErrorLineIsWritten) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 60, 40));
    ASSERT_FALSE(view.filterOn);
    setFields(filterControls, 1, "0.1", "");
    press(mainUi.filterSettingsWindow, "Apply");
    const std::shared_ptr<double[]> filtered = view.filteredHeights.heights;
    ASSERT_NE(filtered, nullptr);

    setFields(filterControls, -1, "0.1", "0.2");
    for (const Route route : {Route::apply, Route::menu, Route::apply, Route::menu}) {
        SCOPED_TRACE(nameOf(route));
        const bool wasOn = view.filterOn;
        const Ran ran = run(route);
        // Options/Filter's redraw of the view writes its own lines after it.
        EXPECT_TRUE(ran.printed.starts_with("Error ---- Undefined button number\n")) << ran.printed;
        EXPECT_EQ(ran.printed.find("FILTER TYPE: "), std::string::npos) << ran.printed;
        EXPECT_TRUE(ran.messages.empty()) << ran.messages.front();
        EXPECT_EQ(view.filteredHeights.heights, filtered);
        EXPECT_EQ(view.filterOn, route == Route::menu ? !wasOn : wasOn);
        EXPECT_EQ(filterChecked(), view.filterOn);
        // While on, the view draws the grid of the last Apply that filtered.
        EXPECT_EQ(view.surfaceModel.useFiltered, view.filterOn);
    }
    EXPECT_FALSE(view.filterOn);
}

// What the user sees of the view and the filter.
struct FilterState {
    bool on;
    bool checked;
    std::shared_ptr<double[]> filtered;
    Pixels pixels;
};

// Read once everything is drawn: a frame drawn in slices shows only after its last slice.
FilterState filterState() {
    settle();
    const GLWindow& view = *mainUi.glWindow;
    return {view.filterOn, filterChecked(), view.filteredHeights.heights, viewPixels()};
}

// Too little memory for the filter: Apply and Options/Filter say how much more it needs, and the
// view keeps the grid it showed; Options/Filter still switches the filter.
TEST(FilterWindow, AFilterShortOfMemorySaysHowMuchAndKeepsTheView) {
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 600, 400));
    setFields(filterControls, 2, "0.05", "0.2");
    // Far less than the filter of this grid needs, enough for the message.
    constexpr int64_t headroom = int64_t{4} << 20;
    const int64_t needed =
        600 * 400 * int64_t{sizeof(double)} + FFTFilter::workBytes(600, 400, "bpf");
    ASSERT_GT(needed, 2 * headroom);
    const auto shortOfMemory = [](const std::vector<std::string>& messages) {
        return std::ranges::any_of(messages, [](const std::string& text) {
            return text.starts_with("The filter needs ") &&
                   text.ends_with(" MB more memory than is free.");
        });
    };
    struct Case {
        const char* what;
        std::function<void()> action;
        bool switches;
    };
    const Case cases[] = {
        {"Apply", [] { childLabelled(mainUi.filterSettingsWindow, "Apply")->do_callback(); },
         false},
        {"Options/Filter",
         [] { mainUi.menuBar->picked(mainUi.menuBar->find_item("&Options/&Filter")); }, true},
    };
    // Every frame of the software GL driver takes fresh memory: the message opens under the
    // pointer, which is put below the main window so that the view is not drawn again while
    // the limit holds. The toolkit builds its message window once, before the limit.
    const int screenHeight = DisplayHeight(fl_display, fl_screen);
    ASSERT_GT(screenHeight, mainUi.mainWindow->y() + mainUi.mainWindow->h() + 150);
    XWarpPointer(fl_display, None, RootWindow(fl_display, fl_screen), 0, 0, 0, 0, 20,
                 screenHeight - 10);
    XSync(fl_display, False);
    messagesOf([] { fl_alert("%s", "ready"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing left to draw before the limit: only the message may be drawn under it.
        const FilterState before = filterState();
        std::vector<std::string> messages;
        {
            const testsupport::AddressSpaceLimit limit(headroom);
            messages = messagesOf(c.action);
        }
        EXPECT_TRUE(shortOfMemory(messages)) << (messages.empty() ? "no message" : messages[0]);
        const FilterState now = filterState();
        EXPECT_EQ(now.on, before.on != c.switches);
        EXPECT_EQ(now.checked, now.on);
        EXPECT_EQ(now.filtered, before.filtered);
        // No grid was filtered: the view draws the open grid, with the filter on or off.
        EXPECT_EQ(differingPixels(now.pixels, before.pixels), 0);
    }
    pick("&Options/&Filter");
    EXPECT_FALSE(mainUi.glWindow->filterOn);
}

TEST(FFTFilterDialog, FiltersTheFiltersOwnRecordAndNothingElse) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    view.filter.setData(resFile(writeRough(folder.file("own.res"), 33, 21).string()));
    const FilteredHeights shellGrid = view.filteredHeights;

    FFTFilterDialog dialog(view.filter);
    dialog.buildFilterWindow();
    settle();
    ASSERT_NE(dialog.filterWindow, nullptr);
    EXPECT_TRUE(dialog.filterWindow->shown());
    EXPECT_EQ(dialog.controls.data, &view.filter);
    press(dialog.filterWindow, "Cancel");
    EXPECT_TRUE(dialog.filterWindow->visible()) << "its Cancel has no action";

    setFields(dialog.controls, 2, "0.02", "0.1");
    press(dialog.filterWindow, "Apply");
    ASSERT_NE(dialog.controls.output.heights, nullptr);
    std::vector<double> expected(static_cast<std::size_t>(view.filter.count));
    ASSERT_TRUE(FFTFilter::filterHeights(gridOf(view.filter), expected, 33, 21, 0.02f, 0.02f, 0.1f,
                                         0.1f, 0.01f, 0.01f, "bpf"));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dialog.controls.output.heights.get()));
    EXPECT_EQ(view.filteredHeights.heights, shellGrid.heights) << "the view's grid is the shell's";
}

} // namespace
