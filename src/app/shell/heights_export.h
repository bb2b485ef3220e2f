#pragma once

#include "platform/replace_file.h"

#include <string>

// "Export Heights...": writes the grid the view shows (the open surface, or the filtered one
// while the filter is on) under a name the user chooses, in the format of its extension (.gsf,
// .csv or .npy; data/exports). With no result open, an unknown extension, a grid that cannot be
// exported, or when nothing is written, a message says why.
void exportHeights();

// The same without the chooser, to `destination`, with the given write calls: what the menu
// item does once a name is chosen. The export runs on a worker with its progress shown and
// "Cancel" (export_progress.h); cancelled, it logs "Heights export cancelled: PATH as it was"
// and leaves the file as it was.
void exportHeightsTo(const std::string& destination,
                     const zelvar::WriteCalls& calls = zelvar::systemWriteCalls());
