#pragma once

#include <string>

// "Export Heights...": writes the grid the view shows (the open surface, or the filtered one
// while the filter is on) under a name the user chooses, in the format of its extension (.gsf,
// .csv or .npy; data/exports). With no result open, an unknown extension, or when nothing is
// written, a message says why.
void exportHeights();

// The same without the chooser, to `destination`: what the menu item does once a name is
// chosen.
void exportHeightsTo(const std::string& destination);
