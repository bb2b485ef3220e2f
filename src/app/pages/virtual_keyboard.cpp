/*
 * Puts a window of 46 keys into the main window, and these keys type into one text input. A
 * transparent button over each input calls openKeyboard_cb, which disposes of any keyboard and
 * builds a new one; every key carries that input as user data, and key_cb then edits the input's
 * value. Shift flips upperCase and rebuilds the window so the labels change case. Enter runs the
 * page's enterAction instead of typing. The window tracker lets dispose skip deleting a window the
 * toolkit has already deleted.
 */
#include "app/pages/virtual_keyboard.h"

#include "app/pages/page_widgets.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <cctype>
#include <string>
#include <string_view>

// The one keyboard shared by the pages and the callbacks below.
VirtualKeyboard virtualKeyboard;

namespace {

struct KeyPlace {
    const char* label;
    int x;
    int y;
    // Keys are 90 wide unless a fourth value widens them: Bksp and Enter take 180, and space takes
    // 880.
    int w = 90;
};

// Row by row; positions inside the keyboard window.
constexpr std::array<KeyPlace, VirtualKeyboard::keyCount> keyTable{{
    {"1", 0, 0},
    {"2", 90, 0},
    {"3", 180, 0},
    {"4", 270, 0},
    {"5", 360, 0},
    {"6", 450, 0},
    {"7", 540, 0},
    {"8", 630, 0},
    {"9", 720, 0},
    {"0", 810, 0},
    {"-", 900, 0},
    {"+", 990, 0},
    {"Q", 0, 50},
    {"W", 90, 50},
    {"E", 180, 50},
    {"R", 270, 50},
    {"T", 360, 50},
    {"Y", 450, 50},
    {"U", 540, 50},
    {"I", 630, 50},
    {"O", 720, 50},
    {"P", 810, 50},
    {"Bksp", 900, 50, 180},
    {"A", 45, 100},
    {"S", 135, 100},
    {"D", 225, 100},
    {"F", 315, 100},
    {"G", 405, 100},
    {"H", 495, 100},
    {"J", 585, 100},
    {"K", 675, 100},
    {"L", 765, 100},
    {"Enter", 855, 100, 180},
    {"Shift", 0, 150},
    {"Z", 90, 150},
    {"X", 180, 150},
    {"C", 270, 150},
    {"V", 360, 150},
    {"B", 450, 150},
    {"N", 540, 150},
    {"M", 630, 150},
    {",", 720, 150},
    {".", 810, 150},
    {"(", 900, 150},
    {")", 990, 150},
    {"space", 100, 200, 880},
}};

bool isLetterKey(const KeyPlace& key) {
    // Only single-character alphabetic labels count: "Q" does, "Bksp" fails at its second
    // character, and "1" fails at isalpha.
    return key.label[1] == '\0' && std::isalpha(static_cast<unsigned char>(key.label[0])) != 0;
}

std::string keyLabel(const KeyPlace& key, bool upperCase) {
    std::string label = key.label;
    if (isLetterKey(key) && !upperCase) {
        label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    }
    return label;
}

// Drops the last character, all bytes of it when it is a multi-byte UTF-8 one.
void dropLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // A byte of the form 10xxxxxx continues a character, so popping goes on: for the two bytes
        // 0xC3 0xA9 both are popped, and for a plain "a" only one.
        if ((byte & 0xC0) != 0x80) {
            return;
        }
    }
}

} // namespace

VirtualKeyboard::~VirtualKeyboard() {
    dispose();
}

void VirtualKeyboard::build(Fl_Input* target) {
    // Without a main window nothing is built, and keyboardShown stays false.
    if (mainUi.mainWindow == nullptr) {
        return;
    }
    const zelvar::OutsideAnyGroup outside;
    keyboardWindow = new Fl_Window(windowX, windowY, windowW, windowH, "Keyboard Window");
    keyboardWindow->color(FL_BLACK);
    for (std::size_t i = 0; i < keyTable.size(); ++i) {
        const KeyPlace& place = keyTable[i];
        auto* key = new Fl_Button(place.x, place.y, place.w, 50);
        // copy_label keeps its own copy, since the string from keyLabel ends with this statement.
        key->copy_label(keyLabel(place, upperCase).c_str());
        key->callback(key_cb, target);
        key->color(FL_BLACK);
        key->labelcolor(FL_WHITE);
        key->box(FL_PLASTIC_UP_BOX);
        // The input keeps the keyboard focus (and its cursor) while the keys are pressed.
        key->clear_visible_focus();
        keys[i] = key;
    }
    keyboardWindow->end();
    zelvar::hideDetailsWindow();
    mainUi.mainWindow->add(keyboardWindow);
    keyboardWindow->show();
    windowTracker = std::make_unique<Fl_Widget_Tracker>(keyboardWindow);
    // Set last; dispose acts only while it is true.
    keyboardShown = true;
}

void VirtualKeyboard::dispose() {
    if (!keyboardShown) {
        return;
    }
    keyboardShown = false;
    // The buttons belong to the window, so only the pointers are dropped.
    keys.fill(nullptr);
    // False when deleting the main window has already deleted this window.
    if (windowTracker->exists()) {
        zelvar::discard(keyboardWindow);
    }
    keyboardWindow = nullptr;
    windowTracker.reset();
}

void openKeyboard_cb(Fl_Widget*, void* input) {
    virtualKeyboard.dispose();
    virtualKeyboard.build(static_cast<Fl_Input*>(input));
}

void key_cb(Fl_Widget* key, void* target) {
    auto* input = static_cast<Fl_Input*>(target);
    const std::string_view label = key->label() != nullptr ? key->label() : "";
    logLine("Label Value: ");
    if (label == "Enter") {
        // The page's own action, run from a copy: it may leave the page, which removes the input
        // and the keyboard whose key is running.
        if (const std::function<void()> action = virtualKeyboard.enterAction) {
            action();
        }
        return;
    }
    std::string text = input->value();
    if (label == "space") {
        text += ' ';
    } else if (label == "Shift") {
        // Shift changes no text: the window is rebuilt with the other case, and the value written
        // back below is the old one.
        virtualKeyboard.upperCase = !virtualKeyboard.upperCase;
        virtualKeyboard.dispose();
        virtualKeyboard.build(input);
    } else if (label == "Bksp") {
        dropLastCharacter(text);
    } else {
        // Any other key appends its label as shown, so a letter follows the case the keys were
        // built with.
        text += label;
    }
    input->value(text.c_str());
}

Fl_Button* zelvar::keyboardButton(Fl_Input* target) {
    // Same position and size as the input, so the button covers it exactly.
    auto* button = new Fl_Button(target->x(), target->y(), target->w(), target->h());
    button->box(FL_NO_BOX);
    button->color(FL_BLACK);
    button->callback(openKeyboard_cb, target);
    return button;
}
