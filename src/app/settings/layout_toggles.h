// The two-way layout switch and the info/profile switch. No widget carries them.
#pragma once

class Fl_Widget;

// The tool column's profile action (1 opens the profile, -1 closes it). The shell, which builds
// on this library, sets it when it builds the main window.
extern void (*profileAction)(Fl_Widget* widget, void* code);

// 0: the wide view, 1130 wide and two thirds of the main window high, with the tool column, and
// the details panel when the details count as hidden, else the profile window; 1: the compact
// view, the main window less 250 by 85, without the tool column, the details and the profile.
// Other codes only print "Toggle Error...".
void layoutToggle_cb(Fl_Widget* widget, void* code);

// Flips mainUi.detailsHidden and re-images the button: the profile icon while the details are
// hidden, with the profile closed, the info icon otherwise, with the profile open.
void infoProfile_cb(Fl_Widget* button, void* unused);
