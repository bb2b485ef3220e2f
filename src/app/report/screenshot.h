// The screen capture behind the report: what the screen shows in a rectangle, saved as a JPEG in
// the screenshot folder and put on the clipboard.
#pragma once

#include "app/report_rules/screenshot_file.h"

// Captures the rectangle between the two corners (screen pixels; the part on the screen), puts
// the picture on the clipboard and saves it in the screenshot folder, made when missing.
// Returns the JPEG file written, or why none was (no path: nothing could be captured).
zelvar::SavedScreenshot takeScreenshot(int left, int top, int right, int bottom);
