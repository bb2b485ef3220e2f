// The screen capture behind the report: what the screen shows in a rectangle, saved as a JPEG in
// the screenshot folder and put on the clipboard.
#pragma once

#include <string>

// Captures the rectangle between the two corners (screen pixels; the part on the screen), puts
// the picture on the clipboard and saves it in the screenshot folder, made when missing.
// Returns the JPEG file's path, or an empty text when none was written.
std::string takeScreenshot(int left, int top, int right, int bottom);
