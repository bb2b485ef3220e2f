// The screen capture behind the report and the exported picture: what the screen shows in a
// rectangle, saved as a JPEG in the screenshot folder and put on the clipboard.
#pragma once

#include "app/report_rules/screenshot_file.h"
#include "platform/rgb_image.h"

#include <optional>

// A rectangle of the screen between two corners, in screen pixels.
struct CaptureArea {
    int left, top, right, bottom;
};

// The view's area on the screen (without its five leftmost columns), with the profile window
// below it while that is shown: what the report's picture and the exported picture show.
CaptureArea viewCaptureArea();

// What the X server shows in the area (GL windows included), at the screen's resolution, clipped
// to the screen; nothing when no part of it is on the screen.
std::optional<zelvar::RgbImage> captureScreen(const CaptureArea& area);

// Captures the area, puts the picture on the clipboard and saves it as a JPEG in the screenshot
// folder, made when missing. Returns the JPEG file written, or why none was (no path: nothing
// was captured).
zelvar::SavedScreenshot takeScreenshot(const CaptureArea& area);
