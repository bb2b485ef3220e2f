/*
 * Builds a modal confirmation window on each close request of the main window, with a text display
 * and Yes and No buttons. Yes ends the process at once. No, and closing the dialog itself, delete
 * the dialog through the toolkit's deferred deletion, which takes its display and buttons with it.
 */
#include "app/shell/quit_dialog.h"

#include "app/shell_state/outlined_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <cstdlib>
#include <iostream>

namespace {

constexpr int dialogWidth = 400;
constexpr int dialogHeight = 100;

// Owns the message buffer, which its text display does not free.
class QuitDialog : public Fl_Window {
  public:
    QuitDialog(int x, int y) : Fl_Window(x, y, dialogWidth, dialogHeight, "Quit application?") {}
    // The display must go before the buffer it observes.
    ~QuitDialog() override { clear(); }

    Fl_Text_Buffer message{0, 1024};
};

void addAnswer(int x, const char* label, Fl_Callback* callback, void* data) {
    auto* button = new Fl_Button(x, 60, 80, 30, label);
    button->color(FL_BLACK);
    button->selection_color(FL_BLACK);
    button->box(FL_FREE_BOXTYPE);
    button->labelcolor(FL_WHITE);
    button->callback(callback, data);
}

} // namespace

void quit_cb(Fl_Widget*, void*) {
    registerOutlinedBox();
    const int workWidth = Fl::w();
    // The dialog is centred across the screen: on a screen 1920 pixels wide it starts at 960 - 200
    // = 760.
    auto* dialog = new QuitDialog(workWidth / 2 - dialogWidth / 2, Fl::h() / 2 - 65);
    dialog->set_modal();
    dialog->color(FL_BLACK);
    // Closing the dialog itself declines too, so no hidden dialog is left behind.
    dialog->callback(quitNo_cb, dialog);
    std::cout << "Dimensions = " << workWidth << "\n" << std::endl;

    dialog->message.text("\tAre you sure you want to quit?");
    auto* display = new Fl_Text_Display(30, 20, 340, 40);
    display->buffer(dialog->message);
    display->box(FL_NO_BOX);
    display->wrap_mode(Fl_Text_Display::WRAP_NONE, 10);
    display->color(FL_BLACK);
    display->textsize(16);
    display->textcolor(FL_WHITE);
    display->labelcolor(FL_BLACK);

    // Yes needs no user data, since it exits; No is given the dialog so that it can delete it.
    addAnswer(100, "Yes", quitYes_cb, nullptr);
    addAnswer(220, "No", quitNo_cb, dialog);
    dialog->end();
    dialog->show();
}

void quitYes_cb(Fl_Widget*, void*) {
    std::exit(1);
}

void quitNo_cb(Fl_Widget*, void* dialog) {
    Fl::delete_widget(static_cast<Fl_Widget*>(dialog));
}
