#include "app/pages/page_widgets.h"

#include "app/shell_state/main_ui.h"
#include "platform/program_folder.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

namespace zelvar {

void discardWidget(Fl_Widget* widget) {
    if (widget == nullptr) {
        return;
    }
    // Hidden while still in its window, so it gives up the keyboard focus and the mouse.
    widget->hide();
    if (Fl_Group* parent = widget->parent()) {
        parent->remove(widget);
    }
    Fl::delete_widget(widget);
}

OutsideAnyGroup::OutsideAnyGroup() : saved(Fl_Group::current()) {
    Fl_Group::current(nullptr);
}

OutsideAnyGroup::~OutsideAnyGroup() {
    Fl_Group::current(saved);
}

void addInOrder(Fl_Group* group, std::initializer_list<Fl_Widget*> widgets) {
    for (Fl_Widget* widget : widgets) {
        group->add(widget);
    }
}

void setShown(Fl_Widget* widget, bool shown) {
    if (shown) {
        widget->show();
    } else {
        widget->hide();
    }
}

Fl_Text_Display* textDisplay(int x, int y, int w, int h, Fl_Text_Buffer* buffer, const char* text,
                             int textSize) {
    auto* display = new Fl_Text_Display(x, y, w, h);
    display->box(FL_NO_BOX);
    display->color(FL_BLACK);
    display->textcolor(FL_WHITE);
    display->textsize(textSize);
    // A text longer than the display is cut at its edge rather than given scroll bars.
    display->scrollbar_align(FL_ALIGN_CENTER);
    // Attached last: attaching lays the lines out for the text size and decides the scroll bars,
    // which later changes of either do not do again (a larger text would be cut in half).
    display->buffer(buffer);
    buffer->text(text);
    return display;
}

Fl_Text_Display* pageTitle(int w, Fl_Text_Buffer* buffer, const char* text) {
    return textDisplay(70, 10, w, 40, buffer, text, 26);
}

Fl_Text_Display* errorLine(Fl_Text_Buffer* buffer) {
    Fl_Text_Display* line = textDisplay(50, 427, 500, 30, buffer, "", 12);
    line->textcolor(FL_RED);
    line->hide();
    return line;
}

void showError(Fl_Text_Display* line, const std::string& message) {
    line->buffer()->text(message.c_str());
    line->show();
}

Fl_Input* darkInput(int x, int y, int w, int h) {
    auto* input = new Fl_Input(x, y, w, h);
    input->color(FL_BLACK);
    input->textcolor(FL_WHITE);
    input->cursor_color(FL_WHITE);
    return input;
}

Fl_Button* pageButton(int x, int y, int w, int h, const char* label, Fl_Boxtype box) {
    auto* button = new Fl_Button(x, y, w, h, label);
    button->color(FL_BLACK);
    button->labelcolor(FL_WHITE);
    button->box(box);
    return button;
}

Fl_Button* iconButton(int x, int y, int w, int h, const std::string& folder, const char* name,
                      IconSize size) {
    const std::string path = resourcePath(folder, "\\resources\\Icons\\" + std::string(name));
    auto* button = new Fl_Button(x, y, w, h);
    button->box(FL_NO_BOX);
    button->color(FL_BLACK);
    button->image(size == IconSize::own ? Fl_Shared_Image::get(path.c_str())
                                        : Fl_Shared_Image::get(path.c_str(), w, h));
    return button;
}

void showDetailsWindow() {
    // Only a panel the user has open comes back: one the info button closed stays closed rather
    // than covering the view's right edge, colour key and all.
    if (mainUi.detailsPanel.window != nullptr && !mainUi.detailsHidden) {
        mainUi.detailsPanel.window->show();
    }
}

void hideDetailsWindow() {
    if (mainUi.detailsPanel.window != nullptr) {
        mainUi.detailsPanel.window->hide();
    }
}

} // namespace zelvar
