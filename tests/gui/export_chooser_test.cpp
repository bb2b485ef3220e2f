// The save choosers of "Export Heights...", "Export Picture..." and "Export Profile..." in the
// running shell, with the toolkit's own chooser answered by a timer: each starts in the open
// result's folder offering the result's name with the export's ending, writes what is confirmed,
// gives the name the extension of the type picked in it, and confirms the export on the view.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell_state/main_ui.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/temp_folder.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using shelltest::firstOfKind;

// What the timer does in the chooser, and the name the chooser offered.
struct ChooserAnswer {
    int pickedType = -1; // the index of the file type picked; none when negative
    std::string typed;   // the name typed over the offer; the offer kept when empty
    std::string offered;
};
ChooserAnswer answer;

void answerChooser(Fl_Window& chooser) {
    Fl_File_Input* name = firstOfKind<Fl_File_Input>(chooser);
    Fl_Choice* types = firstOfKind<Fl_Choice>(chooser);
    Fl_Return_Button* save = firstOfKind<Fl_Return_Button>(chooser);
    if (name == nullptr || types == nullptr || save == nullptr) {
        answer.offered = "(not a save chooser)";
        chooser.do_callback();
        return;
    }
    answer.offered = name->value();
    if (answer.pickedType >= 0) {
        types->value(answer.pickedType);
        types->do_callback();
    }
    if (!answer.typed.empty()) {
        name->value(answer.typed.c_str());
    }
    save->do_callback();
}

// Picks the File menu's item with the chooser answered; returns what it wrote to standard output.
std::string exportAnswering(const char* item, ChooserAnswer given) {
    answer = std::move(given);
    shelltest::answerNextModal(answerChooser);
    testing::internal::CaptureStdout();
    mainUi.menuBar->picked(mainUi.menuBar->find_item(item));
    shelltest::settle();
    const std::string printed = testing::internal::GetCapturedStdout();
    shelltest::stopAnswering();
    return printed;
}

TEST(ExportChoosers, StartInTheResultsFolderWithItsNameAndWriteWhatIsConfirmed) {
    // The toolkit's own chooser runs in the toolkit's event loop, where the timer answers it.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    shelltest::showAndSettle(mainUi.mainWindow);
    testsupport::TempFolder results;
    testsupport::TempFolder elsewhere;
    shelltest::results::openFile(shelltest::results::writeSlope(results.file("door.res")));
    const std::string folder = results.path().string();
    const std::string other = elsewhere.path().string();
    shelltest::press(mainUi.profilerButton);

    const std::string heights = "&File/Export &Heights...";
    const std::string door = folder + "/door";
    struct Case {
        const char* item;
        ChooserAnswer given;
        std::string offered;
        std::string written; // the file the export wrote
        const char* notice;
    };
    const Case cases[] = {
        // The offer as it is.
        {heights.c_str(), {}, door + ".gsf", door + ".gsf", "Heights saved: door.gsf"},
        {"&File/Export &Picture...", {}, door + ".png", door + ".png", "Picture saved: door.png"},
        {"&File/&Export Profile...",
         {},
         door + "-profile.csv",
         door + "-profile.csv",
         "Profile saved: door-profile.csv"},
        // A type picked gives the offered name its extension; a typed name without one takes
        // the picked type's.
        {heights.c_str(), {2, {}, {}}, door + ".gsf", door + ".npy", "Heights saved: door.npy"},
        {heights.c_str(),
         {1, other + "/plain", {}},
         door + ".gsf",
         other + "/plain.csv",
         "Heights saved: plain.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string printed = exportAnswering(c.item, c.given);
        EXPECT_EQ(answer.offered, c.offered);
        EXPECT_TRUE(fs::is_regular_file(c.written)) << printed;
        EXPECT_NE(printed.find(std::string("Notice: ") + c.notice + "\n"), std::string::npos)
            << printed;
    }
    shelltest::press(mainUi.noProfileButton);
}

} // namespace
