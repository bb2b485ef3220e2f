// The readout under the cursor, the Statistics window and the heights export in the running
// shell, in a shell of their own: the readout over known points of a ramp after the reset, off
// the surface and over a hole; the window's values for the open grid, for the filtered grid while
// the filter is on, and for a result opened later; the export of the grid the view shows, on a
// worker with its progress and Cancel, and what it refuses or fails at.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/filter_dialogs/filter_window.h"
#include "app/shell/cursor_readout.h"
#include "app/shell/heights_export.h"
#include "app/shell/statistics_window.h"
#include "app/shell/view_controls.h"
#include "app/shell_rules/shown_name.h"
#include "app/shell_state/main_ui.h"
#include "data/statistics/statistics_text.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/full_disk.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/platform.H>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using shelltest::settle;

constexpr int32_t rampWidth = 120;
constexpr int32_t rampHeight = 90;
constexpr double pixelX = 0.01; // mm per column
constexpr double pixelY = 0.02; // mm per row
// The hole: columns and rows [holeFirst, holeFirst + holeSize) have no height.
constexpr int32_t holeFirst = 80;
constexpr int32_t holeSize = 12;

double rampHeightAt(int32_t c, int32_t r) {
    return 0.5 * c + 0.25 * r;
}

bool inHole(int32_t c, int32_t r) {
    return c >= holeFirst && c < holeFirst + holeSize && r >= holeFirst - 20 &&
           r < holeFirst - 20 + holeSize;
}

fs::path writeRamp(const fs::path& path) {
    std::vector<double> heights;
    for (int32_t r = 0; r < rampHeight; ++r) {
        for (int32_t c = 0; c < rampWidth; ++c) {
            heights.push_back(inHole(c, r) ? std::numeric_limits<double>::quiet_NaN()
                                           : rampHeightAt(c, r));
        }
    }
    auto content = testsupport::doubleGridFile(rampWidth, rampHeight, heights);
    content.pixelSizeX = pixelX;
    content.pixelSizeY = pixelY;
    return testsupport::writeResFile(path, content);
}

// Picks an item of the menu bar as a click on it does.
void pick(const char* path) {
    const Fl_Menu_Item* item = mainUi.menuBar->find_item(path);
    ASSERT_NE(item, nullptr) << path;
    mainUi.menuBar->picked(item);
    settle();
}

void open(const fs::path& path) {
    shelltest::showAndSettle(mainUi.mainWindow);
    EXPECT_TRUE(shelltest::results::openFile(path).messageLabels.empty());
}

// The toolkit's handling of the pointer moving to (x, y) of the view, as the X server reports it
// to the main window.
void pointerAt(int x, int y) {
    Fl_Window& main = *mainUi.mainWindow;
    const GLWindow& view = *mainUi.glWindow;
    Fl::e_x = view.x() + x;
    Fl::e_y = view.y() + y;
    Fl::e_x_root = main.x_root() + Fl::e_x;
    Fl::e_y_root = main.y_root() + Fl::e_y;
    Fl::e_state = 0;
    Fl::handle(FL_MOVE, &main);
    settle();
}

// A press, drag or release of the left button at (x, y) of the view, as the X server reports it
// to the main window.
void mouseButton(int event, float x, float y, int state) {
    Fl_Window& main = *mainUi.mainWindow;
    const GLWindow& view = *mainUi.glWindow;
    Fl::e_x = view.x() + static_cast<int>(std::lround(x));
    Fl::e_y = view.y() + static_cast<int>(std::lround(y));
    Fl::e_x_root = main.x_root() + Fl::e_x;
    Fl::e_y_root = main.y_root() + Fl::e_y;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = state;
    Fl::handle(event, &main);
}

std::string readout() {
    const char* label = cursorReadoutBox->label();
    return label == nullptr ? "" : label;
}

// Where the last frame drew grid point (c, r): the window position of its vertex.
glm::vec2 drawnAt(int32_t c, int32_t r) {
    const GLWindow& view = *mainUi.glWindow;
    const float z = static_cast<float>(rampHeightAt(c, r)) * view.camera.scaleMatrix[2][2];
    const glm::vec4 clip =
        view.camera.axisMVP *
        glm::vec4(static_cast<float>(c) / 1000.0f, static_cast<float>(r) / 1000.0f, z, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) / 2.0f * static_cast<float>(view.w()),
            (1.0f - ndc.y) / 2.0f * static_cast<float>(view.h())};
}

struct Readout {
    double x, y, z;
};

std::optional<Readout> parsed(const std::string& text) {
    Readout value{};
    if (std::sscanf(text.c_str(), "X: %lf mm\nY: %lf mm\nZ: %lf", &value.x, &value.y, &value.z) !=
        3) {
        return std::nullopt;
    }
    return value;
}

// The digits after the point on each line of the readout.
std::vector<int> decimalsPerLine(const std::string& text) {
    std::vector<int> decimals;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const std::size_t point = line.find('.');
        const std::size_t digitsEnd = line.find(' ', point == std::string::npos ? 0 : point);
        decimals.push_back(point == std::string::npos || point > line.find(' ', 3)
                               ? 0
                               : static_cast<int>(digitsEnd - point - 1));
        start = end + 1;
    }
    return decimals;
}

TEST(CursorReadout, ShowsTheRampPointUnderThePointerAfterTheReset) {
    const testsupport::TempFolder folder;
    open(writeRamp(folder.file("ramp.res")));
    resetView_cb(nullptr, nullptr);
    settle();

    struct Target {
        int32_t c, r;
    };
    for (const Target target : {Target{10, 10}, Target{60, 45}, Target{110, 80}, Target{3, 70}}) {
        const glm::vec2 at = drawnAt(target.c, target.r);
        pointerAt(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        const std::optional<Readout> shown = parsed(readout());
        ASSERT_TRUE(shown) << "\"" << readout() << "\" for " << target.c << ", " << target.r;
        // Steps of 0.01 and 0.02 mm and a key over some 60 µm: two decimals on every line,
        // wherever the pointer is.
        EXPECT_EQ(decimalsPerLine(readout()), (std::vector<int>{2, 2, 2})) << readout();
        // At zoom 1 a grid step is about a pixel wide: the point is the target or a neighbour,
        // and the height is that point's own.
        const double column = shown->x / pixelX;
        const double row = shown->y / pixelY;
        EXPECT_NEAR(column, target.c, 1.01);
        EXPECT_NEAR(row, target.r, 1.01);
        EXPECT_NEAR(column, std::round(column), 1e-6);
        EXPECT_NEAR(row, std::round(row), 1e-6);
        const double expected = rampHeightAt(static_cast<int32_t>(std::lround(column)),
                                             static_cast<int32_t>(std::lround(row)));
        EXPECT_NEAR(shown->z, expected, 1e-4 * expected);
    }
    // The origin is the first column and row: the lower left corner in the reset view.
    const glm::vec2 origin = drawnAt(0, 0);
    const glm::vec2 far = drawnAt(rampWidth - 1, rampHeight - 1);
    EXPECT_LT(origin.x, far.x);
    EXPECT_GT(origin.y, far.y);

    // A turn moves the surface under the pointer; while the button is still down the readout
    // gives the point drawn under it in the turned view.
    const glm::vec2 from = drawnAt(30, 30);
    const glm::ivec2 to{static_cast<int>(std::lround(from.x)) + 40,
                        static_cast<int>(std::lround(from.y)) - 10};
    pointerAt(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)));
    mouseButton(FL_PUSH, from.x, from.y, FL_BUTTON1);
    mouseButton(FL_DRAG, to.x, to.y, FL_BUTTON1);
    settle();
    const std::optional<Readout> turned = parsed(readout());
    ASSERT_TRUE(turned) << readout();
    const glm::vec2 now = drawnAt(static_cast<int32_t>(std::lround(turned->x / pixelX)),
                                  static_cast<int32_t>(std::lround(turned->y / pixelY)));
    EXPECT_NEAR(now.x, static_cast<float>(to.x), 3.0f);
    EXPECT_NEAR(now.y, static_cast<float>(to.y), 3.0f);
    mouseButton(FL_RELEASE, to.x, to.y, 0);
    resetView_cb(nullptr, nullptr);
    settle();

    // Over the hole, off the surface, and once the pointer has left the view: nothing.
    const glm::vec2 hole = drawnAt(holeFirst + holeSize / 2, holeFirst - 20 + holeSize / 2);
    pointerAt(static_cast<int>(hole.x), static_cast<int>(hole.y));
    EXPECT_EQ(readout(), "");
    pointerAt(60, 60);
    EXPECT_EQ(readout(), "");
    const glm::vec2 centre = drawnAt(60, 45);
    pointerAt(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_NE(readout(), "");
    // Onto the tool column, left of the view.
    pointerAt(-50, static_cast<int>(centre.y));
    EXPECT_EQ(readout(), "");
}

// The values the window shows, row by row: after the line that names the grid, a label and a
// value a row.
std::vector<std::string> shownValues() {
    const auto rows = static_cast<int>(zelvar::statisticRows({}).size());
    std::vector<std::string> values;
    for (int i = 2; i <= rows * 2; i += 2) {
        values.emplace_back(mainUi.statisticsWindow->child(i)->label());
    }
    return values;
}

std::vector<std::string> expectedValues(const double* heights, std::size_t count) {
    std::vector<std::string> values;
    for (const zelvar::StatisticRow& row :
         zelvar::statisticRows(zelvar::arealStatistics(std::span(heights, count)))) {
        values.push_back(zelvar::valueWithUnit(row));
    }
    return values;
}

std::string source() {
    return mainUi.statisticsWindow->child(0)->label();
}

TEST(StatisticsWindow, ShowsTheShownGridAndFollowsTheFilterAndNewResults) {
    const testsupport::TempFolder folder;
    open(writeRamp(folder.file("ramp.res")));
    const GLWindow& view = *mainUi.glWindow;
    pick("&Options/&Statistics");
    ASSERT_EQ(shelltest::shownWindow("Statistics"), mainUi.statisticsWindow);
    const std::size_t samples = std::size_t{rampWidth} * rampHeight;
    const std::vector<std::string> unfiltered = expectedValues(view.res.heights.get(), samples);
    ASSERT_EQ(unfiltered.size(), 9u);
    EXPECT_EQ(shownValues(), unfiltered);
    EXPECT_EQ(source(), "Open surface");
    EXPECT_EQ(unfiltered[0], std::to_string(samples - holeSize * holeSize));

    // The filter on: the filtered grid's statistics.
    filterControls.passButtons[0]->value(1);
    filterControls.l1Input->value("0.2");
    pick("&Options/&Filter");
    ASSERT_TRUE(view.filterOn);
    ASSERT_NE(view.filteredHeights.heights, nullptr);
    const std::vector<std::string> filtered =
        expectedValues(view.filteredHeights.heights.get(), samples);
    EXPECT_EQ(shownValues(), filtered);
    EXPECT_NE(filtered, unfiltered);
    EXPECT_EQ(source(), "Filtered surface");

    // And off again: the open grid's.
    pick("&Options/&Filter");
    ASSERT_FALSE(view.filterOn);
    EXPECT_EQ(shownValues(), unfiltered);
    EXPECT_EQ(source(), "Open surface");

    // A result opened later gets its own.
    const std::vector<double> heights = {1.0, 3.0, 1.0, 3.0, 1.0, 3.0};
    open(testsupport::writeResFile(folder.file("small.res"),
                                   testsupport::doubleGridFile(3, 2, heights)));
    EXPECT_EQ(shownValues(), expectedValues(heights.data(), heights.size()));
    mainUi.statisticsWindow->hide();
    settle();
}

// Where the X server shows the window's inside, on the screen.
shelltest::Rect onScreen(Fl_Window* window) {
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(fl_display, fl_xid(window), RootWindow(fl_display, fl_screen), 0, 0, &x,
                          &y, &child);
    return {x, y, window->w(), window->h()};
}

// Opened over a main window away from the screen's corner: inside it, below its menu bar.
TEST(StatisticsWindow, OpensInsideTheMainWindowBelowItsMenuBar) {
    Fl_Window& main = *mainUi.mainWindow;
    shelltest::showAndSettle(&main);
    const shelltest::Rect before = shelltest::geometry(&main);
    main.resize(150, 100, 1000, 800);
    settle();
    pick("&Options/&Statistics");
    ASSERT_EQ(shelltest::shownWindow("Statistics"), mainUi.statisticsWindow);
    const shelltest::Rect outer = onScreen(&main);
    ASSERT_EQ(outer, shelltest::geometry(&main));
    const shelltest::Rect inner = onScreen(mainUi.statisticsWindow);
    EXPECT_GE(inner.x, outer.x);
    EXPECT_LE(inner.x + inner.w, outer.x + outer.w);
    EXPECT_GE(inner.y, outer.y + mainUi.menuBar->y() + mainUi.menuBar->h());
    EXPECT_LE(inner.y + inner.h, outer.y + outer.h);
    mainUi.statisticsWindow->hide();
    main.resize(before.x, before.y, before.w, before.h);
    settle();
}

// Takes what a paste of the clipboard delivers.
class PasteCatcher : public Fl_Widget {
  public:
    PasteCatcher() : Fl_Widget(0, 0, 1, 1) {}
    std::string pasted;
    void draw() override {}
    int handle(int event) override {
        if (event != FL_PASTE) {
            return 0;
        }
        pasted.assign(Fl::event_text(), static_cast<std::size_t>(Fl::event_length()));
        return 1;
    }
};

// A surface of 1 and 3 µm: every value in fixed notation with the key's two decimals, the
// skewness of about 1e-17 as 0, the same in the window, on the clipboard and in the report's
// lines; "Close" hides the window.
TEST(StatisticsWindow, ShowsFixedValuesCopiesThemAsCsvAndCloses) {
    const testsupport::TempFolder folder;
    const std::vector<double> heights = {1.0, 3.0, 1.0, 3.0, 1.0, 3.0};
    open(testsupport::writeResFile(folder.file("steps.res"),
                                   testsupport::doubleGridFile(3, 2, heights)));
    pick("&Options/&Statistics");
    ASSERT_EQ(shelltest::shownWindow("Statistics"), mainUi.statisticsWindow);
    const std::string um = " \xC2\xB5m";
    const std::vector<std::string> expected = {"6",         "2.00" + um, "1.00" + um,
                                               "1.00" + um, "1.00" + um, "1.00" + um,
                                               "2.00" + um, "0",         "1.00"};
    EXPECT_EQ(shownValues(), expected);

    Fl_Widget* copy = shelltest::childLabelled(mainUi.statisticsWindow, "Copy");
    ASSERT_NE(copy, nullptr);
    copy->do_callback();
    PasteCatcher catcher;
    Fl::paste(catcher, 1);
    EXPECT_EQ(catcher.pasted, "statistic,value,unit\nPoints,6,\nMean,2.00,\xC2\xB5m\n"
                              "Sa,1.00,\xC2\xB5m\nSq,1.00,\xC2\xB5m\nSp,1.00,\xC2\xB5m\n"
                              "Sv,1.00,\xC2\xB5m\nSz,2.00,\xC2\xB5m\nSsk,0,\nSku,1.00,\n");

    // Each button within the window, below the last row.
    for (const char* label : {"Copy", "Close"}) {
        const Fl_Widget* button = shelltest::childLabelled(mainUi.statisticsWindow, label);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_GE(button->x(), 0) << label;
        EXPECT_LE(button->x() + button->w(), mainUi.statisticsWindow->w()) << label;
        EXPECT_GT(button->y(), mainUi.statisticsWindow->child(18)->y()) << label;
        EXPECT_LE(button->y() + button->h(), mainUi.statisticsWindow->h()) << label;
    }
    shelltest::childLabelled(mainUi.statisticsWindow, "Close")->do_callback();
    settle();
    EXPECT_FALSE(mainUi.statisticsWindow->shown());
}

// The heights of a NumPy file the export wrote: the float64 values after its header.
std::vector<double> npyHeights(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 10) {
        return {};
    }
    const std::size_t start = 10 + static_cast<unsigned char>(bytes[8]) +
                              256 * static_cast<std::size_t>(static_cast<unsigned char>(bytes[9]));
    std::vector<double> heights((bytes.size() - std::min(start, bytes.size())) / sizeof(double));
    std::memcpy(heights.data(), bytes.data() + start, heights.size() * sizeof(double));
    return heights;
}

// The grid with NaN wherever the view draws no height.
std::vector<double> drawable(const double* heights, std::size_t count) {
    std::vector<double> kept(heights, heights + count);
    for (double& height : kept) {
        if (!zelvar::isDrawableHeight(height)) {
            height = std::numeric_limits<double>::quiet_NaN();
        }
    }
    return kept;
}

void expectSameHeights(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i])) {
            EXPECT_TRUE(std::isnan(got[i])) << i;
        } else {
            EXPECT_EQ(got[i], want[i]) << i;
        }
    }
}

TEST(HeightsExport, WritesTheGridTheViewShowsOpenOrFiltered) {
    const testsupport::TempFolder folder;
    open(writeRamp(folder.file("ramp.res")));
    const GLWindow& view = *mainUi.glWindow;
    const std::size_t samples = std::size_t{rampWidth} * rampHeight;
    exportHeightsTo(folder.file("open.npy").string());
    const std::vector<double> open = npyHeights(folder.file("open.npy"));
    expectSameHeights(open, drawable(view.res.heights.get(), samples));

    filterControls.passButtons[0]->value(1);
    filterControls.l1Input->value("0.2");
    pick("&Options/&Filter");
    ASSERT_TRUE(view.filterOn);
    exportHeightsTo(folder.file("filtered.npy").string());
    const std::vector<double> filtered = npyHeights(folder.file("filtered.npy"));
    expectSameHeights(filtered, drawable(view.filteredHeights.heights.get(), samples));
    EXPECT_NE(filtered[0], open[0]);
    // The hole stays a hole in the filtered surface.
    EXPECT_TRUE(std::isnan(filtered[std::size_t{holeFirst - 20} * rampWidth + holeFirst]));

    pick("&Options/&Filter");
    ASSERT_FALSE(view.filterOn);
    exportHeightsTo(folder.file("again.npy").string());
    expectSameHeights(npyHeights(folder.file("again.npy")), open);
}

// The worker's first write waits until the test lets it go, so the export is under way for
// certain while the test looks at the windows and presses "Cancel".
std::atomic<bool> workerWriting{false};
std::atomic<bool> writeLetGo{false};

ssize_t writeOnceLetGo(int descriptor, const void* bytes, std::size_t count) {
    if (!writeLetGo.load()) {
        workerWriting.store(true);
        Fl::awake();
        writeLetGo.wait(false);
    }
    return ::write(descriptor, bytes, count);
}

// What the event loop saw while an export ran: it runs this each time round.
struct ExportWatcher {
    bool cancelWhileWriting = false;
    std::string progressText;          // the progress window's text while the worker wrote
    std::vector<std::string> messages; // the labels of the message boxes it closed
};

void watchExport(void* data) {
    auto& watcher = *static_cast<ExportWatcher*>(data);
    Fl_Window* progress = shelltest::shownWindow("Export Heights");
    Fl_Window* modal = Fl::modal();
    if (modal != nullptr && modal != progress) {
        // The question whether to replace the file is answered "Replace".
        if (Fl_Widget* replace = shelltest::childLabelled(modal, "Replace")) {
            replace->do_callback();
            return;
        }
        for (int i = 0; i < modal->children(); ++i) {
            if (const char* label = modal->child(i)->label()) {
                watcher.messages.emplace_back(label);
            }
        }
        modal->do_callback();
    }
    if (watcher.cancelWhileWriting && workerWriting.load() && !writeLetGo.load()) {
        EXPECT_NE(progress, nullptr);
        if (progress != nullptr) {
            watcher.progressText = progress->child(0)->label();
            shelltest::childLabelled(progress, "Cancel")->do_callback();
        }
        writeLetGo.store(true);
        writeLetGo.notify_all();
    }
}

// Exports from the menu's action with the given write calls, while the loop watches; returns
// what it saw and what the export logged.
ExportWatcher exportWatched(const std::string& destination, const zelvar::WriteCalls& calls,
                            bool cancelWhileWriting, std::string& printed) {
    ExportWatcher watcher;
    watcher.cancelWhileWriting = cancelWhileWriting;
    workerWriting.store(false);
    writeLetGo.store(!cancelWhileWriting);
    Fl::add_check(watchExport, &watcher);
    testing::internal::CaptureStdout();
    exportHeightsTo(destination, calls);
    printed = testing::internal::GetCapturedStdout();
    Fl::remove_check(watchExport, &watcher);
    return watcher;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::ranges::find(texts, text) != texts.end();
}

// While the worker writes, the progress window shows what it writes and the loop goes on (the
// watcher runs in it); "Cancel" stops the export and leaves the file as it was, without a
// message. A full disk and a link planted at the name are told, and the file stays too.
TEST(HeightsExport, RunsOnAWorkerThatCancelStopsAndTellsWhatFails) {
    const testsupport::TempFolder folder;
    open(writeRamp(folder.file("ramp.res")));
    const std::string destination = folder.file("h.csv").string();
    std::ofstream(destination) << "old";
    const std::string shown = zelvar::shownName(destination);

    zelvar::WriteCalls waiting = zelvar::systemWriteCalls();
    waiting.write = writeOnceLetGo;
    std::string printed;
    const ExportWatcher cancelled = exportWatched(destination, waiting, true, printed);
    EXPECT_EQ(cancelled.progressText, "Writing " + shown);
    EXPECT_TRUE(cancelled.messages.empty());
    EXPECT_NE(printed.find("Heights export cancelled: " + destination + " as it was\n"),
              std::string::npos)
        << printed;

    zelvar::WriteCalls full = zelvar::systemWriteCalls();
    full.write = testsupport::writeUntilFull;
    testsupport::writeRoom = 100;
    const ExportWatcher failed = exportWatched(destination, full, false, printed);
    EXPECT_TRUE(has(failed.messages,
                    "The heights cannot be written to " + shown + ": No space left on device"));

    const std::string link = folder.file("link.npy").string();
    fs::create_symlink(destination, link);
    const ExportWatcher refused = exportWatched(link, zelvar::systemWriteCalls(), false, printed);
    EXPECT_TRUE(has(refused.messages, "The heights cannot be written to " +
                                          zelvar::shownName(link) + ": Is a symbolic link"));

    std::ifstream in(destination);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"h.csv", "link.npy", "ramp.res"}));
}

// With less memory left than the file takes, the export from the menu is written whole, and
// the viewer goes on.
TEST(HeightsExport, AFileLargerThanTheMemoryLeftIsWrittenWhole) {
    const testsupport::TempFolder folder;
    constexpr int32_t width = 500;
    constexpr int32_t height = 500;
    // Lines of up to 35 bytes: more than 8 MB in all, beyond the memory left.
    auto content = testsupport::doubleGridFile(
        width, height, std::vector<double>(std::size_t{width} * height, 1234.56789));
    content.pixelSizeX = content.pixelSizeY = 12.345678;
    open(testsupport::writeResFile(folder.file("large.res"), content));
    const std::string destination = folder.file("large.csv").string();
    std::string printed;
    ExportWatcher watcher;
    {
        const testsupport::AddressSpaceLimit limit(int64_t{6} << 20);
        watcher = exportWatched(destination, zelvar::systemWriteCalls(), false, printed);
    }
    EXPECT_EQ(watcher.messages, std::vector<std::string>{});
    EXPECT_NE(printed.find("Heights exported: " + destination + "\n"), std::string::npos)
        << printed;
    std::ifstream in(destination, std::ios::binary);
    const std::string csv{std::istreambuf_iterator<char>(in), {}};
    EXPECT_GT(csv.size(), std::size_t{8} << 20);
    EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(csv, '\n')),
              std::size_t{width} * height + 1);
    EXPECT_TRUE(csv.ends_with("\n6160.493322,6160.493322,1234.56789\n"))
        << csv.substr(csv.size() - 40);
}

} // namespace
