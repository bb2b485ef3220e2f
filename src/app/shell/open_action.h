#pragma once

class Fl_Widget;
class resFile;

// Opens a result in the main window: from the open button (user data 4) and "File/Open" (0)
// through a file chooser, from `main` (2) with the file named on the command line. A file that
// cannot be opened, fails the size check or is too large to show in the memory left changes
// nothing that is shown; the last two are told in a message.
void ChooseFile(Fl_Widget* widget, void* mode);

// Shows a result that passed the open checks in the main window, as every open does: the view
// (filtered while the filter is on), the "BMPs" menu with no image marked, the colouring, the
// crop fields in automatic crop, the details panel and the buttons that need a result.
void showOpenedResult(resFile record);

// Callback of the "BMPs" menu items: the picked image of the result's folder colours the surface
// while the heat map is off; picked while it is on, it is kept for when it goes off in a folder
// without the camera image. The menu marks the item last picked, none after an open. Each
// item's user data is the image's place in the list.
void bmpMenu_cb(Fl_Widget* menu, void* unused);
