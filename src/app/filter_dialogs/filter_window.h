// The shell's "Filter Window" and its Apply action, which filters the open result into the grid
// that the 3D view draws while its filter is on.
#pragma once

#include "app/filter_dialogs/filter_controls.h"

class Fl_Widget;

// The Apply action's data: the dialog's widgets, the view's open record and the last output.
extern FilterControls filterControls;

// Builds the hidden dialog into filterSettingsWindow and filterControls, replacing (and deleting)
// a dialog built before; `data` becomes the view's open record.
void buildFilterSettingsWindow();

// Apply: filters `data`'s grid (runFilter) into a new output, hands it to the view and marks the
// view's model for rebuilding. The view's filter switch stays as it is. When the filter fails
// for memory or FFTW, a message says why and the view keeps what it had. `controls` is a
// FilterControls.
void filterApply_cb(Fl_Widget* widget, void* controls);
