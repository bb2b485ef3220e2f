// The batch browser in the running shell, on a project file and result files written here: its
// levels, pages, rows and result cells, and a listed result opened in the main window's view
// as the same file opened from the command line, or refused as the open action refuses it.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/filter_dialogs/filter_window.h"
#include "app/pages/database_panel.h"
#include "app/shell/main_menu.h"
#include "app/shell_state/main_ui.h"
#include "data/store/measurement_database.h"
#include "tests/gui/database_pages_fixture.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/view_picture.h"
#include "tests/unit/store_fixture.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pagetest::panel;
using pagetest::press;
using pagetest::textOf;
using storetest::Measurement;
using Texts = std::vector<std::string>;

const std::string mu = "\xC2\xB5m";
const std::string emptyCell(12, '-');

// Band limits 0.8 to 2.5 and 2.5 to 8, then Sa, Rax, Ray, Rsm of both bands.
Texts band(const std::string& b1Sa, const std::string& b2Rsm) {
    return {"0.8", "2.5", "2.5", "8", b1Sa, "2", "3", "0.25", "5", "6", "7", b2Rsm};
}

// Seven batches, newest first: B'1 with two measurements of "EC_RM_O_ROUGH", a batch whose
// text leads out of the measurement folder, and five of another algorithm.
std::vector<Measurement> plant() {
    std::vector<Measurement> rows = {
        {"B'1", "1", "2024/03/09", "09:00:00", "EC_RM_O_ROUGH", band("1", "0.5")},
        {"B'1", "2", "2024/03/09", "09:10:00", "EC_RM_O_ROUGH", band("3", "1.5")},
        {"../outside", "1", "2024/03/08", "08:00:00", "EC_RM_O_ROUGH", band("1", "1")},
    };
    for (int k = 1; k <= 5; ++k) {
        rows.push_back({"Old " + std::to_string(k),
                        "1",
                        "2024/02/0" + std::to_string(k),
                        "07:00:00",
                        "EC_RM_GM_STD",
                        {}});
    }
    std::reverse(rows.begin() + 3, rows.end());
    return rows;
}

// What a refused file must leave exactly as it was.
struct ShownResult {
    std::string filePath;
    const double* viewGrid;
    const double* modelGrid;
    float zScale;
    float maxZScale;
    std::string scaleText;
    double scaleMaximum;
    double scaleValue;
    bool logoShown;
    bool operator==(const ShownResult&) const = default;
};

ShownResult shownResult() {
    const GLWindow& view = *mainUi.glWindow;
    return {view.filePath,
            view.res.heights.get(),
            view.surfaceModel.res.heights.get(),
            view.zScale,
            view.maxZScale,
            mainUi.scaleInput->value(),
            mainUi.scaleSlider->maximum(),
            mainUi.scaleSlider->value(),
            mainUi.logoBox->visible() != 0};
}

class BatchBrowser : public pagetest::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        browserLevel = LEVEL_BATCHES;
        batchOffset = 0;
        countOffset = 0;
        fs::create_directories(projectsFolder());
        storetest::writeMeasurements(projectPath("Plant"), plant());
    }

    void TearDown() override {
        for (int i = 0; i < 3 && panel().browser.levelUpButton != nullptr; ++i) {
            press(panel().browser.levelUpButton);
        }
        PanelTest::TearDown();
    }

    fs::path measurements() const { return temp.path() / "MEASUREMENT"; }
    fs::path countFolder(const std::string& batch, int count) const {
        fs::path folder = measurements() / batch / ("COUNT" + std::to_string(count));
        fs::create_directories(folder);
        return folder;
    }

    void viewBatches() {
        press(panel().mainMenu.openProjectButton);
        for (Fl_Button* row : panel().savedList.listRowButtons) {
            if (row->visible() && std::string(row->label()) == "Plant") {
                press(row);
                break;
            }
        }
        ASSERT_EQ(pageState, PAGE_PROJECT);
        press(panel().projectPage.viewBatchesButton);
        ASSERT_NE(panel().browser.levelUpButton, nullptr);
    }

    testsupport::ScopedVariable measurementsVariable{"ZELVAR_MEASUREMENTS_DIR",
                                                     measurements().string()};
};

Fl_Text_Display* cell(int first, int row) {
    return panel().browser.batchCellDisplays[static_cast<std::size_t>(first + row - 1)];
}

// The name cells of the rows shown, top to bottom; each shown row has its frame and button.
Texts shownNames() {
    Texts names;
    for (int row = 1; row <= BrowserPane::browserRowCount; ++row) {
        const bool shown = cell(BrowserPane::nameCells, row)->visible() != 0;
        EXPECT_EQ(panel().browser.batchRowButtons[static_cast<std::size_t>(row - 1)]->visible() !=
                      0,
                  shown);
        EXPECT_EQ(panel().browser.batchRowBoxes[static_cast<std::size_t>(row - 1)]->visible() != 0,
                  shown);
        if (shown) {
            names.push_back(textOf(cell(BrowserPane::nameCells, row)));
        }
    }
    return names;
}

std::string title() {
    return textOf(panel().browser.batchCellDisplays[BrowserPane::titleCell]);
}

// The eight value cells of a row, or none when it has no result cells.
Texts resultValues(int row) {
    const auto at = static_cast<std::size_t>(row - 1);
    if (!panel().browser.resultShown[at]) {
        EXPECT_EQ(panel().browser.resultDisplays[0][at], nullptr);
        return {};
    }
    Texts values;
    for (int k = 0; k < BrowserPane::resultValueCount; ++k) {
        values.push_back(textOf(panel().browser.resultDisplays[static_cast<std::size_t>(k)][at]));
    }
    return values;
}

bool countCellShown(int row) {
    return cell(BrowserPane::countCells, row)->visible() != 0;
}

TEST_F(BatchBrowser, ListsBatchesMeasurementsAndFilesLevelByLevel) {
    countFolder("B'1", 2);
    for (const char* name : {"b.res", "a10.res", "a2.res", "notes.txt"}) {
        shelltest::results::writeSlope(countFolder("B'1", 2) / name);
    }
    viewBatches();
    pagetest::expectPage(PAGE_PROJECT, "", true);
    EXPECT_EQ(title(), "Saved Batches");
    EXPECT_EQ(shownNames(), (Texts{"B'1 (0.80mm - 8.00mm)", "../outside (0.80mm - 8.00mm)", "Old 5",
                                   "Old 4", "Old 3"}));
    EXPECT_EQ(textOf(cell(BrowserPane::countCells, 1)), "Counts: 2");
    EXPECT_EQ(textOf(cell(BrowserPane::dateCells, 1)), "Modified:         2024/03/09 | 09:10:00");
    // The batch means: the sum of the values over the batch's count.
    EXPECT_EQ(resultValues(1), (Texts{"2.00" + mu, "2.00" + mu, "3.00" + mu, "0.25mm", "5.00" + mu,
                                      "6.00" + mu, "7.00" + mu, "1.00mm"}));
    EXPECT_EQ(resultValues(3), Texts{});
    // The title, the band headers, every cell and result label show their whole text.
    pagetest::expectWholeTexts();

    // Pages of five: down shows the last two batches, again an empty page, up the five before
    // the end, and up again the first page.
    press(panel().browser.navDownButton);
    EXPECT_EQ(shownNames(), (Texts{"Old 2", "Old 1"}));
    EXPECT_EQ(textOf(cell(BrowserPane::countCells, 2)), "Counts: 1");
    press(panel().browser.navDownButton);
    EXPECT_EQ(shownNames(), Texts{});
    press(panel().browser.navUpButton);
    EXPECT_EQ(shownNames(), (Texts{"Old 5", "Old 4", "Old 3", "Old 2", "Old 1"}));
    press(panel().browser.navUpButton);
    EXPECT_EQ(batchOffset, 0);
    pagetest::expectPage(PAGE_PROJECT, "", true);

    // A real click anywhere on a row, over its cells, reaches the row's button.
    ASSERT_TRUE(pagetest::click(panel().browser.resultDisplays[0][0],
                                [] { return browserLevel == LEVEL_COUNTS; }));
    EXPECT_EQ(title(), "B'1");
    EXPECT_EQ(shownNames(), (Texts{"2", "1"}));
    EXPECT_FALSE(countCellShown(1));
    EXPECT_EQ(resultValues(1), (Texts{"3.00" + mu, "2.00" + mu, "3.00" + mu, "0.25mm", "5.00" + mu,
                                      "6.00" + mu, "7.00" + mu, "1.50mm"}));
    pagetest::expectPage(PAGE_PROJECT, "", true);
    pagetest::expectWholeTexts();

    press(panel().browser.batchRowButtons[0]);
    EXPECT_EQ(browserLevel, LEVEL_FILES);
    EXPECT_EQ(title(), "B'1/COUNT2");
    EXPECT_EQ(shownNames(), (Texts{"a2.res", "a10.res", "b.res"}));
    EXPECT_FALSE(cell(BrowserPane::algorithmCells, 1)->visible());
    EXPECT_FALSE(cell(BrowserPane::dateCells, 1)->visible());
    EXPECT_EQ(resultValues(1), Texts{});
    // The file level does not page.
    press(panel().browser.navDownButton);
    EXPECT_EQ(shownNames(), (Texts{"a2.res", "a10.res", "b.res"}));

    // Up again: the same measurement page, then the same batch page with its counts.
    press(panel().browser.levelUpButton);
    EXPECT_EQ(title(), "B'1");
    EXPECT_EQ(shownNames(), (Texts{"2", "1"}));
    EXPECT_EQ(resultValues(2)[0], "1.00" + mu);
    press(panel().browser.levelUpButton);
    EXPECT_EQ(title(), "Saved Batches");
    EXPECT_TRUE(countCellShown(1));
    EXPECT_EQ(shownNames().size(), 5U);
    pagetest::expectPage(PAGE_PROJECT, "", true);
    press(panel().browser.levelUpButton);
    pagetest::expectPage(PAGE_PROJECT, "Plant");
}

// Chooses the measurement of the batch in row `batchRow` shown in row `countRow`.
void openMeasurement(int batchRow, int countRow) {
    press(panel().browser.batchRowButtons[static_cast<std::size_t>(batchRow - 1)]);
    press(panel().browser.batchRowButtons[static_cast<std::size_t>(countRow - 1)]);
    ASSERT_EQ(browserLevel, LEVEL_FILES);
}

// Clicks a file row as the user does; returns the labels of the messages it showed.
Texts pressFile(int row) {
    shelltest::results::closeModalWindows();
    press(panel().browser.batchRowButtons[static_cast<std::size_t>(row - 1)]);
    return shelltest::results::stopClosingModalWindows();
}

TEST_F(BatchBrowser, AListedResultShowsAsFromTheCommandLineAndARefusedOneChangesNothing) {
    using shelltest::results::openFile;
    GLWindow& view = *mainUi.glWindow;
    const fs::path folder = countFolder("B'1", 1);
    const fs::path listed = shelltest::results::writeSlope(folder / "a.res");
    fs::copy_file(listed, folder / "b.res");
    fs::copy_file(listed, folder / "c.res");
    const fs::path other = viewtest::writeGrid(temp.file("other.res"), 64, 48,
                                               [](int column, int row) { return row - column; });

    // The listed file opened from the command line, then another one.
    ASSERT_TRUE(openFile(listed).messageLabels.empty());
    const viewtest::Picture fromCommandLine = viewtest::drawAndRead(view);
    ASSERT_TRUE(openFile(other).messageLabels.empty());
    ASSERT_GT(viewtest::drawAndRead(view).countDiffering(fromCommandLine), 1000);
    const std::string detailsShown = std::to_string(mainUi.detailsPanel.window->visible());

    viewBatches();
    openMeasurement(1, 2);
    EXPECT_EQ(title(), "B'1/COUNT1");
    ASSERT_EQ(shownNames(), (Texts{"a.res", "b.res", "c.res"}));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(pressFile(1).empty());
    const std::string output = testing::internal::GetCapturedStdout();
    // The view's lines of the load, then the browser's own, in this order.
    std::size_t at = 0;
    for (const std::string& line :
         {std::string("Updating Res File...\n"), std::string("Updating Profile Res File...\n"),
          std::string("Updating Autoscaling...\n"), std::string("Updating Slider...\n"),
          std::string("Redrawing OPGLWindow... \n"), "FILEPATH: " + listed.string() + "\n"}) {
        at = output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order in\n" << output;
    }
    EXPECT_EQ(browserLevel, LEVEL_FILES);
    EXPECT_EQ(view.filePath, listed.string());
    EXPECT_EQ(viewtest::drawAndRead(view).countDiffering(fromCommandLine), 0);
    const ShownResult shown = shownResult();
    EXPECT_EQ(shown.scaleMaximum, view.maxZScale);
    EXPECT_EQ(shown.scaleValue, view.defaultZScale);
    EXPECT_FALSE(shown.logoShown);
    EXPECT_EQ(std::to_string(mainUi.detailsPanel.window->visible()), detailsShown);

    // Files that changed after they were listed: gone, cut short, or grown.
    fs::remove(folder / "b.res");
    auto truncated = shelltest::results::slopeFile();
    truncated.fileLength = testsupport::resHeaderSize + 1000;
    testsupport::writeResFile(folder / "c.res", truncated);
    for (const int row : {2, 3}) {
        SCOPED_TRACE(row);
        const Texts labels = pressFile(row);
        // Told by name: the file gone, or why it is invalid.
        EXPECT_EQ(std::ranges::count_if(labels,
                                        [](const std::string& label) {
                                            return label.starts_with("No such file: ") ||
                                                   label.starts_with("Invalid file: ");
                                        }),
                  1);
        EXPECT_EQ(shownResult(), shown);
        EXPECT_EQ(viewtest::drawAndRead(view).countDiffering(fromCommandLine), 0);
    }
}

// What the main window shows of the open result beside its surface: the details panel's texts,
// the image menu's items (marked ones with a leading "*"), the crop fields and their mode, and
// the filtered heights the view draws with the filter's note.
struct Surroundings {
    Texts details;
    Texts images;
    std::string cropMax;
    std::string cropMin;
    bool manualCrop;
    std::vector<double> filtered;
    Texts notes;
};

void expectSame(const Surroundings& shown, const Surroundings& expected) {
    EXPECT_EQ(shown.details, expected.details);
    EXPECT_EQ(shown.images, expected.images);
    EXPECT_EQ(shown.cropMax, expected.cropMax);
    EXPECT_EQ(shown.cropMin, expected.cropMin);
    EXPECT_EQ(shown.manualCrop, expected.manualCrop);
    EXPECT_EQ(shown.filtered, expected.filtered);
    EXPECT_EQ(shown.notes, expected.notes);
}

Surroundings surroundings() {
    Surroundings shown{{}, {}, cropMaxInput->value(), cropMinInput->value(), cropManual, {}, {}};
    const DetailsPanel& details = mainUi.detailsPanel;
    shown.details.push_back(textOf(details.titleDisplay));
    for (const auto* cells : {&details.commonLabels, &details.commonValues}) {
        for (const Fl_Text_Display* display : *cells) {
            shown.details.push_back(textOf(display));
        }
    }
    for (const auto* cells : {&details.rowLabels, &details.rowValues}) {
        for (const Fl_Text_Display* display : *cells) {
            shown.details.push_back(display->visible() != 0 ? textOf(display) : "(hidden)");
        }
    }
    for (int i = 0; i < mainUi.menuBar->size(); ++i) {
        const Fl_Menu_Item& item = mainUi.menuBar->menu()[i];
        if (item.callback() == bmpMenu_cb) {
            shown.images.push_back((item.value() != 0 ? "*" : "") + std::string(item.label()));
        }
    }
    const GLWindow& view = *mainUi.glWindow;
    const FilteredHeights grid = view.shownGrid();
    if (grid.heights != nullptr && grid.heights != view.res.heights) {
        const double* heights = grid.heights.get();
        shown.filtered.assign(heights,
                              heights + static_cast<std::ptrdiff_t>(grid.width) * grid.height);
    }
    shown.notes = view.shownNotes();
    return shown;
}

// The filter switched on from the menu, a low pass at 0.1 mm, for as long as it lives.
class FilterOn {
  public:
    FilterOn() {
        for (std::size_t i = 0; i < filterControls.passButtons.size(); ++i) {
            filterControls.passButtons[i]->value(i == 1 ? 1 : 0);
        }
        filterControls.l1Input->value("0.1");
        filterControls.l2Input->value("");
        toggle();
    }
    ~FilterOn() { toggle(); }
    FilterOn(const FilterOn&) = delete;
    FilterOn& operator=(const FilterOn&) = delete;

  private:
    static void toggle() {
        testing::internal::CaptureStdout();
        mainUi.menuBar->picked(mainUi.menuBar->find_item("&Options/&Filter"));
        testing::internal::GetCapturedStdout();
    }
};

// A result of its own: its part name, heights from 0 to `top` µm and the images beside it.
fs::path writeResult(const fs::path& path, const std::string& part, double top,
                     const Texts& images) {
    std::vector<double> heights;
    for (int row = 0; row < 48; ++row) {
        for (int column = 0; column < 64; ++column) {
            heights.push_back(top * column / 63.0);
        }
    }
    auto content = testsupport::doubleGridFile(64, 48, heights);
    content.partName = testsupport::TextField::of(part);
    content.timestamp =
        testsupport::TextField::of(part == "door" ? "20240309091000" : "20250102030405");
    for (const std::string& image : images) {
        shelltest::results::writeImage(path.parent_path() / image, 10, 20, 30);
    }
    return testsupport::writeResFile(path, content);
}

TEST_F(BatchBrowser, AListedResultReplacesTheDetailsImagesCropAndFilterOfTheResultBefore) {
    using shelltest::results::openFile;
    const fs::path listed =
        writeResult(countFolder("B'1", 1) / "hood.res", "hood", 30.0, {"hood.bmp"});
    testsupport::TempFolder elsewhere;
    const fs::path before =
        writeResult(elsewhere.file("door.res"), "door", 90.0, {"door 1.bmp", "door 2.bmp"});
    const FilterOn filter;

    // What the open action shows of the listed result.
    ASSERT_TRUE(openFile(listed).messageLabels.empty());
    const Surroundings expected = surroundings();
    ASSERT_EQ(expected.images, Texts{"hood.bmp"});
    ASSERT_EQ(expected.filtered.size(), std::size_t{64 * 48});
    ASSERT_EQ(expected.notes.front(), "Low pass 0.10 mm");

    // Another result, with an image picked and its crop set by hand.
    ASSERT_TRUE(openFile(before).messageLabels.empty());
    testing::internal::CaptureStdout();
    mainUi.menuBar->picked(mainUi.menuBar->find_item("&BMPs/door 2.bmp"));
    press(mainUi.cropButton);
    cropMaxInput->value("50");
    cropMaxInput->do_callback();
    testing::internal::GetCapturedStdout();
    const Surroundings other = surroundings();
    ASSERT_EQ(other.images, (Texts{"door 1.bmp", "*door 2.bmp"}));
    ASSERT_TRUE(other.manualCrop);
    ASSERT_NE(other.details, expected.details);
    ASSERT_NE(other.cropMin + other.cropMax, expected.cropMin + expected.cropMax);
    ASSERT_EQ(other.filtered.size(), expected.filtered.size());
    ASSERT_NE(other.filtered, expected.filtered);

    viewBatches();
    openMeasurement(1, 2);
    ASSERT_EQ(shownNames(), Texts{"hood.res"});
    testing::internal::CaptureStdout();
    EXPECT_TRUE(pressFile(1).empty());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mainUi.glWindow->filePath, listed.string());
    expectSame(surroundings(), expected);
}

TEST_F(BatchBrowser, ABatchTextLeadingOutOfTheMeasurementFolderOpensNothing) {
    // A result where the batch text would lead.
    const fs::path outside = temp.path() / "outside" / "COUNT1";
    fs::create_directories(outside);
    shelltest::results::writeSlope(outside / "scan.res");
    const std::string openBefore = mainUi.glWindow->filePath;

    viewBatches();
    openMeasurement(2, 1);
    EXPECT_EQ(title(), "../outside/COUNT1");
    EXPECT_TRUE(panel().resFileNames.empty());
    EXPECT_EQ(shownNames(), Texts{});
    EXPECT_TRUE(pressFile(1).empty());
    EXPECT_EQ(mainUi.glWindow->filePath, openBefore);
}

TEST_F(BatchBrowser, AFailedQueryShowsNoRowsOfTheBatchShownBefore) {
    viewBatches();
    press(panel().browser.batchRowButtons[0]);
    ASSERT_EQ(shownNames(), (Texts{"2", "1"}));
    press(panel().browser.levelUpButton);
    storetest::runSql(projectPath("Plant"), "DROP TABLE EC_RM_O_ROUGH_Results;");
    press(panel().browser.batchRowButtons[0]);
    EXPECT_EQ(browserLevel, LEVEL_COUNTS);
    EXPECT_EQ(title(), "B'1");
    EXPECT_EQ(shownNames(), Texts{});
    EXPECT_TRUE(measurementDb.measCounts.empty());
}

TEST_F(BatchBrowser, ALockedProjectFileIsSaidInsteadOfAnEmptyList) {
    const std::string busy = "Error, the project's database is busy: another program is using it.";
    auto held = std::make_unique<storetest::HeldLock>(projectPath("Plant"));
    viewBatches();
    pagetest::expectPage(PAGE_PROJECT, "", true);
    EXPECT_TRUE(panel().browser.errorLine->visible());
    EXPECT_EQ(textOf(panel().browser.errorLine), busy);
    EXPECT_EQ(shownNames(), Texts{});

    // Released, the list reads whole; a batch whose measurements are locked says so.
    held.reset();
    press(panel().browser.levelUpButton);
    press(panel().projectPage.viewBatchesButton);
    EXPECT_FALSE(panel().browser.errorLine->visible());
    EXPECT_EQ(shownNames().size(), 5U);
    held = std::make_unique<storetest::HeldLock>(projectPath("Plant"));
    press(panel().browser.batchRowButtons[0]);
    EXPECT_EQ(textOf(panel().browser.errorLine), busy);
    EXPECT_TRUE(panel().browser.errorLine->visible());
    EXPECT_EQ(shownNames(), Texts{});
    held.reset();
    press(panel().browser.levelUpButton);
    EXPECT_FALSE(panel().browser.errorLine->visible());
    EXPECT_EQ(shownNames().size(), 5U);
}

} // namespace
