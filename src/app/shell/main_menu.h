#pragma once

class Fl_Widget;

// What "File/Database..." opens. The program sets it before it builds the main window: the
// database panel builds on the shell, so the shell reaches it only through this. Unset, the menu
// has no such item.
extern void (*openDatabase)();

// Adds the fixed items of the menu bar, and from then on builds the menu anew whenever the
// images of the open result's folder are listed: the fixed items, then the "BMPs" menu with no
// image marked. Called once the menu bar is built.
void buildMainMenu();

// Callback of every fixed menu item; acts on the label of the item last picked.
void menu_cb(Fl_Widget* widget, void* unused);

// Callback of the "BMPs" menu items: the picked image of the result's folder colours the surface
// while the heat map is off; picked while it is on, it is kept for when it goes off in a folder
// without the camera image. The menu marks the item last picked, none after an open. Each
// item's user data is the image's place in the list.
void bmpMenu_cb(Fl_Widget* menu, void* unused);
