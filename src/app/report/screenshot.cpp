/*
 * Finds where the GL view sits on the screen, reads that rectangle back from the X root window as
 * 8-bit RGB, and hands it to takeScreenshot, which offers it on the clipboard and saves it as a
 * JPEG. viewCaptureArea reads window positions and sizes through mainUi, so it needs those windows
 * built. captureScreen takes any rectangle and clips it to the screen. takeScreenshot brackets its
 * work with two lines in the debug log.
 */
#include "app/report/screenshot.h"

#include "app/report/clipboard_picture.h"
#include "app/report_rules/debug_log.h"
#include "app/report_rules/report_texts.h"
#include "app/shell_rules/output_folders.h"
#include "app/shell_state/main_ui.h"
#include "platform/jpeg_file.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The view lies at x 150 in the main window; the capture leaves out its five leftmost columns.
constexpr int captureLeft = 155;
constexpr int captureTop = 25;

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// One colour channel of a pixel as 8 bits, whatever the width of its mask.
unsigned char channel(unsigned long pixel, unsigned long mask) {
    // A zero mask means the image has no such channel, and the channel reads as 0.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long largest = (1UL << bits) - 1;
    // Scales the field to 0..255: the 565 red mask 0xF800 gives shift 11 and 5 bits, so a field
    // value of 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255.
    return static_cast<unsigned char>(value * 255 / largest);
}

} // namespace

CaptureArea viewCaptureArea() {
    const Fl_Window& main = *mainUi.mainWindow;
    const GLWindow& view = *mainUi.glWindow;
    const int left = main.x_root() + captureLeft;
    const int top = main.y_root() + captureTop;
    const int profile = view.profilerShown ? view.profiler->h() : 0;
    // The right edge drops five columns to match the five skipped at the left. A main window at
    // (100, 50) with an 800 x 600 view and a 200-high profile gives (255, 75) to (1050, 875).
    return {left, top, left + view.w() - 5, top + view.h() + profile};
}

std::optional<zelvar::RgbImage> captureScreen(const CaptureArea& area) {
    // Either corner order works, because the rectangle is normalised to its smaller corner and its
    // absolute size.
    const int left = std::min(area.left, area.right);
    const int top = std::min(area.top, area.bottom);
    const int width = std::abs(area.right - area.left);
    const int height = std::abs(area.bottom - area.top);
    fl_open_display();
    // Frames still on their way to the server belong in the picture.
    Fl::flush();
    // Waits until the server has handled every request sent so far, so the flushed drawing is on
    // screen before it is read back.
    XSync(fl_display, False);
    const Window root = RootWindow(fl_display, fl_screen);
    XWindowAttributes screen{};
    XGetWindowAttributes(fl_display, root, &screen);
    const int x = std::max(left, 0);
    const int y = std::max(top, 0);
    // Clipped to the screen: left -10 with width 100 on a 1920-wide screen gives x 0 and w 90.
    const int w = std::min(left + width, screen.width) - x;
    const int h = std::min(top + height, screen.height) - y;
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    const std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(fl_display, root, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                  AllPlanes, ZPixmap));
    if (!image) {
        return std::nullopt;
    }
    zelvar::RgbImage picture{w, h, {}};
    // The product is taken in size_t, not int, before reserving.
    picture.pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const unsigned long pixel = XGetPixel(image.get(), column, row);
            picture.pixels.push_back(channel(pixel, image->red_mask));
            picture.pixels.push_back(channel(pixel, image->green_mask));
            picture.pixels.push_back(channel(pixel, image->blue_mask));
        }
    }
    return picture;
}

zelvar::SavedScreenshot takeScreenshot(const CaptureArea& area) {
    writeDebugLog("#### SCREENSHOT ROUTINE CALLED ####");
    const std::optional<zelvar::RgbImage> picture = captureScreen(area);
    if (picture) {
        offerOnClipboard(*picture);
    }
    const std::string folder = zelvar::screenshotFolder();
    zelvar::prepareOutputFolder(folder);
    // Stays empty, with no path and no error, when nothing was captured, and pictureProblem reads
    // that as a failed capture. The folder is still prepared in that case.
    zelvar::SavedScreenshot shot;
    if (picture) {
        shot = zelvar::saveScreenshot(folder, zelvar::localTimeNow(), *picture);
    }
    writeDebugLog("{### END OF SCREENSHOT ###}");
    return shot;
}
