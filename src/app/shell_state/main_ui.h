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

class MainUi {
  public:
    MainUi();

    Fl_Window* mainWindow = nullptr;
    // The 3D view; the callbacks reach its model through it.
    GLWindow* glWindow = nullptr;
    Fl_Box* logoBox = nullptr;
    // Written by the measurement request; no display shows it.
    Fl_Text_Buffer* statusBuffer = nullptr;
    Fl_Hor_Nice_Slider* scaleSlider = nullptr;
    // Never created; kept for the zoom and layout callbacks that refer to it.
    Fl_Valuator* zoomSlider = nullptr;
    Fl_Float_Input* scaleInput = nullptr;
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

extern Fl_Menu_Bar* menuBar;
extern Fl_Window* controlsWindow;
extern Fl_Window* consoleWindow;
extern Fl_Window* aboutWindow;
extern Fl_Window* filterSettingsWindow;
extern Fl_Window* editHeatmapWindow;

extern Fl_Button* openButton;
extern Fl_Button* cropButton;
extern Fl_Button* profilerButton;
extern Fl_Button* swapPinsButton;
extern Fl_Button* noProfileButton;
extern Fl_Button* infoButton;
extern Fl_Button* exportProfileButton;
extern Fl_Float_Input* cropMaxInput;
extern Fl_Float_Input* cropMinInput;

extern bool heatmapShown;
extern bool detailsHidden;
extern bool cropManual;
extern bool fullscreenOn;
extern bool detailedRenderingState;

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
