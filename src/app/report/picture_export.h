#pragma once

// "Export Picture...": writes what the screen shows of the view, and of the profile below it
// while that is open, as a PNG at the screen's resolution under a name the user chooses (".png"
// appended unless it ends in it). Writes no report, no screenshot and leaves the clipboard as it
// is. With no result open, or when nothing is written, a message says why.
void exportPicture();
