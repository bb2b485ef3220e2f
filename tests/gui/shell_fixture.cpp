// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "tests/gui/shell_fixture.h"

#include "app/shell/main_window.h"
#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <FL/x.H>

#include <cstring>
#include <memory>

namespace shelltest {

namespace {

// Filled once by the environment's SetUp and read by every test through startState.
StartState recorded{};

// gtest runs SetUp once, before any test. It is registered from a namespace-scope initializer, and
// gtest takes ownership of the environment.
class ShellEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // The display is opened first so that the toolkit's X connection exists before any window
        // is built.
        fl_open_display();
        exeDirectory = ZELVAR_RESOURCE_ROOT;
        buildMainWindow();
        // As the program's start does: store operations wake the event loop from a worker.
        Fl::lock();
        // Visibility is recorded right after the build, before any test shows or hides a window.
        recorded = {mainUi.mainWindow->visible() != 0, mainUi.glWindow->visible() != 0,
                    mainUi.consoleWindow->visible() != 0, mainUi.aboutWindow->visible() != 0,
                    mainUi.filterSettingsWindow->visible() != 0};
    }
};

// Only the initializer's side effect, the registration, matters; the variable itself is never
// read.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new ShellEnvironment);

} // namespace

const StartState& startState() {
    return recorded;
}

void showAndSettle(Fl_Window* window) {
    window->show();
    settle();
}

Fl_Window* shownWindow(const std::string& title) {
    // The loop walks the toolkit's list of shown top-level windows and returns the first one whose
    // label equals the title exactly; unlabelled windows are skipped.
    for (Fl_Window* window = Fl::first_window(); window != nullptr;
         window = Fl::next_window(window)) {
        if (window->label() != nullptr && title == window->label()) {
            return window;
        }
    }
    return nullptr;
}

std::vector<unsigned char> readPixels(Fl_Window* window, int x, int y, int w, int h) {
    // make_current makes fl_read_image read from this window. With a null buffer and no alpha, the
    // toolkit allocates w * h * 3 bytes with new[], which the unique_ptr of an array frees.
    window->make_current();
    std::unique_ptr<unsigned char[]> data(fl_read_image(nullptr, x, y, w, h));
    return std::vector<unsigned char>(data.get(), data.get() + static_cast<size_t>(w * h * 3));
}

Size pngSize(const std::string& relative) {
    Fl_PNG_Image image(resourceFile(relative.c_str()).c_str());
    return {image.w(), image.h()};
}

namespace {

// How far an input field has scrolled its text to the left, which the toolkit keeps to itself.
struct ScrollPeek : Fl_Input_ {
    // A pointer to the protected xscroll is taken in the derived class's scope and then applied to
    // a plain Fl_Input_, so no ScrollPeek object is ever made.
    static int of(const Fl_Input_& field) { return (field.*(&ScrollPeek::xscroll))(); }
};

} // namespace

bool showsWholeText(const Fl_Input_* field) {
    // The field's font is set so that fl_width measures the text as it is drawn. The inside width
    // is the field's width less its box's horizontal borders.
    fl_font(field->textfont(), field->textsize());
    return ScrollPeek::of(*field) == 0 &&
           fl_width(field->value()) <= field->w() - Fl::box_dw(field->box());
}

Rect geometry(const Fl_Widget* widget) {
    return {widget->x(), widget->y(), widget->w(), widget->h()};
}

// User data is stored as a pointer-sized integer code, and this casts it back.
long userCode(const Fl_Widget* widget) {
    return reinterpret_cast<long>(widget->user_data());
}

std::string imageName(const Fl_Widget* widget) {
    // image() is not const, hence the const_cast. Only shared images carry a file name; any other
    // image gives "".
    auto* image = dynamic_cast<Fl_Shared_Image*>(const_cast<Fl_Widget*>(widget)->image());
    return image != nullptr ? image->name() : "";
}

std::vector<Fl_Widget*> toolControls() {
    // The controls window's first child is taken as the column. If it is not a group, the list
    // stays empty. Scroll bars that the column holds among its children are left out.
    const auto* column = dynamic_cast<const Fl_Group*>(mainUi.controlsWindow->child(0));
    std::vector<Fl_Widget*> controls;
    for (int i = 0; column != nullptr && i < column->children(); ++i) {
        if (dynamic_cast<Fl_Scrollbar*>(column->child(i)) == nullptr) {
            controls.push_back(column->child(i));
        }
    }
    return controls;
}

Fl_Widget* toolWidget(Fl_Callback* callback, long code) {
    for (Fl_Widget* widget : toolControls()) {
        // Both the callback and the code must match. On no match the failure is recorded but the
        // test goes on.
        if (widget->callback() == callback && userCode(widget) == code) {
            return widget;
        }
    }
    ADD_FAILURE() << "no tool widget with user data " << code;
    return nullptr;
}

// The standard output written by the callback and by the drawing after it is captured and thrown
// away.
void press(Fl_Widget* widget) {
    testing::internal::CaptureStdout();
    widget->do_callback();
    settle();
    testing::internal::GetCapturedStdout();
}

Fl_Widget* childLabelled(const Fl_Group* group, const std::string& label) {
    for (int i = 0; i < group->children(); ++i) {
        Fl_Widget* child = group->child(i);
        if (child->label() != nullptr && label == child->label()) {
            return child;
        }
    }
    return nullptr;
}

namespace {

// Set by answerNextModal and read once by the timer when a modal window appears.
void (*modalAnswer)(Fl_Window&) = nullptr;

void answerWhenModal(void*) {
    // The timer polls every 0.05 s until some window is modal, then answers it once and does not
    // re-arm, so each answerNextModal answers at most one window.
    Fl_Window* window = Fl::modal();
    if (window == nullptr) {
        Fl::repeat_timeout(0.05, answerWhenModal);
        return;
    }
    modalAnswer(*window);
}

} // namespace

void answerNextModal(void (*answer)(Fl_Window& window)) {
    modalAnswer = answer;
    Fl::add_timeout(0.05, answerWhenModal);
}

void stopAnswering() {
    // Removes a poll still pending, so that a modal window that never came leaves no timer for the
    // next test.
    Fl::remove_timeout(answerWhenModal);
}

} // namespace shelltest
