/*
 * Holds callbacks that flip display state on mainUi and on its view, then redraw the view. Every
 * callback except zoom_cb tolerates a missing view. Toggles that take a code compare the button's
 * value (0 or 1) with that code.
 */
#include "app/settings/view_toggles.h"

#include "app/shell_rules/view_control_rules.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Window.H>

#include <string>

bool viewFlag = true;

namespace {

// The user data carries a small integer, not an address.
long codeOf(void* code) {
    return reinterpret_cast<long>(code);
}

// A button's value is 0 or 1, so code 1 matches when pressed and code 0 when released.
bool valueMatches(Fl_Widget* button, void* code) {
    return static_cast<Fl_Button*>(button)->value() == codeOf(code);
}

void redrawView() {
    if (mainUi.glWindow != nullptr) {
        mainUi.glWindow->redraw();
    }
}

// Both consoleToggle_cb and viewFlag_cb flip this same flag.
void flipAuxFlag() {
    if (mainUi.glWindow != nullptr) {
        mainUi.glWindow->auxFlag = !mainUi.glWindow->auxFlag;
    }
}

// The view's eye moves along z only; the zoom it steps from follows, so a wheel step later
// continues from here.
void setDistance(GLWindow& view, float distance) {
    view.camera.eye.z = distance;
    view.camera.zoom = distance;
}

} // namespace

void lineMode_cb(Fl_Widget* button, void* code) {
    // With the rendering page's code 1: pressed gives points = true, so setFillMode(false) and the
    // icon changes to "3D.png".
    const bool points = valueMatches(button, code);
    printConsole(points ? "Line Mode" : "Point Mode");
    if (mainUi.glWindow != nullptr) {
        mainUi.glWindow->setFillMode(!points);
    }
    button->image(iconImage(points ? "3D.png" : "points.png"));
    button->redraw();
    redrawView();
}

void consoleToggle_cb(Fl_Widget* button, void* code) {
    flipAuxFlag();
    if (mainUi.consoleWindow != nullptr) {
        if (valueMatches(button, code)) {
            mainUi.consoleWindow->hide();
        } else {
            mainUi.consoleWindow->show();
        }
    }
    redrawView();
}

void viewFlag_cb(Fl_Widget* button, void*) {
    flipAuxFlag();
    button->redraw();
    viewFlag = !viewFlag;
    redrawView();
}

void detailedRendering_cb(Fl_Widget*, void*) {
    if (GLWindow* view = mainUi.glWindow) {
        // Only a result that is open is rebuilt; with none the view stays empty.
        if (view->fileLoaded) {
            view->resetView = true;
            mainUi.document.useAutomaticScale();
        }
        // The pins are built anew with the model they stand on.
        view->pinsLoaded = false;
        // The view gets the new state, !old, before mainUi's flag flips below.
        view->setDetailedRendering(!mainUi.detailedRenderingState);
    }
    logLine("Redrawing OPGL Window");
    redrawView();
    // Flipped even when there is no view, so the check box and the flag stay in step.
    mainUi.detailedRenderingState = !mainUi.detailedRenderingState;
}

void zoom_cb(Fl_Widget* widget, void* code) {
    GLWindow* view = mainUi.glWindow;
    const long step = codeOf(code);
    // Codes outside -1 to 1, or no view, only redraw.
    if (view == nullptr || step < -1 || step > 1) {
        redrawView();
        return;
    }
    float distance = view->camera.eye.z;
    if (step == 0) {
        // A slider's value is taken as it is, without the 0.5 to 3.0 limits.
        distance = static_cast<float>(static_cast<Fl_Valuator*>(widget)->value());
    } else if (step == -1 && distance + 0.1f <= 3.0f) {
        distance += 0.1f;
    } else if (step == 1 && distance - 0.1f >= 0.5f) {
        distance -= 0.1f;
    }
    setDistance(*view, distance);
    zoomTextBuffer->text(("  " + zelvar::oneDecimal(view->camera.eye.z) + "x").c_str());
    // Only button steps move the slider; a slider change already shows its own value.
    if (step != 0 && mainUi.zoomSlider != nullptr) {
        mainUi.zoomSlider->value(view->camera.eye.z);
    }
    view->redraw();
}
