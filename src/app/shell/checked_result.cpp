#include "app/shell/checked_result.h"

#include "app/shell_rules/show_budget.h"
#include "app/shell_rules/view_control_rules.h"
#include "app/shell_state/main_ui.h"
#include "data/records/log_line.h"
#include "data/records/stopwatch.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/fl_ask.H>

namespace zelvar {

namespace {

constexpr double lowestScale = 1e-10;

// Whether the grid the file states can be shown in the memory left, asked before anything of it
// is read: reading a grid that cannot be shown would only make memory run out later.
bool showable(const std::string& name) {
    const std::optional<GridSize> grid = statedGrid(name);
    if (!grid) {
        return true; // refused as invalid by the read
    }
    const int64_t needed = bytesToShow(grid->width, grid->height);
    const int64_t available = availableMemoryBytes();
    if (needed <= available) {
        return true;
    }
    logLine("(ChooseFile) - Too large to show: ", grid->width, " x ", grid->height, " needs ",
            needed, " bytes, ", available, " available");
    return false;
}

} // namespace

CheckedRead readChecked(const std::string& name) {
    // Never waits: a FIFO named like a result passes here and is refused by the reader.
    if (!canOpenForReading(name)) {
        return {std::nullopt, Refusal::missing};
    }
    if (!showable(name)) {
        return {std::nullopt, Refusal::tooLarge};
    }
    const Stopwatch reading;
    resFile candidate;
    candidate.updateFile(name);
    logLine("Read Time: ", reading.milliseconds(), " milliseconds");
    if (candidate.gridTooLarge) {
        return {std::nullopt, Refusal::tooLarge};
    }
    if (!candidate.sizeMatches()) {
        return {std::nullopt, Refusal::invalid};
    }
    return {std::move(candidate)};
}

void tellRefusal(Refusal refusal) {
    fl_beep();
    fl_alert(refusal == Refusal::tooLarge ? "File too large to show" : "Invalid file");
}

void showScaleOf(const GLWindow& view) {
    mainUi.scaleSlider->bounds(lowestScale, view.maxZScale);
    mainUi.scaleSlider->value(view.defaultZScale);
    mainUi.scaleSlider->redraw();
    mainUi.scaleInput->value(scaleFieldText(view.zScale).c_str());
}

} // namespace zelvar
