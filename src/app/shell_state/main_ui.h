// The main window's parts and the state that the shell's callbacks share.
#pragma once

#include "app/details/details_panel.h"
#include "data/document/result_document.h"

#include <string>

class Fl_Box;
class Fl_Button;
class Fl_Float_Input;
class Fl_Hor_Nice_Slider;
class Fl_Menu_Bar;
class Fl_Shared_Image;
class Fl_Text_Buffer;
class Fl_Valuator;
class Fl_Widget;
class Fl_Window;
class GLWindow;

// The widgets of one built shell and the flags of what it shows. Before the shell is built, and
// after it is destroyed, there are none and the flags are those of the start.
struct ShellParts {
    Fl_Window* mainWindow = nullptr;
    // The 3D view; the callbacks reach its model through it.
    GLWindow* glWindow = nullptr;
    Fl_Box* logoBox = nullptr;
    Fl_Hor_Nice_Slider* scaleSlider = nullptr;
    // Never created; kept for the zoom and layout callbacks that refer to it.
    Fl_Valuator* zoomSlider = nullptr;
    Fl_Float_Input* scaleInput = nullptr;

    Fl_Menu_Bar* menuBar = nullptr;
    // The tool column and the windows the menu opens.
    Fl_Window* controlsWindow = nullptr;
    Fl_Window* consoleWindow = nullptr;
    Fl_Window* aboutWindow = nullptr;
    Fl_Window* filterSettingsWindow = nullptr;
    Fl_Window* editHeatmapWindow = nullptr;
    Fl_Window* statisticsWindow = nullptr;

    // The tool column's buttons that other parts show, hide or press.
    Fl_Button* openButton = nullptr;
    Fl_Button* cropButton = nullptr;
    Fl_Button* profilerButton = nullptr;
    Fl_Button* swapPinsButton = nullptr;
    Fl_Button* noProfileButton = nullptr;
    Fl_Button* infoButton = nullptr;
    Fl_Button* exportProfileButton = nullptr;

    bool heatmapShown = true;
    bool detailsHidden = true;
    bool fullscreenOn = false;
    bool detailedRenderingState = false;
};

// The main window: its parts, and what outlives a shell (the status text, the open result and
// the details panel's text buffers).
class MainUi : public ShellParts {
  public:
    MainUi();

    // Written by the measurement request; no display shows it.
    Fl_Text_Buffer* statusBuffer = nullptr;
    // The open result: every way of opening a file opens it here, and the windows that show it
    // read it here.
    zelvar::ResultDocument document;
    // The side panel of result values.
    DetailsPanel detailsPanel;

    // Hides the start screen's logo and shows the 3D view, those of them that are built.
    void showView();
};

extern MainUi mainUi;

// Folder of the executable; every resource path starts here.
extern std::string exeDirectory;
extern std::string commandLineFile;
// Text of the console window.
extern Fl_Text_Buffer* consoleBuffer;
// The camera distance as text; no display shows it.
extern Fl_Text_Buffer* zoomTextBuffer;

extern Fl_Float_Input* cropMaxInput;
extern Fl_Float_Input* cropMinInput;

extern bool cropManual;

// exeDirectory joined with a resource path such as "\resources\Icons\open.png".
std::string resourceFile(const char* relative);

// The image of a resource file from the toolkit's shared-image cache, as a copy of w x h pixels
// when a size is given; null when it cannot be read.
Fl_Shared_Image* sharedImage(const char* relative, int w = 0, int h = 0);
// An icon of "\resources\Icons\" by its file name, likewise.
Fl_Shared_Image* iconImage(const char* name, int w = 0, int h = 0);

// Appends the text and a newline to the console buffer.
void printConsole(const char* text);

// Callback that hides the widget passed as user data.
void hide_cb(Fl_Widget* widget, void* target);
