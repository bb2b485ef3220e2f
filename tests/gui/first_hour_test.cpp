// What a new user meets first in the running shell: the heat-map button's two pictures, the scale
// the field shows against the one drawn, the Filter Window and its note on the view, the first
// folder of the open chooser, and the messages of files that cannot be shown.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/filter_dialogs/filter_window.h"
#include "app/shell/open_action.h"
#include "app/shell/view_controls.h"
#include "app/shell_rules/shown_name.h"
#include "app/shell_rules/view_control_rules.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"
#include "view/model/mesh_layout.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace shelltest::results;
using shelltest::press;
using shelltest::settle;
using shelltest::toolWidget;
using shelltest::userCode;
using Pixels = std::vector<unsigned char>;

// Finds the item by its menu path and calls it as a user's click would, then runs the loop until
// it settles; the callback's standard output is captured and dropped. If no item has that path,
// the assertion fails and returns from this helper only, before anything is picked.
void pick(const char* path) {
    const Fl_Menu_Item* item = mainUi.menuBar->find_item(path);
    ASSERT_NE(item, nullptr) << path;
    testing::internal::CaptureStdout();
    mainUi.menuBar->picked(item);
    settle();
    testing::internal::GetCapturedStdout();
}

// Reads the view's rectangle from the main window; noteInk indexes the result as three bytes per
// pixel, row after row, view.w() pixels wide.
Pixels viewPixels() {
    const GLWindow& view = *mainUi.glWindow;
    return shelltest::readPixels(mainUi.mainWindow, view.x(), view.y(), view.w(), view.h());
}

class FirstHour : public testing::Test {
  protected:
    // Every test starts with the main window at 1280 x 800, shown, and the heat map on. The toggle
    // is pressed only when the map is off, so the state an earlier test left does not matter.
    void SetUp() override {
        mainUi.mainWindow->resize(0, 0, 1280, 800);
        shelltest::showAndSettle(mainUi.mainWindow);
        if (!mainUi.heatmapShown) {
            press(heatmapButton());
        }
    }

    static Fl_Widget* heatmapButton() { return toolWidget(heatmapToggle_cb, 1); }

    // Each test writes its result files here.
    testsupport::TempFolder folder;
};

// The button's picture at 40 x 36, centred in the button as the toolkit draws it.
Pixels buttonPicture(Fl_Widget* button) {
    // The read rectangle is centred in the button: a button 48 wide gives (48 - 40) / 2 = 4, so
    // reading starts 4 pixels in.
    constexpr int w = 40;
    constexpr int h = 36;
    return shelltest::readPixels(mainUi.controlsWindow, button->x() + (button->w() - w) / 2,
                                 button->y() + (button->h() - h) / 2, w, h);
}

// The share of the pixels that have the picture's most common colour.
double commonestShare(const Pixels& pixels) {
    // Each pixel's three bytes are packed into one int key, so each distinct colour is counted
    // once; the at + 2 bound drops a partial trailing pixel. For 40 x 36 = 1440 pixels, 1008 of
    // one colour gives 0.7, the limit the button test sets.
    std::map<int, int> counts;
    for (std::size_t at = 0; at + 2 < pixels.size(); at += 3) {
        ++counts[pixels[at] << 16 | pixels[at + 1] << 8 | pixels[at + 2]];
    }
    int most = 0;
    for (const auto& [colour, count] : counts) {
        most = std::max(most, count);
    }
    return static_cast<double>(most) / static_cast<double>(pixels.size() / 3);
}

// A pixel differs when its channel differences sum to more than 60: 30 in each channel gives 90
// and counts, 20 in each gives 60 and does not. The share is taken over a's pixel count, and only
// the pixels both pictures have are compared.
double differingShare(const Pixels& a, const Pixels& b) {
    int differing = 0;
    for (std::size_t at = 0; at + 2 < a.size() && at + 2 < b.size(); at += 3) {
        const int d = std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) +
                      std::abs(a[at + 2] - b[at + 2]);
        differing += d > 60;
    }
    return static_cast<double>(differing) / static_cast<double>(a.size() / 3);
}

TEST_F(FirstHour, TheHeatMapButtonShowsTwoLegibleDifferentPicturesAtItsSize) {
    // A result is open so the toggle has a surface to act on. The first press turns the map off
    // and the second turns it back on.
    openFile(writeSlope(folder.file("slope.res")));
    Fl_Widget* button = heatmapButton();
    press(button);
    ASSERT_FALSE(mainUi.heatmapShown);
    const Pixels off = buttonPicture(button);
    press(button);
    ASSERT_TRUE(mainUi.heatmapShown);
    const Pixels on = buttonPicture(button);
    // Neither picture may be mostly one colour. Both must also differ from each other in more than
    // a fifth of their pixels.
    for (const Pixels* picture : {&off, &on}) {
        SCOPED_TRACE(picture == &off ? "off" : "on");
        // A symbol and a word, not a few smeared pixels on the black button.
        EXPECT_LT(commonestShare(*picture), 0.7);
    }
    EXPECT_GT(differingShare(on, off), 0.2);
}

// The scale the last frame drew, from the view's height matrix.
double drawnScale() {
    // The z entry of the camera's scale matrix, divided by the height unit, gives the scale in the
    // units the scale field shows.
    return mainUi.glWindow->camera.scaleMatrix[2][2] / zelvar::heightUnit;
}

void expectScaleShownIsDrawn() {
    const double drawn = drawnScale();
    // Only the leading number of the field's text is compared. The tolerance grows with the scale:
    // a scale of 1000 allows 0.051.
    const double shown = zelvar::leadingNumber(mainUi.scaleInput->value());
    EXPECT_NEAR(shown, drawn, 0.05 + 1e-6 * drawn) << mainUi.scaleInput->value();
    // The slider cannot go below its minimum, so a drawn scale smaller than that is compared with
    // the minimum.
    EXPECT_NEAR(mainUi.scaleSlider->value(), std::max(drawn, mainUi.scaleSlider->minimum()),
                1e-3 * drawn + 1e-9);
}

TEST_F(FirstHour, TheScaleShownIsTheScaleDrawnWithTheHeatMapAndWithTheCameraImage) {
    // The image is written beside the result before it opens, so that turning the heat map off
    // shows the camera image. The test checks this through viewShares().camera.
    writeImage(folder.file("captured_white.bmp"), 255, 0, 255);
    openFile(writeSlope(folder.file("slope.res")));
    {
        SCOPED_TRACE("heat map");
        expectScaleShownIsDrawn();
        EXPECT_GT(drawnScale(), 1.0);
    }
    // Each press of the toggle must leave the field, slider and drawn scale in agreement.
    press(heatmapButton());
    {
        SCOPED_TRACE("camera image");
        expectShown(viewShares().camera, true);
        expectScaleShownIsDrawn();
    }
    press(heatmapButton());
    {
        SCOPED_TRACE("heat map again");
        expectScaleShownIsDrawn();
        EXPECT_GT(drawnScale(), 1.0);
    }
}

TEST_F(FirstHour, TheFilterWindowOpensBelowTheMenuShowsUnitsAndTheViewNamesTheFilterItShows) {
    // Each row of 100 columns holds a sine wave plus a rise of 0.01 per row. For example, i = 205
    // is column 5, row 2, with height sin(4.5) + 0.02.
    std::vector<double> heights(100 * 80);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        heights[i] =
            std::sin(static_cast<double>(i % 100) * 0.9) + 0.01 * static_cast<double>(i / 100);
    }
    openFile(testsupport::writeResFile(folder.file("rough.res"),
                                       testsupport::doubleGridFile(100, 80, heights)));
    GLWindow& view = *mainUi.glWindow;
    ASSERT_FALSE(view.filterOn);

    pick("&Options/&Filter Settings");
    Fl_Window& dialog = *mainUi.filterSettingsWindow;
    ASSERT_TRUE(dialog.shown());
    const Fl_Window& main = *mainUi.mainWindow;
    // The dialog's top edge must not lie above the bottom of the menu bar.
    EXPECT_GE(dialog.y(), main.y() + mainUi.menuBar->h()) << "over the menu bar";
    // For each cutoff field, the unit is the child labelled "mm" on the same y; if several match,
    // the last one wins. It must start at or right of the field's right edge.
    for (const Fl_Float_Input* field : {filterControls.l1Input, filterControls.l2Input}) {
        const Fl_Widget* unit = nullptr;
        for (int i = 0; i < dialog.children(); ++i) {
            const Fl_Widget* child = dialog.child(i);
            if (child->label() != nullptr && std::string(child->label()) == "mm" &&
                child->y() == field->y()) {
                unit = child;
            }
        }
        ASSERT_NE(unit, nullptr) << field->label();
        EXPECT_GE(unit->x(), field->x() + field->w());
    }

    // The note stands in the view's upper left corner, under the file name.
    const auto noteInk = [&] {
        const Pixels pixels = viewPixels();
        // Ink is counted in the band from 4% to 10% of the view's height, at x 10 to 299. A pixel
        // counts as ink when its three bytes sum to less than 200.
        const int top = static_cast<int>(0.04 * view.h());
        const int bottom = static_cast<int>(0.1 * view.h());
        int dark = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 10; x < 300; ++x) {
                const auto at = static_cast<std::size_t>((y * view.w() + x) * 3);
                dark += pixels[at] + pixels[at + 1] + pixels[at + 2] < 200;
            }
        }
        return dark;
    };
    const int inkOff = noteInk();
    // Only the first pass button is chosen, with a cutoff of 0.8. Apply stores these settings but
    // leaves the filter off, so the note stays empty.
    filterControls.passButtons[0]->value(1);
    filterControls.passButtons[1]->value(0);
    filterControls.passButtons[2]->value(0);
    filterControls.l1Input->value("0.8");
    press(shelltest::childLabelled(&dialog, "Apply"));
    EXPECT_FALSE(view.filterOn) << "Apply switched the filter on";
    EXPECT_EQ(view.shownNotes().front(), "");

    // Switched on, the view shows the filtered surface and says which filter it is.
    pick("&Options/&Filter");
    EXPECT_TRUE(view.filterOn);
    EXPECT_EQ(view.shownNotes().front(), "High pass 0.80 mm");
    EXPECT_GT(noteInk(), inkOff + 20) << "no note drawn";

    pick("&Options/&Filter");
    EXPECT_FALSE(view.filterOn);
    EXPECT_EQ(view.shownNotes().front(), "");
    // The dialog is hidden and the loop settled, so the next test does not find it open.
    dialog.hide();
    settle();
}

// The texts of every input of the chooser that opened, collected by the timer that closed it.
std::vector<std::string> chooserTexts;

// Walks the children depth first, appending the value of every text input, including those in
// nested groups, to chooserTexts in child order.
void collectInputs(const Fl_Group& group) {
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget* child = group.child(i);
        if (const auto* input = dynamic_cast<const Fl_Input_*>(child)) {
            chooserTexts.emplace_back(input->value());
        }
        if (const auto* inner = child->as_group()) {
            collectInputs(*inner);
        }
    }
}

void readAndCloseChooser(void*) {
    // While no modal window is up, the callback re-arms itself every 0.05 s. Once a window is up,
    // it records the inputs, runs the window's callback as its close button would, and stops
    // re-arming.
    if (Fl_Window* window = Fl::modal()) {
        collectInputs(*window);
        window->do_callback();
        return;
    }
    Fl::repeat_timeout(0.05, readAndCloseChooser);
}

std::vector<std::string> chooserTextsOf(const std::function<void()>& action) {
    chooserTexts.clear();
    // The timer is armed before the action because the chooser blocks inside it. Removing the
    // timer afterwards stops it re-arming forever when no chooser opened.
    Fl::add_timeout(0.05, readAndCloseChooser);
    testing::internal::CaptureStdout();
    action();
    settle();
    testing::internal::GetCapturedStdout();
    Fl::remove_timeout(readAndCloseChooser);
    return chooserTexts;
}

TEST_F(FirstHour, TheChoosersStartInTheResultsFolderAndOfferItsName) {
    // The toolkit's own chooser runs in the toolkit's event loop, where the timer closes it.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    // Opening a result first gives the chooser a results folder to start in.
    openFile(writeSlope(folder.file("door.res")));
    const std::string here = folder.path().string();
    struct Case {
        const char* what;
        std::function<void()> action;
        std::string offered;
    };
    const Case cases[] = {
        {"open", [] { mainUi.menuBar->picked(mainUi.menuBar->find_item("&File/&Open")); },
         here + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> texts = chooserTextsOf(c.action);
        std::string all;
        for (const std::string& text : texts) {
            all += "[" + text + "]";
        }
        // Exactly one input must hold the folder with a trailing slash. The failure message lists
        // every input text in brackets.
        EXPECT_EQ(std::ranges::count(texts, c.offered), 1) << (texts.empty() ? "no chooser" : all);
    }
}

TEST_F(FirstHour, AFileThatCannotBeShownIsNamedWithTheReason) {
    const std::string missing = folder.file("missing.res").string();
    // A directory and a FIFO exist under result names but are not regular files.
    const fs::path sub = folder.file("a folder.res");
    fs::create_directory(sub);
    const fs::path fifo = folder.file("fifo.res");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each variant copies the good 4 x 3 grid of 1.0 and alters one header field before writing
    // it.
    auto grid = testsupport::doubleGridFile(4, 3, std::vector<double>(12, 1.0));
    const auto variant = [&](const char* name,
                             const std::function<void(testsupport::ResFileContent&)>& change) {
        auto content = grid;
        change(content);
        return testsupport::writeResFile(folder.file(name), content).string();
    };
    struct Case {
        std::string path;
        std::string message;
    };
    // The last case works out as follows: 4 x 3 samples of 8 bytes need 96 bytes, and a file
    // length of 296 leaves 40 after the 256-byte header.
    const std::vector<Case> cases = {
        {missing, "No such file: " + zelvar::shownName(missing)},
        {sub.string(), "\nIt is not a regular file."},
        {fifo.string(), "\nIt is not a regular file."},
        {variant("short.res", [](auto& c) { c.fileLength = 100; }),
         "\nIt is shorter than its header (100 of 256 bytes)."},
        {variant("negative.res", [](auto& c) { c.height = -3; }),
         "\nIts header states a negative grid size (4 x -3)."},
        {variant("type.res", [](auto& c) { c.numType = 5; }),
         "\nThe number type of its header (5) is unknown."},
        {variant("cut.res", [](auto& c) { c.fileLength = 256 + 40; }),
         "\nIts grid of 4 x 3 64-bit samples needs 96 bytes after the header; the file has 40."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<std::string> labels = openFile(c.path).messageLabels;
        // A message that starts with a newline is a reason, so "Invalid file: " and the shown name
        // are put in front of it. The missing file's message is already whole.
        const std::string expected = c.message.starts_with("\n")
                                         ? "Invalid file: " + zelvar::shownName(c.path) + c.message
                                         : c.message;
        // The message must appear exactly once among the labels shown.
        EXPECT_EQ(std::ranges::count(labels, expected), 1)
            << (labels.empty() ? "no message" : labels.front());
    }
}

} // namespace
