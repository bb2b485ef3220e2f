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
void applyTypedCrop(GLWindow& view, const CropTexts& typed) {
    const SurfaceModel& model = view.surfaceModel;
    const std::string shownMax =
        zelvar::withoutHeightUnit(shownHeight(*cropMaxInput, model, model.cropMax));
    const std::string shownMin =
        zelvar::withoutHeightUnit(shownHeight(*cropMinInput, model, model.cropMin));
    const std::optional<zelvar::CropRange> range = zelvar::typedCropRange(
        {typed.max, model.cropMax, shownMax}, {typed.min, model.cropMin, shownMin});
    if (!range) {
        logLine("Crop refused: Maximum ", typed.max, " below Minimum ", typed.min);
        showCropRange(model, model.cropMin, model.cropMax);
        fl_alert("The crop Maximum cannot be below its Minimum: the crop range stays as it was.");
        return;
    }
    view.setCrop(model.crop, range->min, range->max);
}

void switchToAutomaticCrop(Fl_Widget* button, GLWindow& view) {
    showIcon(button, "crop.png");
    cropMaxInput->deactivate();
    cropMinInput->deactivate();
    view.setCrop(false, view.surfaceModel.cropMin, view.surfaceModel.cropMax);
    showTrueExtremes();
}

// Starts from the surface's exact range, not from the fields' rounded texts, so switching to
// manual crop leaves the surface as it was.
void switchToManualCrop(Fl_Widget* button, GLWindow& view) {
    showIcon(button, "auto.png");
    cropMaxInput->activate();
    cropMinInput->activate();
    const SurfaceModel& model = view.surfaceModel;
    showCropRange(model, model.trueMin, model.trueMax);
    view.setCrop(true, model.trueMin, model.trueMax);
}

} // namespace

void resetView_cb(Fl_Widget*, void*) {
    GLWindow& view = *mainUi.glWindow;
    view.resetCameraToTop();
    mainUi.scaleSlider->value(view.defaultZScale);
    showScale(view.defaultZScale);
}

void scale_cb(Fl_Widget*, void* direction) {
    GLWindow& view = *mainUi.glWindow;
    const long code = codeOf(direction);
    const float scale = code == sliderCode ? static_cast<float>(mainUi.scaleSlider->value())
                                           : zelvar::steppedScale(view.zScale, view.defaultZScale,
                                                                  view.maxZScale, code > 0);
    view.setHeightScale(scale);
    showScale(scale);
    mainUi.scaleSlider->value(scale);
}

void scaleInput_cb(Fl_Widget*, void*) {
    const zelvar::TypedScale typed =
        zelvar::typedScale(mainUi.scaleInput->value(), mainUi.glWindow->maxZScale);
    if (typed.fieldText) {
        mainUi.scaleInput->value(typed.fieldText->c_str());
    }
    mainUi.scaleSlider->value(typed.sliderValue);
    mainUi.glWindow->setHeightScale(typed.scale);
}

void heatmapToggle_cb(Fl_Widget* widget, void*) {
    GLWindow& view = *mainUi.glWindow;
    mainUi.heatmapShown = !mainUi.heatmapShown;
    if (mainUi.heatmapShown) {
        showIcon(widget, "hmOn.png");
    } else {
        showIcon(widget, "hmOff.png");
        // The camera image when the folder has it, in place of an image picked from the menu;
        // else the picked image; without either the surface turns grey.
        if (view.hasCapturedBitmap) {
            view.colourByImage(zelvar::cameraImagePath(view.res.folderPath), true);
        } else if (view.surfaceModel.bitmapColours) {
            view.colourByImage(view.res.chosenBitmap, true);
        }
    }
    view.colourByHeight(mainUi.heatmapShown);
}

void crop_cb(Fl_Widget* widget, void* mode) {
    GLWindow& view = *mainUi.glWindow;
    const CropTexts stripped = cropTexts();
    logLine("cropMaxFormat:", stripped.max);
    logLine("CROP MAX: ", stripped.max);
    if (codeOf(mode) == fieldChangeCode) {
        putUnitBack(cropMaxInput, stripped.max);
        putUnitBack(cropMinInput, stripped.min);
        applyTypedCrop(view, stripped);
        return;
    }
    cropManual = !cropManual;
    if (cropManual) {
        switchToManualCrop(widget, view);
    } else {
        switchToAutomaticCrop(widget, view);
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
    const GLWindow& view = *mainUi.glWindow;
    mainUi.scaleSlider->value(view.zScale);
    showScale(view.zScale);
}
