#pragma once

class Fl_Widget;

// What "File/Database..." opens. The program sets it before it builds the main window: the
// database panel builds on the shell, so the shell reaches it only through this. Unset, the menu
// has no such item.
extern void (*openDatabase)();

// Adds the fixed items of the menu bar; called again whenever the menu is rebuilt.
void addMenuItems();

// Callback of every fixed menu item; acts on the label of the item last picked.
void menu_cb(Fl_Widget* widget, void* unused);
