// The shell's "Filter Window" and its Apply action, which filters the open result into the grid
// that the 3D view draws while its filter is on.
#pragma once

#include "app/filter_dialogs/filter_controls.h"

class Fl_Widget;

// The Apply action's data: the dialog's widgets, the view's open record and the last output.
extern FilterControls filterControls;

// Builds the hidden dialog into mainUi.filterSettingsWindow and filterControls, replacing (and
// deleting) a dialog built before; `data` becomes the view's open record.
void buildFilterSettingsWindow();

// Shows the Filter Window below the menu bar at the right of the main window, clear of the menu.
void showFilterSettingsWindow();

// The check mark of "Options/Filter": the toolkit flips it when the item is picked, and a
// rebuilt menu starts without it, so it is set to follow the view.
void markFilterItem(bool on);

// Apply: filters `data`'s grid (runFilter) into a new output and hands it to the view as its
// filtered grid, with its note; the view rebuilds its model, which it takes from that grid only
// while its filter is on. Apply leaves the filter on or off as it was. When the filter fails for
// memory or FFTW, a message says why and the view keeps what it had. `controls` is a
// FilterControls.
void filterApply_cb(Fl_Widget* widget, void* controls);
