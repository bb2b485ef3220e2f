// The open action in the running shell: which files it refuses and what a refusal leaves alone,
// the image menu it builds from the result's folder, the colouring it chooses, and the tool
// column it brings in step with the new result. Files are opened the way `main` opens a file
// named on the command line, so no chooser is involved; the menu items that show a chooser are
// driven with the chooser closed by a timer.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell/open_action.h"
#include "app/shell_rules/image_list.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/hang_guard.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Window.H>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using shelltest::settle;
using namespace shelltest::results;

fs::path writeTruncated(const fs::path& path) {
    auto content = slopeFile();
    content.fileLength = testsupport::resHeaderSize + gridWidth * gridHeight * 5;
    return testsupport::writeResFile(path, content);
}

bool contains(const std::vector<std::string>& labels, const std::string& text) {
    return std::find(labels.begin(), labels.end(), text) != labels.end();
}

// Whether one of the labels starts with the text.
bool startsWithIn(const std::vector<std::string>& labels, const std::string& text) {
    return std::ranges::any_of(labels, [&](const std::string& l) { return l.starts_with(text); });
}

// The labels of every item of the menu, submenu titles and ends included.
std::vector<std::string> menuLabels() {
    std::vector<std::string> labels;
    for (int i = 0; i < mainUi.menuBar->size(); ++i) {
        const char* label = mainUi.menuBar->menu()[i].label();
        labels.emplace_back(label != nullptr ? label : "(end)");
    }
    return labels;
}

// What a refused file must leave exactly as it was.
struct ShownState {
    std::string filePath;
    std::string fileName;
    const double* viewGrid;
    const double* modelGrid;
    float zScale;
    float defaultZScale;
    float maxZScale;
    bool fileLoaded;
    bool logoShown;
    bool viewShown;
    bool profilerButtonShown;
    bool infoButtonShown;
    std::vector<std::string> menu;
    std::string scaleText;
    double scaleMaximum;
    double scaleValue;
    bool operator==(const ShownState&) const = default;
};

ShownState shownState() {
    const GLWindow& view = *mainUi.glWindow;
    return {view.filePath,
            view.res.fileName,
            view.res.heights.get(),
            view.surfaceModel.res.heights.get(),
            view.zScale,
            view.defaultZScale,
            view.maxZScale,
            view.fileLoaded,
            mainUi.logoBox->visible() != 0,
            view.visible() != 0,
            mainUi.profilerButton->visible() != 0,
            mainUi.infoButton->visible() != 0,
            menuLabels(),
            mainUi.scaleInput->value(),
            mainUi.scaleSlider->maximum(),
            mainUi.scaleSlider->value()};
}

std::string consoleText() {
    char* text = consoleBuffer->text();
    std::string copy(text);
    std::free(text);
    return copy;
}

// Runs first: the shell starts with no result open.
TEST(OpenAction, AFileThatCannotBeOpenedOrIsRefusedChangesNothing) {
    testsupport::TempFolder folder;
    const fs::path refused = writeTruncated(folder.file("truncated.res"));
    ASSERT_FALSE(mainUi.glWindow->fileLoaded);
    shelltest::showAndSettle(mainUi.mainWindow);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "nothing open" : "a result open");
        const ShownState before = shownState();

        const OpenOutcome missing = openFile(folder.file("missing.res"));
        EXPECT_TRUE(startsWithIn(missing.messageLabels, "No such file: "));
        EXPECT_TRUE(consoleText().ends_with("File does not exist!\n"));
        EXPECT_EQ(shownState(), before);

        const OpenOutcome invalid = openFile(refused);
        EXPECT_TRUE(startsWithIn(invalid.messageLabels, "Invalid file: "));
        EXPECT_EQ(shownState(), before);

        openFile(writeSlope(folder.file("good.res")));
        EXPECT_TRUE(mainUi.glWindow->fileLoaded);
        EXPECT_NE(shownState(), before);
    }
}

TEST(OpenAction, RefusesAFifoNamedLikeAResultAtOnce) {
    testsupport::TempFolder folder;
    openFile(writeSlope(folder.file("good.res")));
    const ShownState before = shownState();
    ASSERT_EQ(mkfifo(folder.file("x.res").c_str(), 0600), 0);
    // Opening a FIFO for reading would wait for a writer for ever: the guard only ends a hang,
    // with room for a machine busy with other work.
    const testsupport::HangGuard guard(300);
    const OpenOutcome fifo = openFile(folder.file("x.res"));
    EXPECT_TRUE(startsWithIn(fifo.messageLabels, "Invalid file: "));
    EXPECT_EQ(shownState(), before);
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
int64_t statusKib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) {
            return std::stoll(line.substr(field.size() + 1));
        }
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

// A 16-bit file whose header and size agree, its samples a hole in the file.
fs::path writeSparse16(const fs::path& path, int32_t width, int32_t height) {
    testsupport::ResFileContent content;
    content.numType = testsupport::numTypeInt16;
    content.width = width;
    content.height = height;
    const auto header = testsupport::resHeaderBytes(content);
    testsupport::writeBytes(path, header);
    fs::resize_file(path, header.size() + 2 * uint64_t(width) * uint64_t(height));
    return path;
}

TEST(OpenAction, RefusesAResultTooLargeToShowInTheMemoryLeft) {
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        int64_t headroom; // address space the process may still map
    };
    // The first grid alone is more than the limit; the second is small, but its mesh and GL
    // buffers are not.
    const Case cases[] = {
        {"46340 x 46340", 46340, 46340, int64_t{1} << 30},
        {"2000 x 2000", 2000, 2000, int64_t{192} << 20},
    };
    testsupport::TempFolder folder;
    openFile(writeSlope(folder.file("good.res")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path huge = writeSparse16(folder.file("huge.res"), c.width, c.height);
        const ShownState before = shownState();
        OpenOutcome outcome;
        // The peak resident size starts afresh here: a refusal faults nothing in.
        std::ofstream("/proc/self/clear_refs") << 5;
        const int64_t resident = statusKib("VmRSS");
        {
            const testsupport::AddressSpaceLimit limit(c.headroom);
            outcome = openFile(huge);
        }
        EXPECT_LT(statusKib("VmHWM") - resident, 64 * 1024);
        // The reason with the numbers: what the grid needs and what is free.
        const auto refusal = std::find_if(
            outcome.messageLabels.begin(), outcome.messageLabels.end(), [](const std::string& l) {
                return l.rfind("File too large to show\nneeds ", 0) == 0 &&
                       l.find(" GB, ") != std::string::npos && l.ends_with(" GB free");
            });
        EXPECT_NE(refusal, outcome.messageLabels.end());
        EXPECT_FALSE(startsWithIn(outcome.messageLabels, "Invalid file"));
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_NE(outcome.printed.find("(ChooseFile) - Too large to show: " + size),
                  std::string::npos);
        EXPECT_EQ(shownState(), before);
    }
}

TEST(OpenAction, AMeshTooLargeToDrawIsToldToTheUser) {
    testsupport::TempFolder folder;
    shelltest::showAndSettle(mainUi.mainWindow);
    GLWindow& view = *mainUi.glWindow;
    // No step draws a mesh of no cells: even the corners' mesh is refused.
    const int64_t limit = view.drawableCells;
    view.drawableCells = 0;
    const fs::path path = writeSlope(folder.file("large.res"));
    const OpenOutcome outcome = openFile(path);
    view.drawableCells = limit;
    EXPECT_TRUE(contains(outcome.messageLabels,
                         "The surface of " + path.string() + " is too large to draw."));
    // The next result that fits is drawn as usual.
    EXPECT_TRUE(openFile(writeSlope(folder.file("good.res"))).messageLabels.empty());
}

TEST(OpenAction, BringsTheToolColumnInStepWithTheResult) {
    testsupport::TempFolder folder;
    const OpenOutcome outcome = openFile(writeSlope(folder.file("good.res")));
    // The record that passed the size check is the one shown: the file is read once.
    std::size_t reads = 0;
    for (std::size_t at = 0; (at = outcome.printed.find("File updated: ", at)) != std::string::npos;
         ++at) {
        ++reads;
    }
    EXPECT_EQ(reads, 1U) << outcome.printed;
    const GLWindow& view = *mainUi.glWindow;
    EXPECT_FALSE(mainUi.logoBox->visible());
    EXPECT_TRUE(view.visible());
    EXPECT_TRUE(mainUi.profilerButton->visible());
    EXPECT_EQ(view.filePath, folder.file("good.res").string());
    EXPECT_DOUBLE_EQ(mainUi.scaleSlider->minimum(), 1e-10);
    EXPECT_DOUBLE_EQ(mainUi.scaleSlider->maximum(), view.maxZScale);
    EXPECT_DOUBLE_EQ(mainUi.scaleSlider->value(), view.defaultZScale);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.1fx", view.zScale);
    EXPECT_STREQ(mainUi.scaleInput->value(), expected);
}

TEST(OpenAction, TheRebuiltMenuKeepsTheAxisKeyMarkInStepWithTheView) {
    testsupport::TempFolder folder;
    const fs::path result = writeSlope(folder.file("good.res"));
    GLWindow& view = *mainUi.glWindow;
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "axes shown" : "axes hidden");
        if (view.showAxes != shown) {
            testing::internal::CaptureStderr();
            mainUi.menuBar->picked(mainUi.menuBar->find_item("&Options/Axis Key"));
            testing::internal::GetCapturedStderr();
        }
        ASSERT_EQ(view.showAxes, shown);
        openFile(result);
        const Fl_Menu_Item* item = mainUi.menuBar->find_item("&Options/Axis Key");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->value() != 0, shown);
        EXPECT_EQ(view.showAxes, shown);
    }
}

TEST(OpenAction, OffersResultValuesOnlyForHeadersThatHoldThem) {
    testsupport::TempFolder folder;
    Fl_Window* window = mainUi.mainWindow;
    GLWindow& view = *mainUi.glWindow;
    for (const int32_t version : {4, 2, 3}) {
        SCOPED_TRACE(version);
        // Narrowed as the details panel would leave it.
        view.resize(view.x(), view.y(), 700, 500);
        openFile(writeSlope(folder.file("v" + std::to_string(version) + ".res"), version));
        EXPECT_EQ(mainUi.infoButton->visible() != 0, version >= 3);
        if (version < 3) {
            EXPECT_TRUE(mainUi.detailsHidden);
            EXPECT_EQ(shelltest::geometry(&view),
                      (shelltest::Rect{150, 25, window->w() - 150, window->h() - 25}));
        } else {
            EXPECT_EQ(view.w(), 700);
        }
    }
    view.resize(view.x(), view.y(), window->w() - 150, window->h() - 25);
}

TEST(ImageMenu, ListsEveryImageOfTheFolderAsItsOwnItemAndPicksItByPlace) {
    testsupport::TempFolder folder;
    // Names the toolkit would read as menu syntax: a shortcut mark, an escape, a divider
    // mark, a symbol, and names that only differ in those.
    const std::vector<std::string> names = {"a&b.bmp", "ab.bmp",   "a\\b.bmp", "_x.bmp",
                                            "x.bmp",   "@sym.bmp", "img2.bmp", "img10.bmp"};
    for (const std::string& name : names) {
        writeImage(folder.file(name), 10, 20, 30);
    }
    testsupport::writeBytes(folder.file("notes.txt"), std::vector<uint8_t>{1, 2, 3});
    openFile(writeSlope(folder.file("good.res")));
    const GLWindow& view = *mainUi.glWindow;
    ASSERT_EQ(view.res.bitmapNames.size(), names.size());
    EXPECT_TRUE(std::is_permutation(names.begin(), names.end(), view.res.bitmapNames.begin()));

    const int title = mainUi.menuBar->find_index("&BMPs");
    ASSERT_GE(title, 0);
    EXPECT_NE(mainUi.menuBar->find_item("&File/&Open"), nullptr);
    EXPECT_NE(mainUi.menuBar->find_item("&Help/About"), nullptr);
    const Fl_Menu_Item* items = mainUi.menuBar->menu() + title + 1;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& name = view.res.bitmapNames[k];
        SCOPED_TRACE(name);
        const Fl_Menu_Item& item = items[k];
        ASSERT_NE(item.label(), nullptr);
        EXPECT_EQ(item.label(), zelvar::imageMenuLabel(name));
        EXPECT_TRUE(item.flags & FL_MENU_RADIO);
        EXPECT_FALSE(item.value());

        testing::internal::CaptureStdout();
        mainUi.menuBar->picked(&item);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(view.res.chosenBitmap, folder.file(name).string());
        EXPECT_NE(printed.find("LABEL: " + name + "\n"), std::string::npos);
        EXPECT_NE(printed.find("CHOSEN BITMAP: " + folder.file(name).string() + "\n"),
                  std::string::npos);
    }
    EXPECT_EQ(items[names.size()].label(), nullptr) << "the submenu holds more items";
}

// The image items of a menu in order, descending into submenus; fails the test when a menu
// holds more than the bound. `first` is the first entry after the menu's title.
const Fl_Menu_Item* collectImageItems(const Fl_Menu_Item* first,
                                      std::vector<const Fl_Menu_Item*>& items) {
    std::size_t entries = 0;
    const Fl_Menu_Item* entry = first;
    for (; entry->label() != nullptr; ++entry) {
        ++entries;
        if (entry->submenu() != 0) {
            entry = collectImageItems(entry + 1, items);
        } else {
            items.push_back(entry);
        }
    }
    EXPECT_LE(entries, zelvar::imagesPerMenu) << "a menu under " << (first - 1)->label();
    return entry;
}

TEST(ImageMenu, ALongListIsSplitIntoSubmenusAndLongNamesAreShortened) {
    testsupport::TempFolder folder;
    std::vector<std::string> names;
    for (int i = 1; i <= 100; ++i) {
        names.push_back("img" + std::to_string(i) + ".bmp");
    }
    names.push_back(std::string(200, 'w') + ".bmp");
    for (const std::string& name : names) {
        testsupport::writeBytes(folder.file(name), std::vector<uint8_t>{1});
    }
    openFile(writeSlope(folder.file("good.res")));
    const GLWindow& view = *mainUi.glWindow;
    ASSERT_EQ(view.res.bitmapNames, names);

    const int title = mainUi.menuBar->find_index("&BMPs");
    ASSERT_GE(title, 0);
    std::vector<const Fl_Menu_Item*> items;
    collectImageItems(mainUi.menuBar->menu() + title + 1, items);
    ASSERT_EQ(items.size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(items[k]->label(), zelvar::imageMenuLabel(names[k]));
        EXPECT_LE(std::string(items[k]->label()).size(), zelvar::longestImageLabel);
        testing::internal::CaptureStdout();
        mainUi.menuBar->picked(items[k]);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(view.res.chosenBitmap, folder.file(names[k]).string());
        // One image marked at a time, also across submenus.
        EXPECT_EQ(std::ranges::count_if(items, [](const auto* i) { return i->value() != 0; }), 1);
        EXPECT_NE(items[k]->value(), 0);
    }
}

TEST(OpenAction, ColoursWithTheCameraImageOnlyWhileTheHeatMapIsOff) {
    struct Case {
        bool heatMap;
        const char* image; // written in magenta beside the result
        bool cameraColours;
        bool heat;
    };
    const Case cases[] = {
        {false, "captured_white.bmp", true, false},
        {false, "Captured_White.bmp", false, false},
        {true, "captured_white.bmp", false, true},
    };
    GLWindow& view = *mainUi.glWindow;
    shelltest::showAndSettle(mainUi.mainWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.heatMap ? "heat map on, " : "heat map off, ") + c.image);
        testsupport::TempFolder folder;
        writeImage(folder.file(c.image), 255, 0, 255);
        // As the heat-map toggle leaves them.
        mainUi.heatmapShown = c.heatMap;
        view.document.colourByHeight(c.heatMap);
        openFile(writeSlope(folder.file("good.res")));

        EXPECT_EQ(view.surfaceModel.bitmapColours, c.cameraColours);
        EXPECT_EQ(view.manualScale, c.cameraColours);
        if (c.cameraColours) {
            EXPECT_FLOAT_EQ(view.zScale, 1e-7f);
            EXPECT_STREQ(mainUi.scaleInput->value(), "0.0x");
            EXPECT_EQ(view.res.chosenBitmap, folder.file("captured_white.bmp").string());
        }
        const Shares shares = viewShares();
        expectShown(shares.camera, c.cameraColours);
        expectShown(shares.heat, c.heat);
        expectShown(shares.grey, !c.heatMap && !c.cameraColours);
    }
    mainUi.heatmapShown = true;
    view.document.colourByHeight(true);
}

TEST(FileMenu, OpenAndSaveCopyRunTheirActionsAndWriteTheNewline) {
    // The toolkit's own chooser runs in the toolkit's event loop, where the timer closes it.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    testsupport::TempFolder profile;
    setenv("USERPROFILE", profile.path().c_str(), 1);
    struct Case {
        const char* path;
        const char* printed;
    };
    for (const Case& c : {Case{"&File/&Open", "Open Button Clicked\n"},
                          Case{"&File/&Save Copy as...", "Cancelled save\n"}}) {
        SCOPED_TRACE(c.path);
        closeModalWindows();
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        mainUi.menuBar->picked(mainUi.menuBar->find_item(c.path));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n");
        stopClosingModalWindows();
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    }
    EXPECT_TRUE(consoleText().ends_with("File does not exist!\n"));
    unsetenv("USERPROFILE");
}

} // namespace
