// The Edit Heatmap window ("Options/Heatmap/Scale"): fixes the heights between which the heat
// map's colours run, instead of the surface's own extremes.
#pragma once

class Fl_Widget;

// Builds the window, hidden, once.
void buildEditHeatmapWindow();

// Shows the window with its lower right corner on the main window's centre.
void showEditHeatmapWindow();

// Apply: the heat map runs between the two fields' heights. The window stays open.
void heatmapApply_cb(Fl_Widget* widget, void* unused);

// Reset: the heat map runs between the surface's own extremes again; the fields keep their
// texts. The window stays open.
void heatmapReset_cb(Fl_Widget* widget, void* unused);
