#include "app/shell/about_window.h"

#include "app/shell/about_libraries.h"
#include "app/shell/about_text.h"
#include "app/shell_state/main_ui.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <string>
#include <vector>

namespace {

// The window owns its texts' buffers and its logo, which its widgets only show: they go with it.
class AboutWindow : public Fl_Window {
  public:
    using Fl_Window::Fl_Window;
    AboutWindow(const AboutWindow&) = delete;
    AboutWindow& operator=(const AboutWindow&) = delete;
    ~AboutWindow() override {
        // The displays go first: they let go of their buffers as they are deleted.
        clear();
    }

    Fl_Text_Display* textDisplay(int x, int y, int w, int h, const char* text) {
        buffers.push_back(std::make_unique<Fl_Text_Buffer>(0, 1024));
        buffers.back()->text(text);
        auto* display = new Fl_Text_Display(x, y, w, h);
        display->buffer(buffers.back().get());
        return display;
    }

    // A logo that cannot be read leaves an empty box of no size.
    void addLogo() {
        logo = std::make_unique<Fl_PNG_Image>(
            resourceFile("\\resources\\Logos\\PNG\\Zelvar-Reader-Software-REVERSED.png").c_str());
        auto* box = new Fl_Box(117, 50, logo->w(), logo->h());
        if (logo->fail() == 0) {
            box->image(logo.get());
        }
    }

  private:
    std::vector<std::unique_ptr<Fl_Text_Buffer>> buffers;
    std::unique_ptr<Fl_PNG_Image> logo;
};

void darken(Fl_Text_Display* display) {
    display->color(FL_BLACK);
    display->textcolor(FL_WHITE);
}

} // namespace

void buildAboutWindow() {
    auto* window = new AboutWindow(1000, 800, "About Zelvar Viewer");
    mainUi.aboutWindow = window;
    window->color(FL_BLACK);
    window->addLogo();
    window->textDisplay(50, 350, 650, 410, (createdUsingLine() + "\n" + aboutCreditsBody).c_str());
    darken(window->textDisplay(720, 350, 250, 100, aboutVersion));
    darken(window->textDisplay(720, 630, 250, 130, aboutContact));
    mainUi.aboutWindow->end();
    mainUi.aboutWindow->hide();
}
