// Display toggles of the shell that no widget of the main window carries: fill mode, console,
// a spare view flag, detailed rendering and the camera distance. The settings windows wire some
// of them to their own widgets.
#pragma once

class Fl_Widget;

// Flipped by viewFlag_cb; nothing reads it.
extern bool viewFlag;

// A toggle button whose value is compared with the user data: equal draws the mesh as points
// ("Line Mode", the button then offers "3D"), otherwise filled ("Point Mode", offering
// "points").
void lineMode_cb(Fl_Widget* button, void* code);

// Hides the console window when the button's value equals the user data, shows it otherwise.
void consoleToggle_cb(Fl_Widget* button, void* code);

void viewFlag_cb(Fl_Widget* button, void* unused);

// Switches the vertex-normal shading. An open result is rebuilt from the default camera at its
// automatic scale; without one only the setting changes.
void detailedRendering_cb(Fl_Widget* button, void* unused);

// The camera distance: user data 0 takes a slider's value, -1 moves away by 0.1 up to 3.0, 1
// moves closer by 0.1 down to 0.5; the distance is written into zoomTextBuffer.
void zoom_cb(Fl_Widget* widget, void* code);
