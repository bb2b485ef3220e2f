// Fixed measures of the main window's layout, and the sizes of the view and the profile window
// that the shell's actions give them.
#pragma once

class GLWindow;

inline constexpr int toolColumnWidth = 150;
// The main window is never smaller than this; the tool column scrolls where it is higher than
// the window.
inline constexpr int minimumWindowWidth = 900;
inline constexpr int minimumWindowHeight = 600;
inline constexpr int menuBarHeight = 25;
// The profile window runs along the bottom of the main window while the profile view is on.
inline constexpr int profileHeight = 250;

// Height of the view below the menu bar, above the profile window while that is open.
inline int viewHeightIn(int mainHeight, bool profileOpen) {
    return mainHeight - menuBarHeight - (profileOpen ? profileHeight : 0);
}

// Sizes the view, keeping its place, to the width beside the tool column less `panelWidth`
// (the details panel at its right, or 0) and above the profile window while that is open; the
// open profile window takes the same width along the bottom of the main window.
void fitViewAndProfile(GLWindow& view, int panelWidth);
