// The small "Settings" window with a light-power slider and a heat-map-key toggle, opened from
// the rendering page of the six-page settings window.
#pragma once

class Fl_Widget;
class Fl_Window;

// The window, once lightSettings_cb has built it.
extern Fl_Window* lightSettingsWindow;

// Shows the window, building it at the first call.
void lightSettings_cb(Fl_Widget* widget, void* unused);

// Shows or hides the view's colour key.
void heatmapKey_cb(Fl_Widget* button, void* unused);
