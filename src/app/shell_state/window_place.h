// Where the small windows open: inside the main window, below its menu bar.
#pragma once

class Fl_Window;

// Across the main window's middle, or at its right, clear of the view's corner labels.
enum class WindowSide { middle, right };

// Moves the window below the main window's menu bar, at that side of it; a window wider than the
// main window starts at its left edge.
void placeBelowMainMenu(Fl_Window& window, WindowSide side);
