// The "Statistics" window (Options/Statistics): the areal statistics of the grid the view shows,
// the open grid or the filtered one while the filter is on; the crop and the height scale do not
// change them.
#pragma once

// Builds the window, hidden.
void buildStatisticsWindow();
// Shows the window, inside the main window below its menu bar, with the statistics of the grid
// the view shows now.
void showStatisticsWindow();
// Takes the statistics of the grid the view shows, when the window is shown and the grid has
// changed since they were last taken (a result opened, the filter switched or applied).
void updateStatisticsWindow();
