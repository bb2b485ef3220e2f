// The shell's Filter Window and its Apply action in the running shell: the dialog as built, what
// Apply does without a result or a pass button, the view drawing the filtered surface while the
// filter is on and the open grid again when it is off, a newly opened result never drawn with
// the filtered grid of the one before, Options/Filter refusing settings that cannot filter, the
// filter short of memory, and the filter's own dialog. The tests run in this order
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
    ChooseFile(openButton, reinterpret_cast<void*>(2L));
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
    const Fl_Menu_Item* item = menuBar->find_item(path);
    EXPECT_NE(item, nullptr) << path;
    testing::internal::CaptureStdout();
    if (item != nullptr) {
        menuBar->picked(item);
    }
    settle();
    return testing::internal::GetCapturedStdout();
}

bool filterChecked() {
    const Fl_Menu_Item* item = menuBar->find_item("&Options/&Filter");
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

TEST(FilterWindow, IsBuiltHiddenWithEmptyFieldsAndNoPassSet) {
    Fl_Window* dialog = filterSettingsWindow;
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

TEST(FilterWindow, ApplyWithoutAResultOrAPassButtonDoesNothingButSaySo) {
    GLWindow& view = *mainUi.glWindow;
    ASSERT_FALSE(view.fileLoaded);
    shelltest::showAndSettle(mainUi.mainWindow);
    struct Case {
        int pass;
        const char* said;
    };
    const Case cases[] = {{-1, "Error ---- Undefined button number\n"},
                          {1, "Error ---- No result open to filter\n"}};
    for (const Case& c : cases) {
        setFields(filterControls, c.pass, "0.05", "");
        view.modelBound = true;
        EXPECT_EQ(press(filterSettingsWindow, "Apply"), c.said);
        EXPECT_EQ(filterControls.output.heights, nullptr);
        EXPECT_EQ(view.filteredHeights.heights, nullptr);
        EXPECT_TRUE(view.modelBound);
    }
}

TEST(FilterWindow, TheViewDrawsTheFilteredSurfaceOnlyWhileTheFilterIsOn) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 60, 40));
    ASSERT_TRUE(view.fileLoaded);
    // Only the surface is compared: the key, its labels and the axes would count as surface.
    const bool keyShown = view.showKey;
    const bool axesShown = view.showAxes;
    view.setShowKey(false);
    view.setShowAxes(false);
    const std::vector<double> open = gridOf(view.res);
    const float openMax = view.surfaceModel.trueMax;
    const Pixels unfiltered = viewPixels();

    // Apply filters and shows the filtered surface at once: the filter goes on.
    setFields(filterControls, 1, "0.1", "");
    const std::string printed = press(filterSettingsWindow, "Apply");
    EXPECT_NE(printed.find("FILTER TYPE: lpf\nRES DIMENSIONS: (X) = 60  (Y) =  40\n"
                           "Pixel Values: (X) = 0.01  (Y) =  0.01\n"),
              std::string::npos)
        << printed;
    ASSERT_NE(view.filteredHeights.heights, nullptr);
    EXPECT_EQ(view.filteredHeights.width, 60);
    EXPECT_EQ(view.filteredHeights.height, 40);
    EXPECT_EQ(gridOf(view.res), open) << "the open grid changed";
    const long surface = surfacePixels(unfiltered);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "Apply" : "Options/Filter");
        if (round == 1) {
            pick("&Options/&Filter");
        }
        EXPECT_TRUE(view.filterOn);
        EXPECT_TRUE(filterChecked());
        EXPECT_GT(differingPixels(viewPixels(), unfiltered), surface / 2);
        EXPECT_LT(view.surfaceModel.trueMax, openMax - 0.5f) << "the noise is smoothed away";

        pick("&Options/&Filter");
        EXPECT_FALSE(view.filterOn);
        EXPECT_FALSE(filterChecked());
        EXPECT_EQ(differingPixels(viewPixels(), unfiltered), 0);
        EXPECT_EQ(view.surfaceModel.trueMax, openMax);
    }
    view.setShowKey(keyShown);
    view.setShowAxes(axesShown);
}

TEST(FilterWindow, ApplyFiltersWithTheFieldsOfTheDialog) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 45, 31));
    const std::vector<double> open = gridOf(view.res);

    // A low pass of cut-off 0 passes the grid whole.
    setFields(filterControls, 1, "", "0.3");
    press(filterSettingsWindow, "Apply");
    ASSERT_NE(view.filteredHeights.heights, nullptr);
    for (std::size_t k = 0; k < open.size(); ++k) {
        ASSERT_NEAR(view.filteredHeights.heights[k], open[k], 1e-9) << k;
    }

    // The band pass takes its high pass from L2 and its low pass from L1.
    setFields(filterControls, 2, "0.03", "0.2");
    press(filterSettingsWindow, "Apply");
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
    press(filterSettingsWindow, "Apply");
    for (int round = 0; round < 10; ++round) {
        const std::weak_ptr<double[]> before = view.filteredHeights.heights;
        press(filterSettingsWindow, "Apply");
        EXPECT_TRUE(before.expired()) << "round " << round;
        EXPECT_EQ(view.filteredHeights.heights, filterControls.output.heights);
    }
    // Apply switched the filter on; the next test starts with it off.
    pick("&Options/&Filter");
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

// What the user sees of the view and the filter: none of it may change when nothing is filtered.
struct FilterState {
    bool on;
    bool checked;
    std::shared_ptr<double[]> filtered;
    Pixels pixels;
};

FilterState filterState() {
    const GLWindow& view = *mainUi.glWindow;
    return {view.filterOn, filterChecked(), view.filteredHeights.heights, viewPixels()};
}

void expectUnchanged(const FilterState& before) {
    const FilterState now = filterState();
    EXPECT_EQ(now.on, before.on);
    EXPECT_EQ(now.checked, before.checked);
    EXPECT_EQ(now.filtered, before.filtered);
    EXPECT_EQ(differingPixels(now.pixels, before.pixels), 0);
}

// Labels of the message windows shown while `action` ran, each closed as its close box would.
template <typename Action> std::vector<std::string> messagesOf(Action action) {
    shelltest::results::closeModalWindows();
    action();
    return shelltest::results::stopClosingModalWindows();
}

bool said(const std::vector<std::string>& labels, const std::string& text) {
    return std::ranges::find(labels, text) != labels.end();
}

TEST(FilterWindow, OptionsFilterSaysWhyItCannotFilterAndChangesNothing) {
    GLWindow& view = *mainUi.glWindow;
    testsupport::TempFolder folder;
    openFile(writeRough(folder.file("rough.res"), 60, 40));
    ASSERT_FALSE(view.filterOn);
    const std::string noType = "Nothing was filtered: choose High Pass, Low Pass or Band Pass in "
                               "Options/Filter Settings.";
    const std::string noL1 = "Nothing was filtered: L1 must be a cut-off length above 0 mm.";
    const std::string noL2 = "Nothing was filtered: L2 must be a cut-off length above 0 mm.";
    struct Case {
        int pass;
        const char* l1;
        const char* l2;
        const std::string& reason;
    };
    // A high pass or band pass of cut-off 0 flattened the surface; the others filtered nothing.
    const Case cases[] = {
        {-1, "0.1", "0.2", noType}, {0, "", "", noL1},     {0, "0", "0.2", noL1},
        {1, "", "0.2", noL1},       {1, "-0.1", "", noL1}, {2, "0.05", "", noL2},
        {2, "0.05", "0", noL2},     {2, "0", "0.2", noL1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pass) + " L1 \"" + c.l1 + "\" L2 \"" + c.l2 + "\"");
        setFields(filterControls, c.pass, c.l1, c.l2);
        const FilterState before = filterState();
        std::string printed;
        const auto messages = messagesOf([&] { printed = pick("&Options/&Filter"); });
        EXPECT_TRUE(said(messages, c.reason)) << (messages.empty() ? "no message" : messages[0]);
        EXPECT_NE(printed.find("Filter not switched on: " + c.reason), std::string::npos)
            << printed;
        expectUnchanged(before);
    }
    // Settings that can filter switch it on.
    setFields(filterControls, 2, "0.05", "0.2");
    EXPECT_TRUE(messagesOf([] { pick("&Options/&Filter"); }).empty());
    EXPECT_TRUE(view.filterOn);
    EXPECT_TRUE(filterChecked());
    pick("&Options/&Filter");
    EXPECT_FALSE(view.filterOn);
}

// Too little memory for the filter: the menu and Apply say how much more it needs, and the view
// keeps what it showed.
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
    };
    const Case cases[] = {
        {"Options/Filter", [] { menuBar->picked(menuBar->find_item("&Options/&Filter")); }},
        {"Apply", [] { childLabelled(filterSettingsWindow, "Apply")->do_callback(); }},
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
        const FilterState before = filterState();
        std::vector<std::string> messages;
        // Nothing left to draw before the limit: only the message may be drawn under it.
        settle();
        {
            const testsupport::AddressSpaceLimit limit(headroom);
            messages = messagesOf(c.action);
        }
        settle();
        EXPECT_TRUE(shortOfMemory(messages)) << (messages.empty() ? "no message" : messages[0]);
        expectUnchanged(before);
    }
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
