/*
 * Shows the light settings window, building it on the first call only, and keeps its heat-map key
 * toggle in step with the view's key. The window and its toggle live in globals that later calls
 * reuse.
 */
#include "app/settings/light_settings.h"

#include "app/shell_state/main_ui.h"
#include "app/shell_state/outside_any_group.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Toggle_Button.H>
#include <FL/Fl_Window.H>

Fl_Window* lightSettingsWindow = nullptr;

namespace {

Fl_Toggle_Button* keyToggle = nullptr;

void buildLightSettingsWindow() {
    const OutsideAnyGroup topLevel;
    lightSettingsWindow = new Fl_Window(500, 600, "Settings");
    auto* power = new Fl_Slider(80, 100, 40, 200, "Light Power");
    power->bounds(0, 100);
    new Fl_Button(40, 550, 60, 40, "&Apply");
    keyToggle = new Fl_Toggle_Button(40, 400, 100, 100, "&Heat Map Key");
    keyToggle->callback(heatmapKey_cb, reinterpret_cast<void*>(1L));
    lightSettingsWindow->end();
}

} // namespace

void lightSettings_cb(Fl_Widget*, void*) {
    // One window, shown again at each call, rather than one more at every call.
    if (lightSettingsWindow == nullptr) {
        buildLightSettingsWindow();
    }
    if (mainUi.glWindow != nullptr) {
        // Synced at every show, because heatmapKey_cb flips the view's flag without reading the
        // button's state.
        keyToggle->value(mainUi.glWindow->showKey ? 1 : 0);
    }
    lightSettingsWindow->show();
}

void heatmapKey_cb(Fl_Widget*, void*) {
    if (GLWindow* view = mainUi.glWindow) {
        view->setShowKey(!view->showKey);
    }
}
