// The screen capture behind the report: what the screen shows in a rectangle, saved as a JPEG in
// the screenshot folder and put on the clipboard.
#pragma once

#include "app/report_rules/screenshot_file.h"

#include <optional>

// What the screen shows in the rectangle between the two corners (screen pixels; the part on
// the screen), also put on the clipboard; nothing when no part of it is on the screen or it
// cannot be read.
std::optional<zelvar::RgbImage> captureScreen(int left, int top, int right, int bottom);

// Saves the picture in the screenshot folder, made when missing.
// Returns the JPEG file written, or why none was (no path: nothing was captured).
zelvar::SavedScreenshot keepScreenshot(const std::optional<zelvar::RgbImage>& picture);
