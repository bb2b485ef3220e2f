// A GL window that draws nothing itself: the tests make its context current and draw into it.
#pragma once

#include <GL/glew.h>

#include <FL/Fl_Gl_Window.H>

#include <memory>

namespace shelltest {

class BareGlWindow : public Fl_Gl_Window {
  public:
    BareGlWindow(int w, int h, const char* label) : Fl_Gl_Window(0, 0, w, h, label) {}
    void draw() override {}
};

// Shows the window, makes its context current and loads the GL entry points; null when they
// cannot be loaded.
std::unique_ptr<BareGlWindow> openBareGlWindow(int w, int h, const char* label);

} // namespace shelltest
