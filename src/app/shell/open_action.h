#pragma once

#include <string>

class Fl_Widget;

// Opens a result in the main window: from the open button (user data 4) and "File/Open" (0)
// through a file chooser, from `main` (2) with the file named on the command line. A file that
// cannot be opened, fails the size check or is too large to show in the memory left changes
// nothing that is shown; the last two are told in a message.
void ChooseFile(Fl_Widget* widget, void* mode);

// How a file that does not exist is told: in a message (`told`), on the console (`noted`) or
// both. A name the user typed or picked from a list is told; the open action notes every name,
// a cancelled chooser's empty one as well.
enum class MissingFile { told, noted, notedAndTold };

// Every way in opens a file here: in the document of the main window, with its checks. A refused
// file is told (a missing one as `missing` says) and changes nothing; true when it opened.
bool openResultFile(const std::string& name, MissingFile missing);

// From now on each result the document opens is shown in the main window, as every open shows
// it: the view (filtered while the filter is on), the images of its folder listed (which the menu
// shows), the colouring, the crop fields in automatic crop, the details panel and the buttons
// that need a result. Called once the main window is built.
void showOpenedResults();
