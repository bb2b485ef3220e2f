// The on-screen keyboard of the database pages: 46 large keys in the lower part of the main
// window that type into the text input last touched. While it is up, the details panel is hidden.
#pragma once

#include <array>
#include <functional>
#include <memory>

class Fl_Button;
class Fl_Input;
class Fl_Widget;
class Fl_Widget_Tracker;
class Fl_Window;

class VirtualKeyboard {
  public:
    static constexpr int keyCount = 46;
    // Where the keyboard window lies in the main window, and its size.
    static constexpr int windowX = 25;
    static constexpr int windowY = 535;
    static constexpr int windowW = 1080;
    static constexpr int windowH = 250;

    VirtualKeyboard() = default;
    // Removes a keyboard that is still up, as `dispose` does.
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // Builds the keyboard window into the main window, typing into `target`.
    void build(Fl_Input* target);
    // Removes the keyboard when it is up; otherwise nothing. Safe from a key's own callback: the
    // window and its keys leave the main window at once and are deleted by the toolkit later.
    void dispose();

    std::array<Fl_Button*, keyCount> keys{};
    Fl_Window* keyboardWindow = nullptr;
    // What Enter does, set by the page shown: save the new project, save the schema or batch
    // layout, or go to the next field of the Field Assignment page; empty, nothing.
    std::function<void()> enterAction;
    bool upperCase = false;
    bool keyboardShown = false;

  private:
    // Tells whether the window still exists: deleting the main window deletes it too, and the
    // removal must then not delete it a second time.
    std::unique_ptr<Fl_Widget_Tracker> windowTracker;
};

extern VirtualKeyboard virtualKeyboard;

// Replaces any keyboard by one that types into the input given as user data.
void openKeyboard_cb(Fl_Widget* widget, void* input);
// A key pressed; the user data is the input it types into.
void key_cb(Fl_Widget* key, void* input);

namespace zelvar {

// A button without box or label over an input, which opens the on-screen keyboard for it.
Fl_Button* keyboardButton(Fl_Input* target);

} // namespace zelvar
