#include "app/shell/about_window.h"

#include "app/shell/about_libraries.h"
#include "app/shell/about_text.h"
#include "app/shell_state/main_ui.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <string>

namespace {

Fl_Text_Display* textDisplay(int x, int y, int w, int h, const char* text) {
    auto* buffer = new Fl_Text_Buffer(0, 1024);
    buffer->text(text);
    auto* display = new Fl_Text_Display(x, y, w, h);
    display->buffer(buffer);
    return display;
}

void darken(Fl_Text_Display* display) {
    display->color(FL_BLACK);
    display->textcolor(FL_WHITE);
}

// A logo that cannot be read leaves an empty box of no size.
void addLogo() {
    auto* logo = new Fl_PNG_Image(
        resourceFile("\\resources\\Logos\\PNG\\Zelvar-Reader-Software-REVERSED.png").c_str());
    auto* box = new Fl_Box(117, 50, logo->w(), logo->h());
    if (logo->fail() != 0) {
        delete logo;
    } else {
        box->image(logo);
    }
}

} // namespace

void buildAboutWindow() {
    aboutWindow = new Fl_Window(1000, 800, "About Zelvar Viewer");
    aboutWindow->color(FL_BLACK);
    addLogo();
    textDisplay(50, 350, 650, 410, (createdUsingLine() + "\n" + aboutCreditsBody).c_str());
    darken(textDisplay(720, 350, 250, 100, aboutVersion));
    darken(textDisplay(720, 630, 250, 130, aboutContact));
    aboutWindow->end();
    aboutWindow->hide();
}
