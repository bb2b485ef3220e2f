/*
 * Builds the one-page PDF report through libharu. The constructor makes the document, addPage
 * makes the page and its two fonts, writeTexts and drawPicture or notePictureMissing fill the
 * page, and save writes it out. Each public drawing method first checks for the page or font it
 * needs, so calls made before addPage, or on a document that could not be made, do nothing.
 * libharu keeps a sticky error, so each step clears it with goOn first, and a failed step does not
 * stop the ones after it.
 */
#include "app/report_rules/report_document.h"

#include <cstdio>
#include <string>
#include <string_view>

void pdfErrorHandler(HPDF_STATUS error_no, HPDF_STATUS detail_no, void*) {
    // HPDF_STATUS is an unsigned long.
    std::printf("ERROR: error_no=%04lX, detail_no=%lu\n", error_no, detail_no);
    std::fflush(stdout);
}

namespace zelvar {

namespace {

constexpr const char* reportTitle = "Zelvar Reader Report:";
constexpr float titleSize = 24.0f;
constexpr float titleBelowTop = 50.0f;
constexpr float dateSize = 16.0f;
constexpr float detailSize = 12.0f;
constexpr float leftMargin = 40.0f;
constexpr float timeX = 200.0f;
constexpr float settingsX = 700.0f;
constexpr float pictureX = 40.0f;
constexpr float pictureY = 70.0f;
constexpr float pictureWidth = 640.0f;
constexpr float pictureHeight = 400.0f;
constexpr float resultX = 700.0f;
constexpr float resultBelowTop = 200.0f;
constexpr float resultSize = 10.0f;
constexpr float resultSpacing = 16.0f;

// UTF-8 to the encoding of the Latin-1 based font: characters up to U+00FF as their byte, others
// as '?'.
std::string latinText(std::string_view utf8) {
    std::string text;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            // A two-byte sequence led by 0xC2 or 0xC3 carries U+0080 to U+00FF: the lead's low two
            // bits become the byte's top bits, so C2 B5 gives 0xB5.
            text += static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F));
        } else if ((byte & 0xC0) != 0x80) {
            // Any other lead byte becomes one '?', and the continuation bytes after it are
            // skipped, so each such character yields a single '?'.
            text += '?';
        }
    }
    return text;
}

} // namespace

ReportDocument::ReportDocument() : document(HPDF_New(pdfErrorHandler, nullptr)) {
    if (document == nullptr) {
        return;
    }
    // A libharu without compression returns an error code here and writes the report
    // uncompressed; either report is valid.
    HPDF_SetCompressionMode(document, HPDF_COMP_ALL);
    HPDF_SetPageMode(document, HPDF_PAGE_MODE_USE_OUTLINE);
}

ReportDocument::~ReportDocument() {
    if (document != nullptr) {
        HPDF_Free(document);
    }
}

void ReportDocument::goOn() {
    HPDF_ResetError(document);
}

void ReportDocument::addPage() {
    if (document == nullptr) {
        return;
    }
    goOn();
    page = HPDF_AddPage(document);
    // A null encoding asks libharu for the font's default encoding. Both fonts are looked up again
    // for each page.
    font = HPDF_GetFont(document, "Helvetica", nullptr);
    latinFont = HPDF_GetFont(document, "Helvetica", "WinAnsiEncoding");
    if (page != nullptr) {
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_LANDSCAPE);
    }
}

void ReportDocument::textAt(float size, float x, float belowTop, const std::string& text) {
    HPDF_Page_SetFontAndSize(page, font, size);
    // belowTop is measured down from the top edge while PDF places text from the bottom, so it is
    // subtracted from the page height. The caller must already have opened a text block with
    // BeginText.
    HPDF_Page_TextOut(page, x, HPDF_Page_GetHeight(page) - belowTop, text.c_str());
}

void ReportDocument::writeTexts(const ReportTexts& texts) {
    if (page == nullptr || font == nullptr) {
        return;
    }
    goOn();
    // The title size is set before measuring, because TextWidth uses the current font and size.
    // The centred x is half of the width left over.
    HPDF_Page_SetFontAndSize(page, font, titleSize);
    const float titleWidth = HPDF_Page_TextWidth(page, reportTitle);
    HPDF_Page_BeginText(page);
    textAt(titleSize, (HPDF_Page_GetWidth(page) - titleWidth) / 2.0f, titleBelowTop, reportTitle);
    textAt(dateSize, leftMargin, 90.0f, texts.date);
    textAt(dateSize, timeX, 90.0f, texts.time);
    textAt(detailSize, leftMargin, 105.0f, texts.fileName);
    textAt(detailSize, settingsX, 130.0f, texts.scale);
    textAt(detailSize, settingsX, 150.0f, texts.cropMin);
    textAt(detailSize, settingsX, 170.0f, texts.cropMax);
    HPDF_Page_EndText(page);
    writeResultTexts(texts);
}

void ReportDocument::writeResultTexts(const ReportTexts& texts) {
    if (latinFont == nullptr || texts.partName.empty()) {
        return;
    }
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, latinFont, resultSize);
    const float top = HPDF_Page_GetHeight(page) - resultBelowTop;
    HPDF_Page_TextOut(page, resultX, top, texts.partName.c_str());
    // y starts one spacing below the part name and drops once more before each line, so a blank
    // line's gap separates the part name from the first statistic.
    float y = top - resultSpacing;
    for (const std::string& line : texts.statistics) {
        y -= resultSpacing;
        HPDF_Page_TextOut(page, resultX, y, latinText(line).c_str());
    }
    HPDF_Page_EndText(page);
}

bool ReportDocument::drawPicture(const std::string& jpegPath) {
    if (page == nullptr) {
        return false;
    }
    goOn();
    const HPDF_Image picture =
        jpegPath.empty() ? nullptr : HPDF_LoadJpegImageFromFile(document, jpegPath.c_str());
    // Draw coordinates count from the bottom-left, so the box spans y 70 to 470 measured from the
    // bottom of the page.
    return picture != nullptr && HPDF_Page_DrawImage(page, picture, pictureX, pictureY,
                                                     pictureWidth, pictureHeight) == HPDF_OK;
}

void ReportDocument::notePictureMissing(const std::string& reason) {
    if (page == nullptr || font == nullptr) {
        return;
    }
    goOn();
    HPDF_Page_BeginText(page);
    textAt(detailSize, pictureX, HPDF_Page_GetHeight(page) - pictureY - pictureHeight / 2.0f,
           "Picture missing: " + reason);
    HPDF_Page_EndText(page);
}

std::error_code ReportDocument::save(const std::string& path, const WriteCalls& calls) {
    // libharu fails to make the document in memory only when memory runs out.
    const std::error_code noMemory = std::make_error_code(std::errc::not_enough_memory);
    if (document == nullptr) {
        return noMemory;
    }
    goOn();
    // Made in memory first: libharu's own file writing empties the old file before it writes,
    // and leaves a part of the report when the disk is full.
    if (HPDF_SaveToStream(document) != HPDF_OK) {
        return noMemory;
    }
    // Rewinds the memory stream so that the read starts at its first byte.
    HPDF_ResetStream(document);
    std::string bytes(HPDF_GetStreamSize(document), '\0');
    auto read = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(document, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &read);
    // A short read is reported like the failures above, and no file is touched.
    if (read != bytes.size()) {
        return noMemory;
    }
    return replaceWithBytes(bytes, path, calls);
}

} // namespace zelvar
