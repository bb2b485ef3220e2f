// The two-way layout switch and the info/profile switch. No widget carries them.
#pragma once

class Fl_Widget;

// 0: the wide view, 1130 wide and two thirds of the main window high, with the tool column;
// 1: the compact view, the main window less 250 by 85, without it. Other codes only print
// "Toggle Error...".
void layoutToggle_cb(Fl_Widget* widget, void* code);

// Flips detailsHidden and re-images the button: the profile icon while the details are hidden,
// the info icon otherwise.
void infoProfile_cb(Fl_Widget* button, void* unused);
