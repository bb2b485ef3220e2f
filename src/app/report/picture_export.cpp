#include "app/report/picture_export.h"

#include "app/report/screenshot.h"
#include "app/shell_state/export_file.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "platform/png_file.h"
#include "platform/replace_file.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <optional>
#include <string>

namespace {

// The menu that asked for the picture has closed, but the view has not yet drawn again what the
// menu covered: the server's exposures of that area are waited for and handled first.
void redrawWhatTheMenuCovered() {
    fl_open_display();
    XSync(fl_display, False);
    Fl::check();
}

// Tells why there is no picture to export.
void tellNoPicture(const char* why) {
    logLine("No picture to export: ", why);
    fl_message("No picture to export: %s.", why);
}

} // namespace

void exportPicture() {
    if (!mainUi.glWindow->fileLoaded) {
        tellNoPicture("open a result first");
        return;
    }
    // A notice of the last export is no part of the picture.
    mainUi.glWindow->showNotice("");
    // Taken before the chooser opens, so it shows the view as the user sees it.
    redrawWhatTheMenuCovered();
    const std::optional<zelvar::RgbImage> picture = captureScreen(viewCaptureArea());
    const std::optional<std::string> png =
        picture ? zelvar::pngBytes(*picture) : std::optional<std::string>();
    if (!png) {
        tellNoPicture("the view is not on the screen");
        return;
    }
    static constexpr ExportType types[] = {{"PNG picture", ".png"}};
    const std::string destination = chosenExportName("Picture", types);
    if (destination.empty()) {
        return;
    }
    writeExport("Picture", destination,
                [&] { return reasonOf(zelvar::replaceWithBytes(*png, destination)); });
}
