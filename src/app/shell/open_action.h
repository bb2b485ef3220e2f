#pragma once

class Fl_Widget;

// Opens a result in the main window: from the open button (user data 4) and "File/Open" (0)
// through a file chooser, from `main` (2) with the file named on the command line. A file that
// cannot be opened, fails the size check or is too large to show in the memory left changes
// nothing that is shown; the last two are told in a message.
void ChooseFile(Fl_Widget* widget, void* mode);

// Callback of the "BMPs" menu items: the picked image of the result's folder colours the surface
// while the heat map is off; picked while it is on, it is kept for when it goes off in a folder
// without the camera image. The menu marks the item last picked, none after an open. Each
// item's user data is the image's place in the list.
void bmpMenu_cb(Fl_Widget* menu, void* unused);
