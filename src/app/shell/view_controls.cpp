#include "app/shell/view_controls.h"

#include "app/shell_rules/image_list.h"
#include "app/shell_rules/view_control_rules.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr long sliderCode = 0;
constexpr long fieldChangeCode = 1;
constexpr int toggledIconWidth = 40;
constexpr int toggledIconHeight = 36;
// What an input field keeps clear beside its text within its box, so that it need not scroll.
constexpr int fieldTextPadding = 6;

long codeOf(void* userData) {
    return reinterpret_cast<long>(userData);
}

void showIcon(Fl_Widget* widget, const char* name) {
    widget->image(iconImage(name, toggledIconWidth, toggledIconHeight));
    widget->redraw();
}

void showScale(float scale) {
    mainUi.scaleInput->value(zelvar::scaleFieldText(scale).c_str());
}

// The crop fields' texts without their unit.
struct CropTexts {
    std::string max;
    std::string min;
};

CropTexts cropTexts() {
    return {zelvar::withoutHeightUnit(cropMaxInput->value()),
            zelvar::withoutHeightUnit(cropMinInput->value())};
}

// Puts the unit back behind the text; the cursor stays where it was within the number, so
// typing and deleting go on as in a plain field.
void putUnitBack(Fl_Float_Input* field, const std::string& number) {
    const int cursor = std::min(field->position(), static_cast<int>(number.size()));
    field->value(zelvar::withHeightUnit(number).c_str());
    field->position(cursor);
}

// Whether the text fits within the field, so that the field shows it whole, unscrolled.
bool fitsField(const Fl_Input& field, std::string_view text) {
    fl_font(field.textfont(), field.textsize());
    const double room = field.w() - Fl::box_dw(field.box()) - fieldTextPadding;
    return fl_width(text.data(), static_cast<int>(text.size())) <= room;
}

// The text a field shows for a height: as many decimals as the surface's range needs, fewer
// when the field is too narrow for them.
std::string shownHeight(const Fl_Input& field, const SurfaceModel& model, float value) {
    return zelvar::fittedHeightFieldText(
        value, model.trueMin, model.trueMax,
        [&](std::string_view text) { return fitsField(field, text); });
}

// Shows the height whole in the field, all its decimals in the tooltip.
void showHeight(Fl_Input* field, const SurfaceModel& model, float value) {
    field->value(shownHeight(*field, model, value).c_str());
    field->copy_tooltip(zelvar::heightFieldText(value, model.trueMin, model.trueMax).c_str());
}

void showCropRange(const SurfaceModel& model, float min, float max) {
    showHeight(cropMaxInput, model, max);
    showHeight(cropMinInput, model, min);
}

// A change typed into a field: the range from both fields, or, with the top below the bottom, a
// message and the range and fields as they were.
void applyTypedCrop(const SurfaceModel& model, zelvar::ResultDocument& document,
                    const CropTexts& typed) {
    const zelvar::SwitchedRange& crop = document.crop();
    const std::string shownMax =
        zelvar::withoutHeightUnit(shownHeight(*cropMaxInput, model, crop.high));
    const std::string shownMin =
        zelvar::withoutHeightUnit(shownHeight(*cropMinInput, model, crop.low));
    const std::optional<zelvar::CropRange> range =
        zelvar::typedCropRange({typed.max, crop.high, shownMax}, {typed.min, crop.low, shownMin});
    if (!range) {
        logLine("Crop refused: Maximum ", typed.max, " below Minimum ", typed.min);
        showCropRange(model, crop.low, crop.high);
        fl_alert("The crop Maximum cannot be below its Minimum: the crop range stays as it was.");
        return;
    }
    document.setCrop({crop.on, range->min, range->max});
}

void switchToAutomaticCrop(Fl_Widget* button, zelvar::ResultDocument& document) {
    showIcon(button, "crop.png");
    cropMaxInput->deactivate();
    cropMinInput->deactivate();
    zelvar::SwitchedRange crop = document.crop();
    crop.on = false;
    document.setCrop(crop);
    showTrueExtremes();
}

// Starts from the surface's exact range, not from the fields' rounded texts, so switching to
// manual crop leaves the surface as it was.
void switchToManualCrop(Fl_Widget* button, const SurfaceModel& model,
                        zelvar::ResultDocument& document) {
    showIcon(button, "auto.png");
    cropMaxInput->activate();
    cropMinInput->activate();
    showCropRange(model, model.trueMin, model.trueMax);
    document.setCrop({true, model.trueMin, model.trueMax});
}

} // namespace

void resetView_cb(Fl_Widget*, void*) {
    mainUi.glWindow->resetCameraToTop();
    const float automatic = mainUi.document.scale().automatic;
    mainUi.scaleSlider->value(automatic);
    showScale(automatic);
}

void scale_cb(Fl_Widget*, void* direction) {
    const zelvar::HeightScale& shown = mainUi.document.scale();
    const long code = codeOf(direction);
    const float scale = code == sliderCode ? static_cast<float>(mainUi.scaleSlider->value())
                                           : zelvar::steppedScale(shown.value, shown.automatic,
                                                                  shown.largest, code > 0);
    mainUi.document.setHeightScale(scale);
    showScale(scale);
    mainUi.scaleSlider->value(scale);
}

void scaleInput_cb(Fl_Widget*, void*) {
    const zelvar::TypedScale typed =
        zelvar::typedScale(mainUi.scaleInput->value(), mainUi.document.scale().largest);
    if (typed.fieldText) {
        mainUi.scaleInput->value(typed.fieldText->c_str());
    }
    mainUi.scaleSlider->value(typed.sliderValue);
    mainUi.document.setHeightScale(typed.scale);
}

void heatmapToggle_cb(Fl_Widget* widget, void*) {
    const GLWindow& view = *mainUi.glWindow;
    zelvar::ResultDocument& document = mainUi.document;
    mainUi.heatmapShown = !mainUi.heatmapShown;
    if (mainUi.heatmapShown) {
        showIcon(widget, "hmOn.png");
    } else {
        showIcon(widget, "hmOff.png");
        // The camera image when the folder has it, in place of an image picked from the menu;
        // else the picked image; without either the surface turns grey.
        if (view.hasCapturedBitmap) {
            document.colourByImage(zelvar::cameraImagePath(document.record().folderPath), true);
        } else if (document.colouring().image) {
            document.colourByImage(document.record().chosenBitmap, true);
        }
    }
    document.colourByHeight(mainUi.heatmapShown);
}

void crop_cb(Fl_Widget* widget, void* mode) {
    const SurfaceModel& model = mainUi.glWindow->surfaceModel;
    zelvar::ResultDocument& document = mainUi.document;
    const CropTexts stripped = cropTexts();
    logLine("cropMaxFormat:", stripped.max);
    logLine("CROP MAX: ", stripped.max);
    if (codeOf(mode) == fieldChangeCode) {
        putUnitBack(cropMaxInput, stripped.max);
        putUnitBack(cropMinInput, stripped.min);
        applyTypedCrop(model, document, stripped);
        return;
    }
    cropManual = !cropManual;
    if (cropManual) {
        switchToManualCrop(widget, model, document);
    } else {
        switchToAutomaticCrop(widget, document);
    }
}

void showTrueExtremes() {
    if (cropManual) {
        return;
    }
    const SurfaceModel& model = mainUi.glWindow->surfaceModel;
    showCropRange(model, model.trueMin, model.trueMax);
}

void showDrawnScale() {
    const float scale = mainUi.document.scale().value;
    mainUi.scaleSlider->value(scale);
    showScale(scale);
}
