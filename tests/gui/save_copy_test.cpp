// "File/Save Copy as..." in the running shell, with the toolkit's own chooser answered by a timer:
// the folder the chooser starts in, made when missing and said so on standard output, and the
// name it offers, which the copy is written under when the user just confirms it.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell_state/main_ui.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/res_writer.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace shelltest::results;
using shelltest::firstOfKind;

// The name the save chooser offered, read by the timer that then confirms or cancels it.
std::string offeredName;
bool confirmOffer = false;

void answerChooser(Fl_Window& chooser) {
    Fl_File_Input* name = firstOfKind<Fl_File_Input>(chooser);
    offeredName = name != nullptr ? name->value() : "(no name field)";
    Fl_Return_Button* ok = firstOfKind<Fl_Return_Button>(chooser);
    if (confirmOffer && ok != nullptr) {
        ok->do_callback();
    } else {
        chooser.do_callback();
    }
}

// Picks the menu item with the chooser answered; returns what the save wrote to standard output.
std::string saveCopyAnswering(bool confirm) {
    offeredName.clear();
    confirmOffer = confirm;
    shelltest::answerNextModal(answerChooser);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    mainUi.menuBar->picked(mainUi.menuBar->find_item("&File/&Save Copy as..."));
    shelltest::settle();
    const std::string printed = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    shelltest::stopAnswering();
    return printed;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveCopy, StartsInTheSavedFilesFolderItMakesAndOffersUntitled) {
    // The toolkit's own chooser runs in the toolkit's event loop, where the timer answers it.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    shelltest::showAndSettle(mainUi.mainWindow);
    testsupport::TempFolder results;
    const fs::path source = writeSlope(results.file("door.res"));
    openFile(source);

    struct Case {
        const char* what;
        void (*prepare)(const fs::path& profile); // what the profile holds before the save
        const char* folderLines;                  // with F for the folder
        bool confirm;                             // the offered name, else cancelled
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "CANNOT ACCESS: F\nCHECK: 1\n", true},
        {"there",
         [](const fs::path& p) {
             fs::create_directories(p / "Documents/Zelvar_Reader/Saved Files");
         },
         "F exists\n", true},
        {"a file",
         [](const fs::path& p) {
             fs::create_directories(p / "Documents/Zelvar_Reader");
             std::ofstream(p / "Documents/Zelvar_Reader/Saved Files") << "not a folder";
         },
         "F is no directory\n", false},
        {"cannot be made",
         [](const fs::path& p) { std::ofstream(p / "Documents") << "not a folder"; },
         "CANNOT ACCESS: F\nCHECK: 0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder profile;
        const testsupport::ScopedVariable variable("USERPROFILE", profile.path().string());
        c.prepare(profile.path());
        const std::string folder = profile.path().string() + "/Documents/Zelvar_Reader/Saved Files";

        const std::string printed = saveCopyAnswering(c.confirm);
        std::string lines = c.folderLines;
        lines.replace(lines.find('F'), 1, folder);
        lines += "Updated DIRECTORY IS: " + folder + "\n";
        EXPECT_NE(printed.find(lines), std::string::npos) << printed;
        if (!c.confirm) {
            EXPECT_NE(printed.find("Cancelled save\n"), std::string::npos) << printed;
            EXPECT_FALSE(fs::is_directory(folder));
            continue;
        }
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(offeredName, folder + "/Untitled");
        EXPECT_TRUE(contentsOf(folder + "/Untitled.res") == contentsOf(source))
            << "no byte-identical copy as Untitled.res";
        EXPECT_NE(printed.find("Copy saved\n"), std::string::npos) << printed;
    }
}

} // namespace
