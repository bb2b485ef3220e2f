#include "app/report/pdf_report.h"

#include "app/report/screenshot.h"
#include "app/report_rules/debug_log.h"
#include "app/report_rules/report_document.h"
#include "app/report_rules/report_texts.h"
#include "app/shell_rules/shown_name.h"
#include "app/shell_state/main_ui.h"
#include "app/shell_state/overwrite_question.h"
#include "platform/log_line.h"
#include "platform/replace_file.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace {

constexpr int dividerLength = 73;

// The name the user chose in a save chooser of PDF files; empty when cancelled.
std::string chosenReportName() {
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    writeDebugLog("Creating File Chooser");
    writeDebugLog("Adding File Filter");
    chooser.filter("*.pdf");
    writeDebugLog("Displaying File Chooser");
    const bool chosen = chooser.show() == 0 && chooser.filename() != nullptr;
    writeDebugLog("Copying Filename to Char*");
    const std::string name = chosen ? chooser.filename() : "";
    writeDebugLog("Filename is : ");
    writeDebugLog(name);
    return name;
}

// The part and the statistics of the grid the view shows; none with no result open.
std::optional<zelvar::ReportResult> shownResult(const GLWindow& view,
                                                const zelvar::ResultDocument& document) {
    if (!view.fileLoaded) {
        return std::nullopt;
    }
    const FilteredHeights grid = document.shownGrid();
    const std::size_t samples =
        grid.heights ? static_cast<std::size_t>(grid.width) * grid.height : 0;
    return zelvar::ReportResult{document.record().partName,
                                zelvar::arealStatistics(std::span(grid.heights.get(), samples))};
}

// Draws the JPEG on the page; when there is none to draw, the page says why instead.
bool drawScreenshot(zelvar::ReportDocument& document, const zelvar::SavedScreenshot& shot) {
    writeDebugLog("Loading screenshot from JPEG...");
    const bool drawn = !shot.error && document.drawPicture(shot.path);
    if (!drawn) {
        document.notePictureMissing(zelvar::pictureProblem(shot, zelvar::shownName(shot.path)));
    }
    writeDebugLog("Screenshot loaded");
    return drawn;
}

void tellFailure(const std::string& name, const std::error_code& error) {
    logLine(zelvar::reportFailureText(name, error));
    fl_alert("%s", zelvar::reportFailureText(zelvar::shownName(name), error).c_str());
}

// Told once the report is saved: the user needs to know that the picture is not in it.
void tellMissingPicture(const std::string& name, const zelvar::SavedScreenshot& shot) {
    logLine(zelvar::reportWithoutPictureText(name, zelvar::pictureProblem(shot, shot.path)));
    const std::string shown = zelvar::reportWithoutPictureText(
        zelvar::shownName(name), zelvar::pictureProblem(shot, zelvar::shownName(shot.path)));
    fl_alert("%s", shown.c_str());
}

// Saves the report under `name`; `missingPicture` is the screenshot that is not on its page.
void saveReport(zelvar::ReportDocument& document, const std::string& name,
                const zelvar::SavedScreenshot* missingPicture) {
    // Refused before the question: a FIFO or a folder is never replaced.
    if (const std::error_code refused = zelvar::checkReplaceable(name)) {
        tellFailure(name, refused);
        return;
    }
    if (!mayReplace(name)) {
        logLine("Report not saved: ", name, " kept");
        return;
    }
    if (const std::error_code error = document.save(name)) {
        tellFailure(name, error);
        return;
    }
    logLine("Report saved: ", name);
    mainUi.glWindow->showNotice(zelvar::savedNotice("Report", name));
    if (missingPicture != nullptr) {
        tellMissingPicture(name, *missingPicture);
    }
}

} // namespace

void pdfReport_cb(Fl_Widget*, void*) {
    writeDebugLog("\n####PDF ROUTINE CALLED ####");
    std::optional<zelvar::ReportDocument> document(std::in_place);
    if (!document->created()) {
        writeDebugLog("## - Error cannot create new PDF");
    }
    const std::tm now = zelvar::localTimeNow();
    writeDebugLog("Creating page_1");
    document->addPage();
    writeDebugLog("Beginning text on Page_1");
    const zelvar::ResultDocument& shown = mainUi.document;
    logLine("cropMaxFormat:", cropMaxInput->value());
    document->writeTexts(zelvar::reportTexts(now, shown.fileName(), shown.scale().value,
                                             cropMinInput->value(), cropMaxInput->value(),
                                             shownResult(*mainUi.glWindow, shown)));
    writeDebugLog("Finished writing to Page_1");

    // A notice of the last report is no part of the picture.
    mainUi.glWindow->showNotice("");
    const CaptureArea area = viewCaptureArea();
    writeDebugLog("Taking Screenshot");
    // Taken before any dialog opens, so it shows the view as the user sees it; the JPEG stays
    // whatever the user then chooses.
    const zelvar::SavedScreenshot shot = takeScreenshot(area);
    const bool pictureDrawn = drawScreenshot(*document, shot);

    const std::string chosen = chosenReportName();
    if (chosen.empty()) {
        writeDebugLog("No Filename given, cancelling operation");
    } else {
        saveReport(*document, zelvar::reportFileName(chosen), pictureDrawn ? nullptr : &shot);
    }
    writeDebugLog("Freeing HPDF memory");
    document.reset();
    writeDebugLog("Memory Free Successfull\nDeconstructing File Chooser");
    writeDebugLog(std::string(dividerLength, '=') + "\n");
}
