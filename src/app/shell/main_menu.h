#pragma once

class Fl_Widget;

// Adds the fixed items of the menu bar; called again whenever the menu is rebuilt.
void addMenuItems();

// Callback of every fixed menu item; acts on the label of the item last picked.
void menu_cb(Fl_Widget* widget, void* unused);
