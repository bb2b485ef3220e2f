/*
 * Builds a Filter Window's widgets into a FilterControls and runs the shared part of Apply from
 * that same struct. The constructor stores the pass buttons and cut-off inputs in the controls,
 * and runFilter later reads those widgets and the `data` record. So the window must exist and
 * `data` must be set before Apply is pressed. runFilter refuses a run with no pass type or grid,
 * checks free memory, filters, and replaces output and note only on success.
 */
#include "app/filter_dialogs/filter_controls.h"

#include "app/filter_rules/filter_rules.h"
#include "platform/log_line.h"
#include "platform/memory.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <new>
#include <optional>

namespace {

// Same order as filterTypeOf's types, index for index: hpf, lpf, bpf.
constexpr std::array<const char*, 3> passLabels = {"High Pass", "Low Pass", "Band Pass"};

// A button that was never built counts as unset, so controls without a window give no type and the
// run is refused.
std::array<bool, 3> passButtonsSet(const FilterControls& controls) {
    std::array<bool, 3> set{};
    for (std::size_t i = 0; i < set.size(); ++i) {
        set[i] = controls.passButtons[i] != nullptr && controls.passButtons[i]->value() != 0;
    }
    return set;
}

// A missing input reads as a cut-off of 0.
float cutoffOf(const Fl_Float_Input* input) {
    return input != nullptr ? zelvar::cutoffFromText(input->value()) : 0.0f;
}

// A zero-filled grid, or null when the memory is not available.
std::shared_ptr<double[]> zeroGrid(std::size_t samples) {
    // make_shared of an array value-initialises, so the grid starts at zeros; bad_alloc becomes
    // null so the caller reports it instead of an exception leaving the callback.
    try {
        return std::make_shared<double[]>(samples);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

FilterDialogWindow::FilterDialogWindow(FilterControls& controls, Fl_Callback* apply,
                                       Fl_Callback* cancel)
    : Fl_Window(0, 0, 400, 400, "Filter Window"), titleBuffer(new Fl_Text_Buffer) {
    auto* cancelButton = new Fl_Button(240, 350, 100, 30, "Cancel");
    if (cancel != nullptr) {
        cancelButton->callback(cancel, this);
    }
    auto* applyButton = new Fl_Button(60, 350, 100, 30, "Apply");
    // Apply gets the controls rather than the window, so an apply callback casts its void* back to
    // FilterControls.
    applyButton->callback(apply, &controls);
    for (std::size_t i = 0; i < passLabels.size(); ++i) {
        auto* button =
            new Fl_Check_Button(30, 120 + 30 * static_cast<int>(i), 40, 30, passLabels[i]);
        // As radio buttons in one group, setting one clears the others.
        button->type(FL_RADIO_BUTTON);
        controls.passButtons[i] = button;
    }
    controls.l1Input = new Fl_Float_Input(30, 230, 200, 30, "L1");
    controls.l2Input = new Fl_Float_Input(30, 300, 200, 30, "L2");
    // The cut-offs are lengths in millimetres.
    for (const int y : {230, 300}) {
        new Fl_Box(235, y, 40, 30, "mm");
    }
    auto* title = new Fl_Text_Display(100, 40, 200, 80);
    title->box(FL_NO_BOX);
    title->align(FL_ALIGN_CENTER);
    title->textsize(20);
    title->color(color());
    // A title, not a field: neither keys nor clicks move its text.
    title->clear_visible_focus();
    titleBuffer->text("\nFilter Settings");
    title->buffer(titleBuffer.get());
    // Closes the window's group so later widgets are not added to it.
    end();
}

FilterDialogWindow::~FilterDialogWindow() {
    // The title display lets go of its buffer when it is deleted, so it goes first.
    clear();
}

FilterOutcome runFilter(FilterControls& controls) {
    const float l1 = cutoffOf(controls.l1Input);
    const float l2 = cutoffOf(controls.l2Input);
    const std::optional<std::string_view> type = zelvar::filterTypeOf(passButtonsSet(controls));
    if (!type) {
        // No filter type is defined: the filter does not run.
        logLine("Error ---- Undefined button number");
        return {FilterOutcome::Kind::refused, {}};
    }
    const resFile* record = controls.data;
    // A null record, no height array, or a count that fitsGrid rejects stops the run before memory
    // is measured.
    if (record == nullptr || !record->heights ||
        !FFTFilter::fitsGrid(static_cast<std::size_t>(record->count), record->width,
                             record->height)) {
        logLine("Error ---- No result open to filter");
        return {FilterOutcome::Kind::refused, {}};
    }
    const auto samples = static_cast<std::size_t>(record->count);
    // The output grid plus the filter's work space, e.g. 1,000,000 samples take 8,000,000 bytes
    // before workBytes is added.
    const int64_t needed = static_cast<int64_t>(samples * sizeof(double)) +
                           FFTFilter::workBytes(record->width, record->height, *type);
    const int64_t available = zelvar::availableMemoryBytes();
    std::shared_ptr<double[]> output = needed <= available ? zeroGrid(samples) : nullptr;
    if (!output) {
        logLine("Error ---- Not enough memory to filter: ", needed, " bytes needed, ", available,
                " available");
        // When the allocation itself failed, needed minus available can be zero or less, which
        // filterMemoryText words generally.
        return {FilterOutcome::Kind::failed, zelvar::filterMemoryText(needed - available)};
    }
    logLine("FILTER TYPE: ", *type);
    logLine("RES DIMENSIONS: (X) = ", record->width, "  (Y) =  ", record->height);
    logLine("Pixel Values: (X) = ", record->pixelSizeX, "  (Y) =  ", record->pixelSizeY);
    const auto pixelX = static_cast<float>(record->pixelSizeX);
    const auto pixelY = static_cast<float>(record->pixelSizeY);
    // Each cut-off is passed twice, once per axis, so both axes use the same lengths.
    const FilterResult result = FFTFilter::filterHeights(
        std::span(record->heights.get(), samples), std::span(output.get(), samples), record->width,
        record->height, l1, l1, l2, l2, pixelX, pixelY, *type);
    if (result.outcome == FilterResult::Outcome::shortOfMemory) {
        logLine("Error ---- Not enough memory to filter");
        return {FilterOutcome::Kind::failed, zelvar::filterMemoryText(result.bytesShort)};
    }
    if (!result) {
        logLine("Error ---- The filter could not run");
        return {FilterOutcome::Kind::failed, "The filter could not run: nothing was filtered."};
    }
    // Every earlier return leaves the previous output and note as they were.
    controls.output = {std::move(output), record->width, record->height};
    controls.note = zelvar::filterNoteText(*type, l1, l2);
    return {};
}
