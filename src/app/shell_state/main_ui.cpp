/*
 * Defines the single MainUi and the globals the shell's callbacks share. Its helpers find
 * resources below the executable's folder and append text to the console.
 */
#include "app/shell_state/main_ui.h"

#include "platform/program_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Widget.H>

// The status buffer is created with the object, before any shell is built.
MainUi::MainUi() : statusBuffer(new Fl_Text_Buffer(0, 1024)), detailsPanel(document) {}

void MainUi::showView() {
    // Either part may not be built yet; a null one is passed over.
    if (logoBox != nullptr) {
        logoBox->hide();
    }
    if (glWindow != nullptr) {
        glWindow->show();
    }
}

MainUi mainUi;

std::string exeDirectory;
std::string commandLineFile;
Fl_Text_Buffer* consoleBuffer = new Fl_Text_Buffer(0, 1024);
Fl_Text_Buffer* zoomTextBuffer = new Fl_Text_Buffer(0, 1024);

Fl_Float_Input* cropMaxInput = nullptr;
Fl_Float_Input* cropMinInput = nullptr;

bool cropManual = false;

std::string resourceFile(const char* relative) {
    return zelvar::resourcePath(exeDirectory, relative);
}

Fl_Shared_Image* sharedImage(const char* relative, int w, int h) {
    const std::string path = resourceFile(relative);
    // Without a width, the image is taken at its own size and h is ignored.
    return w > 0 ? Fl_Shared_Image::get(path.c_str(), w, h) : Fl_Shared_Image::get(path.c_str());
}

Fl_Shared_Image* iconImage(const char* name, int w, int h) {
    return sharedImage(("\\resources\\Icons\\" + std::string(name)).c_str(), w, h);
}

void printConsole(const char* text) {
    consoleBuffer->append(text);
    consoleBuffer->append("\n");
}

void hide_cb(Fl_Widget*, void* target) {
    static_cast<Fl_Widget*>(target)->hide();
}
