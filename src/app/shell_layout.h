// Fixed measures of the main window's layout that several shell actions size windows by.
#pragma once

inline constexpr int toolColumnWidth = 150;
inline constexpr int menuBarHeight = 25;
// The profile window runs along the bottom of the main window while the profile view is on.
inline constexpr int profileHeight = 250;

// Height of the view below the menu bar, above the profile window while that is open.
inline int viewHeightIn(int mainHeight, bool profileOpen) {
    return mainHeight - menuBarHeight - (profileOpen ? profileHeight : 0);
}
