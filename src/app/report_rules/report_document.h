// The one-page PDF report (libharu): an A4 landscape page with the title, the texts of the open
// result and a picture of the view. Free of toolkit code so it is tested headless.
#pragma once

#include "app/report_rules/report_texts.h"
#include "platform/replace_file.h"

#include <hpdf.h>

#include <string>
#include <system_error>

// libharu's error handler: prints the error and detail numbers on standard output and returns;
// the call that raised the error then returns its error code.
void pdfErrorHandler(HPDF_STATUS error_no, HPDF_STATUS detail_no, void* user_data);

namespace zelvar {

class ReportDocument {
  public:
    // A document with every stream compressed; without one (no memory) every later step does
    // nothing and nothing is saved.
    ReportDocument();
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    bool created() const { return document != nullptr; }

    // The page: A4 landscape, texts in Helvetica.
    void addPage();
    // The title, then the texts at their fixed places; the part and the statistics below the
    // crop range, when a result is open.
    void writeTexts(const ReportTexts& texts);
    // The JPEG file stretched over the 640 x 400 point box whose lower left corner is at
    // (40, 70), whatever its proportions. False when it cannot be read; the report then goes on
    // without it.
    bool drawPicture(const std::string& jpegPath);
    // In the picture's place, a line that says the picture is missing and why.
    void notePictureMissing(const std::string& reason);
    // Writes the document to the file the way replaceWithBytes does: the file holds the whole
    // report afterwards, or stays as it was (or absent). Nothing on success, else why it failed.
    std::error_code save(const std::string& path, const WriteCalls& calls = systemWriteCalls());

  private:
    // A step after a failed one still counts: libharu refuses every call once an error is
    // recorded, so each step starts with it cleared.
    void goOn();
    void textAt(float size, float x, float belowTop, const std::string& text);
    // The part and the statistics beside the picture.
    void writeResultTexts(const ReportTexts& texts);

    HPDF_Doc document = nullptr;
    HPDF_Page page = nullptr;
    // Helvetica in its own encoding, for the title, the date and the settings.
    HPDF_Font font = nullptr;
    // Helvetica in the Windows Latin-1 code page, in which the byte 0xB5 is the micro sign of the
    // statistics' unit.
    HPDF_Font latinFont = nullptr;
};

} // namespace zelvar
