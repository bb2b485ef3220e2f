// The profile buttons in the running shell: opening the profile window below a shortened view,
// swapping the pins, switching the pin mode, keeping the profile open across a new file and
// closing it again.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell/open_action.h"
#include "app/shell/profile_buttons.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using shelltest::geometry;
using shelltest::Rect;
using shelltest::settle;

std::filesystem::path writeRamp(const std::filesystem::path& path, int32_t headerVersion) {
    constexpr int columns = 60;
    constexpr int rows = 40;
    std::vector<double> heights;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            heights.push_back(0.5 * r - 0.1 * c);
        }
    }
    auto content = testsupport::doubleGridFile(columns, rows, heights);
    content.headerVersion = headerVersion;
    return testsupport::writeResFile(path, content);
}

// Opens the file as `main` opens one named on the command line.
void openResult(const std::filesystem::path& path) {
    commandLineFile = path.string();
    testing::internal::CaptureStdout();
    ChooseFile(mainUi.openButton, reinterpret_cast<void*>(2L));
    settle();
    testing::internal::GetCapturedStdout();
}

// Presses the button: its callback with its own user data.
std::string press(Fl_Button* button) {
    testing::internal::CaptureStdout();
    button->do_callback();
    settle();
    return testing::internal::GetCapturedStdout();
}

TEST(ProfileButtons, OpenSwapAndCloseTheProfileBelowTheView) {
    testsupport::TempFolder folder;
    shelltest::showAndSettle(mainUi.mainWindow);
    openResult(writeRamp(folder.file("ramp.res"), 4));
    GLWindow& view = *mainUi.glWindow;
    Profiler& profiler = *view.profiler;
    const Fl_Window& main = *mainUi.mainWindow;
    const Rect fullView{150, 25, main.w() - 150, main.h() - 25};
    ASSERT_EQ(geometry(&view), fullView);
    ASSERT_FALSE(profiler.visible());

    EXPECT_NE(press(mainUi.profilerButton).find("PROFILER ENABLED\n"), std::string::npos);
    EXPECT_TRUE(view.profilerShown);
    EXPECT_EQ(geometry(&view), (Rect{150, 25, main.w() - 150, main.h() - 275}));
    EXPECT_EQ(geometry(&profiler), (Rect{150, main.h() - 250, main.w() - 150, 250}));
    EXPECT_TRUE(profiler.shown());
    EXPECT_FALSE(mainUi.profilerButton->visible());
    EXPECT_TRUE(mainUi.noProfileButton->visible());
    EXPECT_TRUE(mainUi.swapPinsButton->visible());
    // The view placed the pins at its draw, and the profile runs down the first column.
    ASSERT_TRUE(profiler.hasPins());
    EXPECT_TRUE(profiler.enabled);
    EXPECT_EQ(profiler.sampleCount, 39);
    const glm::vec3 red = profiler.redPin->getPosition();
    const glm::vec3 blue = profiler.bluePin->getPosition();

    press(mainUi.swapPinsButton);
    EXPECT_EQ(profiler.redPin->getPosition(), blue);
    EXPECT_EQ(profiler.bluePin->getPosition(), red);
    EXPECT_EQ(profiler.localMax, 19.5f);

    // A new file keeps the profile open above a shortened view, with new pins at the start;
    // also one whose header has no result values, which resizes the view.
    for (const int32_t version : {4, 2}) {
        SCOPED_TRACE(version);
        openResult(writeRamp(folder.file("v" + std::to_string(version) + ".res"), version));
        EXPECT_TRUE(profiler.shown());
        EXPECT_EQ(geometry(&view), (Rect{150, 25, main.w() - 150, main.h() - 275}));
        EXPECT_EQ(profiler.redPin->getPosition(), red);
        EXPECT_EQ(profiler.bluePin->getPosition(), blue);
    }

    press(mainUi.noProfileButton);
    EXPECT_FALSE(view.profilerShown);
    EXPECT_FALSE(profiler.visible());
    EXPECT_EQ(geometry(&view), fullView);
    EXPECT_TRUE(mainUi.profilerButton->visible());
    EXPECT_FALSE(mainUi.noProfileButton->visible());
    EXPECT_FALSE(mainUi.swapPinsButton->visible());
}

TEST(ProfileButtons, TheDetailsPanelNarrowsTheViewAndTheProfileAlike) {
    testsupport::TempFolder folder;
    shelltest::showAndSettle(mainUi.mainWindow);
    openResult(writeRamp(folder.file("ramp.res"), 4));
    GLWindow& view = *mainUi.glWindow;
    const Fl_Window& main = *mainUi.mainWindow;
    Fl_Window& panel = *mainUi.detailsPanel.window;
    const int w = main.w();
    const int h = main.h();
    ASSERT_TRUE(mainUi.detailsHidden);

    press(mainUi.infoButton);
    ASSERT_TRUE(panel.visible());
    // Opened beside the panel, closed back to the full height beside it.
    press(mainUi.profilerButton);
    EXPECT_EQ(geometry(&view), (Rect{150, 25, w - 370, h - 275}));
    EXPECT_EQ(geometry(view.profiler), (Rect{150, h - 250, w - 370, 250}));
    EXPECT_NE(press(mainUi.noProfileButton).find("SHOWN\n"), std::string::npos);
    EXPECT_EQ(geometry(&view), (Rect{150, 25, w - 370, h - 25}));
    EXPECT_TRUE(panel.visible());

    // With the profile open the info button widens and narrows both by the panel's width.
    press(mainUi.profilerButton);
    press(mainUi.infoButton);
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(geometry(&view), (Rect{150, 25, w - 150, h - 275}));
    EXPECT_EQ(geometry(view.profiler), (Rect{150, h - 250, w - 150, 250}));
    press(mainUi.infoButton);
    EXPECT_EQ(geometry(&view), (Rect{150, 25, w - 370, h - 275}));
    EXPECT_EQ(geometry(view.profiler), (Rect{150, h - 250, w - 370, 250}));

    press(mainUi.infoButton);
    press(mainUi.noProfileButton);
    EXPECT_EQ(geometry(&view), (Rect{150, 25, w - 150, h - 25}));
}

TEST(ProfileButtons, PinModeSwitchesBetweenOneAndBothPins) {
    GLWindow& view = *mainUi.glWindow;
    ASSERT_FALSE(view.moveBothPins);
    Fl_Button button(0, 0, 75, 60);
    const auto iconOf = [&] {
        auto* image = dynamic_cast<Fl_Shared_Image*>(button.image());
        return image != nullptr ? std::filesystem::path(image->name()).filename().string() : "";
    };
    for (const auto& [both, icon] :
         {std::pair{true, "pinmode.png"}, std::pair{false, "gridmode.png"}}) {
        profiler_cb(&button, reinterpret_cast<void*>(4L));
        EXPECT_EQ(view.moveBothPins, both);
        EXPECT_EQ(iconOf(), icon);
    }
}

} // namespace
