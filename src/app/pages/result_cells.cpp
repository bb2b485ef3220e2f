// The batch browser's result cells: beside a row of "EC_RM_O_ROUGH", Sa, Rax, Ray and Rsm of
// both filter bands, the batch's means at the batch level and the measurement's own values at
// the measurement level. They exist only while their row shows them.
#include "app/pages/browser_pane.h"

#include "app/page_rules/browser_rules.h"
#include "app/pages/database_panel.h"

#include "app/pages/page_widgets.h"
#include "data/store/measurement_database.h"
#include "platform/log_line.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

namespace {

constexpr const char* resultLabels[] = {"Sa:", "Rax:", "Ray:", "Rsm:"};
constexpr int resultTextSize = 11;

} // namespace

void BrowserPane::showAlgorithmResults(std::string_view algorithm, int row) {
    if (zelvar::showsResults(algorithm)) {
        showORoughResults(row);
    }
}

void BrowserPane::showORoughResults(int row) {
    logLine("Creating results field: ", row);
    for (std::size_t k = 0; k < resultLabelBuffers.size(); ++k) {
        resultLabelBuffers[k]->text(resultLabels[k]);
    }
    if (row >= 1 && row <= browserRowCount) {
        // A row never holds two sets of cells.
        destroyResultCells(row);
        const int at = row - 1;
        const int y = 52 + 95 * at;
        const zelvar::OutsideAnyGroup outside;
        for (int cell = 0; cell < resultValueCount; ++cell) {
            const int x = cell < 4 ? 282 : 422;
            const int line = cell % 4;
            const int lineY = y + 21 * line;
            auto* buffer = new Fl_Text_Buffer(0, 1024);
            resultValueBuffers[cell][at] = buffer;
            resultDisplays[cell][at] =
                zelvar::textDisplay(x + 40, lineY, 80, 21, buffer, "", resultTextSize);
            resultDisplays[resultValueCount + cell][at] = zelvar::textDisplay(
                x, lineY, 40, 21, resultLabelBuffers[line], resultLabels[line], resultTextSize);
        }
        if (browserLevel == LEVEL_BATCHES) {
            const auto index = static_cast<std::size_t>(batchOffset + at);
            writeResultValues(row, zelvar::resultTexts(measurementDb, LEVEL_BATCHES, index));
        }
        for (int cell = resultValueCount; cell < resultCellCount; ++cell) {
            pageWindow->add(resultDisplays[cell][at]);
        }
        for (int cell = 0; cell < resultValueCount; ++cell) {
            pageWindow->add(resultDisplays[cell][at]);
        }
        resultShown[at] = true;
    }
    // Above the new cells again: a click on a result cell reaches its row's button.
    for (Fl_Button* rowButton : batchRowButtons) {
        if (rowButton != nullptr) {
            pageWindow->add(rowButton);
        }
    }
}

void BrowserPane::writeResultValues(int row,
                                    const std::array<std::string, resultValueCount>& values) {
    for (int cell = 0; cell < resultValueCount; ++cell) {
        resultValueBuffers[cell][row - 1]->text(values[cell].c_str());
    }
}

void BrowserPane::destroyResultCells(int row) {
    const int at = row - 1;
    if (!resultShown[at]) {
        return;
    }
    for (int cell = 0; cell < resultCellCount; ++cell) {
        Fl_Text_Display*& display = resultDisplays[cell][at];
        // The display is deleted later than its value buffer: it must not point at it then.
        display->buffer(nullptr);
        zelvar::discard(display);
    }
    for (int cell = 0; cell < resultValueCount; ++cell) {
        delete resultValueBuffers[cell][at];
        resultValueBuffers[cell][at] = nullptr;
    }
    resultShown[at] = false;
}

void BrowserPane::clearResults() {
    for (int row = 1; row <= browserRowCount; ++row) {
        destroyResultCells(row);
    }
    if (pageWindow != nullptr) {
        pageWindow->redraw();
    }
}
