// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "tests/gui/result_fixture.h"

#include "app/shell/open_action.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/bmp_writer.h"
#include "view/gl_view/gl_window.h"
#include "view/overlay/overlay_layout.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cstdlib>

namespace shelltest::results {

namespace fs = std::filesystem;

namespace {

// The labels of the message box that was open, collected by the timer that closed it.
std::vector<std::string> messageLabels;

// Closes every modal window that opens while it runs, as a click on its close box would.
void closeModalWindow(void*) {
    if (Fl_Window* window = Fl::modal()) {
        for (int i = 0; i < window->children(); ++i) {
            if (const char* label = window->child(i)->label()) {
                messageLabels.emplace_back(label);
            }
        }
        window->do_callback();
    }
    Fl::repeat_timeout(0.05, closeModalWindow);
}

} // namespace

testsupport::ResFileContent slopeFile(int32_t headerVersion) {
    std::vector<double> heights;
    for (int row = 0; row < gridHeight; ++row) {
        for (int column = 0; column < gridWidth; ++column) {
            heights.push_back(0.2 * column);
        }
    }
    auto content = testsupport::doubleGridFile(gridWidth, gridHeight, heights);
    content.headerVersion = headerVersion;
    return content;
}

fs::path writeSlope(const fs::path& path, int32_t headerVersion) {
    return testsupport::writeResFile(path, slopeFile(headerVersion));
}

void writeImage(const fs::path& path, uint8_t r, uint8_t g, uint8_t b) {
    testsupport::BmpImage image;
    image.width = gridWidth;
    image.height = gridHeight;
    for (int i = 0; i < gridWidth * gridHeight; ++i) {
        image.pixels.insert(image.pixels.end(), {r, g, b});
    }
    testsupport::writeBmpFile(path, image);
}

void closeModalWindows() {
    messageLabels.clear();
    Fl::add_timeout(0.05, closeModalWindow);
}

std::vector<std::string> stopClosingModalWindows() {
    Fl::remove_timeout(closeModalWindow);
    return messageLabels;
}

OpenOutcome openFile(const fs::path& path) {
    closeModalWindows();
    commandLineFile = path.string();
    testing::internal::CaptureStdout();
    ChooseFile(mainUi.openButton, reinterpret_cast<void*>(2L));
    // A message of the draw that follows the open (a mesh too large to draw) comes from the
    // event loop: keep closing messages until the loop has drawn everything.
    settle();
    std::vector<std::string> labels = stopClosingModalWindows();
    const std::string printed = testing::internal::GetCapturedStdout();
    return {std::move(labels), printed};
}

Shares viewShares() {
    const GLWindow& view = *mainUi.glWindow;
    const std::vector<unsigned char> pixels =
        shelltest::readPixels(mainUi.mainWindow, view.x(), view.y(), view.w(), view.h());
    // Only the part left of the colour key, whose stops are heat-map colours whatever the
    // surface shows.
    const int keyLeft =
        static_cast<int>((1.0f + zelvar::colourKey.position.x - zelvar::colourKey.width) / 2.0f *
                         static_cast<float>(view.w()));
    int camera = 0;
    int heat = 0;
    int grey = 0;
    int counted = 0;
    for (std::size_t at = 0; at + 2 < pixels.size(); at += 3) {
        if (static_cast<int>(at / 3) % view.w() >= keyLeft) {
            continue;
        }
        const int r = pixels[at];
        const int g = pixels[at + 1];
        const int b = pixels[at + 2];
        camera += r > 100 && b > 100 && g < 60;
        heat += g > 100 && b < 80;
        grey += std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 100 && r < 240;
        ++counted;
    }
    const double count = std::max(counted, 1);
    return {camera / count, heat / count, grey / count};
}

void expectShown(double share, bool shown) {
    if (shown) {
        EXPECT_GT(share, 0.01);
    } else {
        EXPECT_LT(share, 0.002);
    }
}

} // namespace shelltest::results
