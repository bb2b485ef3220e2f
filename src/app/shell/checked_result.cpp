/*
 * Holds helpers shared by every way of opening a result. One estimates the bytes to show a grid,
 * adding the view's one-time start-up cost. Others tell the user of a refusal by beep, alert and
 * log, and set the scale controls from a HeightScale.
 */
#include "app/shell/checked_result.h"

#include "app/shell_rules/shown_name.h"
#include "app/shell_rules/view_control_rules.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"
#include "view/model/show_budget.h"

#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/fl_ask.H>

#include <limits>
#include <thread>

namespace zelvar {

namespace {

// The scale slider's lower bound.
constexpr double lowestScale = 1e-10;

} // namespace

int64_t bytesWithView(const GridSize& grid) {
    const int64_t needed = bytesToShow(grid.width, grid.height);
    // With no view, or with a view whose GL context exists, only the grid's own bytes count.
    if (mainUi.glWindow == nullptr || mainUi.glWindow->context() != nullptr) {
        return needed;
    }
    // The start-up cost depends on the number of hardware threads.
    const int64_t start = viewStartBytes(std::thread::hardware_concurrency());
    // If adding the start-up cost would pass int64's maximum, the grid's bytes are returned alone
    // instead of wrapping.
    return needed > std::numeric_limits<int64_t>::max() - start ? needed : needed + start;
}

std::string invalidFileText(const std::string& name, const std::string& reason) {
    std::string text = "Invalid file: " + shownName(name);
    if (!reason.empty()) {
        text += "\n" + reason;
    }
    return text;
}

std::string missingFileText(const std::string& name) {
    return "No such file: " + shownName(name);
}

void tellRefusal(const CheckedRead& checked) {
    fl_beep();
    // A too-large refusal may come without a reason; then only the heading shows.
    if (checked.refusal == Refusal::tooLarge) {
        if (checked.reason.empty()) {
            fl_alert("File too large to show");
        } else {
            fl_alert("File too large to show\n%s", checked.reason.c_str());
        }
        return;
    }
    // Written whole to standard output as well: the message shortens a long name.
    if (checked.refusal == Refusal::missing) {
        logLine("No such file: ", checked.name);
        // Passing the text through "%s" keeps a '%' in the name from being read as a format.
        fl_alert("%s", missingFileText(checked.name).c_str());
        return;
    }
    // Any refusal other than too large or missing is reported as an invalid file.
    logLine("Invalid file: ", checked.name, ": ", checked.reason);
    fl_alert("%s", invalidFileText(checked.name, checked.reason).c_str());
}

void showScaleOf(const HeightScale& scale) {
    mainUi.scaleSlider->bounds(lowestScale, scale.largest);
    // The slider sits at the automatic scale, while the field below shows scale.value; the two can
    // differ.
    mainUi.scaleSlider->value(scale.automatic);
    mainUi.scaleSlider->redraw();
    mainUi.scaleInput->value(scaleFieldText(scale.value).c_str());
}

} // namespace zelvar
