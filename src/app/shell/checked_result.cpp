#include "app/shell/checked_result.h"

#include "app/shell_rules/shown_name.h"
#include "app/shell_rules/view_control_rules.h"
#include "app/shell_state/main_ui.h"
#include "data/records/invalid_reason.h"
#include "platform/files.h"
#include "platform/log_line.h"
#include "platform/memory.h"
#include "platform/stopwatch.h"
#include "view/gl_view/gl_window.h"
#include "view/model/show_budget.h"

#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <thread>
#include <utility>

namespace zelvar {

namespace {

constexpr double lowestScale = 1e-10;

std::string gigabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

// Bytes the grid needs, with what the view takes when it is shown for the first time: until it
// has its GL context, the driver has not taken any of its own memory.
int64_t bytesWithView(const GridSize& grid) {
    const int64_t needed = bytesToShow(grid.width, grid.height);
    if (mainUi.glWindow == nullptr || mainUi.glWindow->context() != nullptr) {
        return needed;
    }
    const int64_t start = viewStartBytes(std::thread::hardware_concurrency());
    return needed > std::numeric_limits<int64_t>::max() - start ? needed : needed + start;
}

// Whether the grid the file states can be shown in the memory left, asked before anything of it
// is read: reading a grid that cannot be shown would only make memory run out later. Empty when
// it can, else what it needs and what is free.
std::string tooLargeToShow(const std::string& name) {
    const std::optional<GridSize> grid = statedGrid(name);
    if (!grid) {
        return {}; // refused as invalid by the read
    }
    const int64_t needed = bytesWithView(*grid);
    const int64_t available = availableMemoryBytes();
    if (needed <= available) {
        return {};
    }
    logLine("(ChooseFile) - Too large to show: ", grid->width, " x ", grid->height, " needs ",
            needed, " bytes, ", available, " available");
    return "needs " + gigabytes(needed) + ", " + gigabytes(std::max<int64_t>(available, 0)) +
           " free";
}

} // namespace

CheckedRead readChecked(const std::string& name) {
    // Never waits: a FIFO named like a result passes here and is refused by the reader.
    if (!canOpenForReading(name)) {
        return {std::nullopt, Refusal::missing, name, {}};
    }
    if (std::string needs = tooLargeToShow(name); !needs.empty()) {
        return {std::nullopt, Refusal::tooLarge, name, std::move(needs)};
    }
    const Stopwatch reading;
    resFile candidate;
    candidate.updateFile(name);
    logLine("Read Time: ", reading.milliseconds(), " milliseconds");
    if (candidate.gridTooLarge) {
        return {std::nullopt, Refusal::tooLarge, name, {}};
    }
    if (!candidate.sizeMatches()) {
        return {std::nullopt, Refusal::invalid, name, invalidReason(candidate)};
    }
    return {std::move(candidate), Refusal::invalid, name, {}};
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
        fl_alert("%s", missingFileText(checked.name).c_str());
        return;
    }
    logLine("Invalid file: ", checked.name, ": ", checked.reason);
    fl_alert("%s", invalidFileText(checked.name, checked.reason).c_str());
}

void showScaleOf(const GLWindow& view) {
    mainUi.scaleSlider->bounds(lowestScale, view.maxZScale);
    mainUi.scaleSlider->value(view.defaultZScale);
    mainUi.scaleSlider->redraw();
    mainUi.scaleInput->value(scaleFieldText(view.zScale).c_str());
}

} // namespace zelvar
