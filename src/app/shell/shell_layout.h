// Fixed measures of the main window's layout, and the places of its parts at any window size.
#pragma once

inline constexpr int toolColumnWidth = 150;
// The main window is never smaller than this; the tool column scrolls where it is higher than
// the window.
inline constexpr int minimumWindowWidth = 900;
inline constexpr int minimumWindowHeight = 600;
inline constexpr int menuBarHeight = 25;
// The profile window runs along the bottom of the main window while the profile view is on.
inline constexpr int profileHeight = 250;
// The details panel stands at the view's right while it is shown.
inline constexpr int detailsPanelWidth = 220;

// Height of the view below the menu bar, above the profile window while that is open.
inline int viewHeightIn(int mainHeight, bool profileOpen) {
    return mainHeight - menuBarHeight - (profileOpen ? profileHeight : 0);
}

// Lays the main window's parts out for its present size and for what is shown: the tool column
// down the left below the menu bar; the view beside it, as wide as the window leaves less the
// details panel while that is shown, above the profile window while that is open; the profile
// window as wide as the view along the bottom; the panel at the view's right edge, down to the
// window's bottom. Every widget-opening action and every resize of the main window end here, so
// no part keeps a place from another window size.
void fitShellToWindow();
