// The details panel in the running shell: what its cells say and where they stand after the open
// action has handed it a result, that a later view leaves nothing of an earlier one, and how the
// open action and the info button show and hide it beside the view. Files are opened the way
// `main` opens a file named on the command line.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/details/details_panel.h"
#include "app/details_rows/details_rows.h"
#include "app/shell/open_action.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using shelltest::geometry;
using shelltest::Rect;

DetailsPanel& panel() {
    return mainUi.detailsPanel;
}

std::string textOf(const Fl_Text_Display* display) {
    char* text = display->buffer()->text();
    std::string copy(text);
    std::free(text);
    return copy;
}

testsupport::ResFileContent resultFile(int32_t version, int32_t surfaceType, int32_t algorithm,
                                       std::vector<uint8_t> payload) {
    auto content = testsupport::doubleGridFile(8, 6, std::vector<double>(48, 1.5));
    content.headerVersion = version;
    content.surfaceType = surfaceType;
    content.algorithm = algorithm;
    content.payload = std::move(payload);
    content.partName = testsupport::TextField::of("DOOR-PANEL-LH-0042");
    content.timestamp = testsupport::TextField::of("20200704153012");
    content.dataType = testsupport::TextField::of("HEIGHT");
    return content;
}

std::vector<uint8_t> counting(int n) {
    std::vector<float> values;
    for (int i = 1; i <= n; ++i) {
        values.push_back(0.5F * static_cast<float>(i));
    }
    return testsupport::floatBytes(values);
}

// Opens the file as `main` does, keeping the open's progress lines off the test output.
void open(const fs::path& path) {
    commandLineFile = path.string();
    testing::internal::CaptureStdout();
    ChooseFile(mainUi.openButton, reinterpret_cast<void*>(2L));
    shelltest::settle();
    testing::internal::GetCapturedStdout();
}

// Returns what the button's action wrote.
std::string pressInfoButton() {
    testing::internal::CaptureStdout();
    mainUi.infoButton->do_callback();
    shelltest::settle();
    return testing::internal::GetCapturedStdout();
}

Rect boxOf(const zelvar::CellBox& box) {
    return {box.x, box.y, box.w, box.h};
}

// The text stands whole in the part of its cell inside the panel (the display keeps a few pixels
// free at its sides), or the cell's tooltip shows it whole.
void expectWhole(const Fl_Text_Display* display) {
    const std::string text = textOf(display);
    const int room = std::min(display->w(), panel().window->w() - display->x()) - 8;
    fl_font(display->textfont(), display->textsize());
    const bool fits = fl_width(text.c_str()) <= room;
    const bool inTooltip = display->tooltip() != nullptr && text == display->tooltip();
    EXPECT_TRUE(fits || inTooltip) << text << " at " << display->textsize();
}

void expectCell(const Fl_Text_Display* display, const zelvar::DetailsCell& cell) {
    EXPECT_TRUE(display->visible());
    EXPECT_EQ(textOf(display), cell.text);
    EXPECT_EQ(geometry(display), boxOf(cell.box));
    EXPECT_LE(display->textsize(), cell.textSize);
    expectWhole(display);
    // A text wider than its cell is cut, never covered by the display's scroll bars.
    for (int i = 0; i < display->children(); ++i) {
        EXPECT_FALSE(display->child(i)->visible()) << "scroll bar over " << cell.text;
    }
}

// The panel's cells hold exactly what the rows of the panel's record say: the common values,
// the rows of its view, and nothing visible besides them.
void expectPanelShows(const resFile& record) {
    const auto& p = panel();
    const auto common = zelvar::commonValues(record, zelvar::surfaceTypeText(record.surfaceType));
    const std::vector<std::string> commonTexts{common.part, common.surfaceType, common.dataType,
                                               common.date, common.time};
    for (std::size_t i = 0; i < commonTexts.size(); ++i) {
        EXPECT_TRUE(p.commonValues[i]->visible());
        EXPECT_EQ(textOf(p.commonValues[i]), commonTexts[i]);
        EXPECT_LE(p.commonValues[i]->textsize(), 16);
        EXPECT_LE(p.commonLabels[i]->textsize(), 16);
        expectWhole(p.commonValues[i]);
        expectWhole(p.commonLabels[i]);
    }
    const auto algorithm = zelvar::resultViewOf(record);
    const zelvar::ResultView view =
        algorithm ? zelvar::resultView(*algorithm, record.results) : zelvar::ResultView{};
    std::vector<bool> labelShown(DetailsPanel::algorithmRowCount, false);
    std::vector<bool> valueShown(DetailsPanel::algorithmRowCount, false);
    for (const zelvar::DetailsRow& row : view.rows) {
        SCOPED_TRACE(row.row);
        const auto k = static_cast<std::size_t>(row.row - 1);
        labelShown[k] = true;
        expectCell(p.rowLabels[k], row.label);
        if (row.value) {
            valueShown[k] = true;
            expectCell(p.rowValues[k], *row.value);
        }
    }
    // Hidden cells are back in the standard text size, whatever an earlier view gave them.
    for (std::size_t k = 0; k < labelShown.size(); ++k) {
        EXPECT_EQ(p.rowLabels[k]->visible() != 0, labelShown[k]) << "label of row " << k + 1;
        EXPECT_EQ(p.rowValues[k]->visible() != 0, valueShown[k]) << "value of row " << k + 1;
        if (!valueShown[k]) {
            EXPECT_EQ(p.rowValues[k]->textsize(), 16) << "value of row " << k + 1;
        }
    }
    std::vector<bool> separatorShown{true, true, false, false, false};
    for (const zelvar::DetailsSeparator& separator : view.separators) {
        separatorShown[static_cast<std::size_t>(separator.index)] = true;
        EXPECT_EQ(geometry(p.separators[static_cast<std::size_t>(separator.index)]),
                  boxOf(separator.box));
    }
    for (std::size_t i = 0; i < separatorShown.size(); ++i) {
        EXPECT_EQ(p.separators[i]->visible() != 0, separatorShown[i]) << "separator " << i;
    }
}

class DetailsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override { shelltest::showAndSettle(mainUi.mainWindow); }
    // The next test starts with the panel hidden, as the shell starts.
    void TearDown() override {
        if (!mainUi.detailsHidden) {
            pressInfoButton();
        }
    }
    fs::path write(const testsupport::ResFileContent& content) {
        return testsupport::writeResFile(folder.file("r" + std::to_string(files++) + ".res"),
                                         content);
    }

    testsupport::TempFolder folder;
    int files = 0;
};

TEST_F(DetailsPanelTest, TheInfoButtonShowsTheOpenResultBesideTheView) {
    const DetailsPanel& p = panel();
    ASSERT_NE(p.window, nullptr);
    EXPECT_EQ(p.window->parent(), mainUi.mainWindow);
    EXPECT_FALSE(p.window->visible()) << "hidden until the info button is pressed";

    open(write(resultFile(4, 2, 7, counting(14))));
    EXPECT_TRUE(mainUi.infoButton->visible());
    EXPECT_FALSE(p.window->visible());
    expectPanelShows(p.result);

    const std::string printed = pressInfoButton();
    GLWindow& view = *mainUi.glWindow;
    EXPECT_NE(printed.find("OPGL WIDTH: 910\nOPGL Height: 775\nOPGL X: 150\nOPGL y: 25\n"
                           "WINDOW WIDTH: 1280\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Details Width: 220\nDetails Height: 775\nDetails X: 1060\n"
                           "Details Y: 25\n"),
              std::string::npos)
        << printed;
    EXPECT_TRUE(p.window->visible());
    EXPECT_EQ(p.shownWidth(), 220);
    EXPECT_EQ(geometry(p.window), (Rect{1060, 25, 220, 775}));
    EXPECT_EQ(geometry(&view), (Rect{150, 25, 910, 775}));
    EXPECT_EQ(textOf(p.titleDisplay), "KORV RESULT");
    EXPECT_EQ(p.titleDisplay->textsize(), 20);
    EXPECT_EQ(textOf(p.commonLabels[0]), "Part:");
    EXPECT_EQ(textOf(p.commonValues[0]), "DOOR-PANEL-LH-0042");
    EXPECT_EQ(textOf(p.commonValues[3]), "04/07/2020");
    EXPECT_EQ(textOf(p.commonValues[4]), "15:30:12");
    EXPECT_EQ(textOf(p.rowLabels[0]), "Algo:");
    EXPECT_EQ(textOf(p.rowValues[0]), "EC_RM_O_ROUGH");

    // The title's white text is on the screen, right of the narrowed view.
    const std::vector<unsigned char> title =
        shelltest::readPixels(mainUi.mainWindow, 1065, 30, 195, 30);
    int white = 0;
    for (std::size_t at = 0; at + 2 < title.size(); at += 3) {
        white += title[at] > 200 && title[at + 1] > 200 && title[at + 2] > 200;
    }
    EXPECT_GT(white, 50);

    pressInfoButton();
    EXPECT_FALSE(p.window->visible());
    EXPECT_EQ(p.shownWidth(), 0);
    EXPECT_EQ(geometry(&view), (Rect{150, 25, 1130, 775}));
    EXPECT_TRUE(mainUi.detailsHidden);
}

struct ViewStep {
    const char* what;
    testsupport::ResFileContent content;
};

// Each result shows its own rows only, in sizes of its own, whatever the result before it
// showed.
TEST_F(DetailsPanelTest, NoRowOfAnEarlierViewStaysVisible) {
    const std::vector<ViewStep> steps{
        {"EC_RM_GM_STD", resultFile(4, 2, 6, counting(16))},
        {"EC_RM_O_ROUGH after it", resultFile(4, 2, 7, counting(14))},
        {"CC_RENAULT", resultFile(4, 1, 2, {'B'})},
        {"EC_RM_GM_STD again", resultFile(4, 2, 6, counting(16))},
        {"CC_KORV_STD after it", resultFile(4, 1, 1, counting(7))},
        {"algorithm 9: common rows only", resultFile(4, 1, 9, {})},
        {"version 3, surface type 2", resultFile(3, 2, 0, {})},
        {"version 3, surface type 4", resultFile(3, 4, 0, {})},
    };
    pressInfoButton();
    for (const ViewStep& step : steps) {
        SCOPED_TRACE(step.what);
        open(write(step.content));
        EXPECT_TRUE(panel().window->visible()) << "a shown panel stays shown";
        expectPanelShows(panel().result);
    }
}

TEST_F(DetailsPanelTest, AVersion2ResultHidesThePanelAndTheInfoButton) {
    GLWindow& view = *mainUi.glWindow;
    open(write(resultFile(4, 2, 5, counting(2))));
    pressInfoButton();
    ASSERT_EQ(view.w(), 910);
    const std::string shownAlgorithm = textOf(panel().rowValues[0]);

    open(write(resultFile(2, 1, 1, counting(7))));
    EXPECT_FALSE(panel().window->visible());
    EXPECT_FALSE(mainUi.infoButton->visible());
    EXPECT_TRUE(mainUi.detailsHidden);
    EXPECT_EQ(geometry(&view), (Rect{150, 25, 1130, 775}));
    EXPECT_EQ(panel().result.headerVersion, 2) << "the panel keeps the record";
    EXPECT_EQ(textOf(panel().rowValues[0]), shownAlgorithm) << "but shows nothing new";

    // The next result with values offers the button again; its first press shows the panel.
    open(write(resultFile(3, 1, 0, {})));
    EXPECT_TRUE(mainUi.infoButton->visible());
    EXPECT_FALSE(panel().window->visible());
    pressInfoButton();
    EXPECT_TRUE(panel().window->visible());
    EXPECT_EQ(view.w(), 910);
    EXPECT_EQ(textOf(panel().rowValues[0]), "CC_KORV_STD");
}

} // namespace
