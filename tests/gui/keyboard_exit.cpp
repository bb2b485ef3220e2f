// Ends the process with the on-screen keyboard in one of the states it can be in at exit; the
// keyboard's destructor then runs with the other globals. Under the address sanitizer a widget
// destroyed twice, or used after it was destroyed, fails the run.
//
//   keyboard-exit up             the keyboard is up
//   keyboard-exit shifted        Shift was pressed: the old keys wait for deletion, new ones are up
//   keyboard-exit disposed       the keyboard was removed and the event loop deleted it
//   keyboard-exit window-gone    the main window, with the keyboard in it, was deleted first
#include "app/pages/virtual_keyboard.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/settle.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <iostream>
#include <string>

namespace {

// Deletes what waits for deletion and lets the windows reach the screen.
void settle() {
    Fl::check();
    shelltest::settle();
}

Fl_Widget* key(const char* label) {
    for (Fl_Button* button : virtualKeyboard.keys) {
        if (button != nullptr && std::string(button->label()) == label) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    auto* window = new Fl_Window(1280, 800, "exit");
    auto* input = new Fl_Input(10, 10, 200, 30);
    window->end();
    mainUi.mainWindow = window;
    window->show();
    settle();

    openKeyboard_cb(input, input);
    settle();
    if (!virtualKeyboard.keyboardShown) {
        std::cerr << "the keyboard did not come up\n";
        return 1;
    }
    if (mode == "shifted") {
        key("Shift")->do_callback();
    } else if (mode == "disposed") {
        virtualKeyboard.dispose();
        virtualKeyboard.dispose();
        settle();
    } else if (mode == "window-gone") {
        delete window;
        mainUi.mainWindow = nullptr;
    } else if (mode != "up") {
        std::cerr << "unknown mode " << mode << "\n";
        return 1;
    }
    return 0;
}
