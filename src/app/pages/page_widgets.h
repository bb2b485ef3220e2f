// Building and tearing down the widgets of the database pages in their common style: black
// backgrounds, white texts, red error lines.
#pragma once

#include <FL/Enumerations.H>

#include <initializer_list>
#include <string>

class Fl_Button;
class Fl_Group;
class Fl_Input;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Widget;

namespace zelvar {

// The integer user data of a callback, and back.
inline void* userCode(long value) {
    return reinterpret_cast<void*>(value);
}
inline int codeOf(void* data) {
    return static_cast<int>(reinterpret_cast<long>(data));
}

// Removes the widget from its window at once and deletes it through the toolkit's deferred
// deletion, so a widget may tear down its own page (or keyboard) from its callback; the field
// that held it is cleared. Nothing happens to a field that holds no widget.
void discardWidget(Fl_Widget* widget);
template <class Widget> void discard(Widget*& field) {
    discardWidget(field);
    field = nullptr;
}

// While it lives, new widgets go into no group; the pages add theirs in their own order.
class OutsideAnyGroup {
  public:
    OutsideAnyGroup();
    ~OutsideAnyGroup();
    OutsideAnyGroup(const OutsideAnyGroup&) = delete;
    OutsideAnyGroup& operator=(const OutsideAnyGroup&) = delete;

  private:
    Fl_Group* saved;
};

void addInOrder(Fl_Group* group, std::initializer_list<Fl_Widget*> widgets);

void setShown(Fl_Widget* widget, bool shown);

// A text display on the buffer, which is set to `text`: no box, black background, white text.
Fl_Text_Display* textDisplay(int x, int y, int w, int h, Fl_Text_Buffer* buffer, const char* text,
                             int textSize);
// A page title at (70, 10), `w` × 40.
Fl_Text_Display* pageTitle(int w, Fl_Text_Buffer* buffer, const char* text);
// The red error line at (50, 427), hidden.
Fl_Text_Display* errorLine(Fl_Text_Buffer* buffer);
// Sets the error line's text and shows it.
void showError(Fl_Text_Display* line, const std::string& message);

// A text input with a black background and white text and cursor.
Fl_Input* darkInput(int x, int y, int w, int h);

// A button with the page style: black, white label, the given box.
Fl_Button* pageButton(int x, int y, int w, int h, const char* label, Fl_Boxtype box);

// A button that shows the icon "resources/Icons/NAME" beside the executable in `folder`, at
// the image's own size, or scaled to the button's size.
enum class IconSize { own, button };
Fl_Button* iconButton(int x, int y, int w, int h, const std::string& folder, const char* name,
                      IconSize size);

// The side panel of result values beside the view, which the keyboard hides while it is up:
// shown again only while the user has it open.
void showDetailsWindow();
void hideDetailsWindow();

} // namespace zelvar
