// The one-page PDF report (libharu): an A4 landscape page with the title, the texts of the open
// result and a picture of the view. Free of toolkit code so it is tested headless.
#pragma once

#include "app/report_rules/report_texts.h"

#include <hpdf.h>

#include <string>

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
    // The title, then the texts at their fixed places: the part and the statistics right of the
    // picture.
    void writeTexts(const ReportTexts& texts);
    // The JPEG file, 640 x 400 points with its lower left corner at (40, 70), whatever its
    // proportions. False when it cannot be read; the report then goes on without it.
    bool drawPicture(const std::string& jpegPath);
    // Writes the document to the file, replacing it. False when nothing could be written.
    bool save(const std::string& path);

  private:
    // A step after a failed one still counts: libharu refuses every call once an error is
    // recorded, so each step starts with it cleared.
    void goOn();
    void textAt(float size, float x, float belowTop, const std::string& text);
    // The part and the statistics beside the picture.
    void writeResultTexts(const ReportTexts& texts);

    HPDF_Doc document = nullptr;
    HPDF_Page page = nullptr;
    HPDF_Font font = nullptr;
    // The same face in the Latin-1 based encoding, for the micro sign of the units.
    HPDF_Font latinFont = nullptr;
};

} // namespace zelvar
