// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "tests/gui/database_pages_fixture.h"

#include "app/pages/virtual_keyboard.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/shell_fixture.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <memory>
#include <optional>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace pagetest {

namespace {

template <class Container> void insertAll(std::set<Fl_Widget*>& set, const Container& widgets) {
    for (Fl_Widget* widget : widgets) {
        set.insert(widget);
    }
}

void insertTagPage(std::set<Fl_Widget*>& set) {
    const DatabasePanel& p = panel();
    set.insert({p.addTagButton, p.listUpButton, p.listDownButton});
    insertAll(set, p.tagRowDisplays);
    insertAll(set, p.deleteTagButtons);
}

// The widgets each page consists of, read from the panel's fields.
std::set<Fl_Widget*> widgetsOf(DatabasePage page, bool browser) {
    const DatabasePanel& p = panel();
    std::set<Fl_Widget*> set;
    switch (page) {
    case PAGE_MAIN_MENU:
        set = {p.newProjectButton, p.openProjectButton, p.exportProjectsButton, p.newSchemaButton,
               p.modifySchemasButton};
        break;
    case PAGE_NEW_PROJECT:
        set = {p.newProjectTitle,       p.projectNameLabel, p.attachSchemaButton,
               p.attachedSchemaDisplay, p.choiceUpButton,   p.choiceDownButton,
               p.saveProjectButton,     p.projectNameInput, p.projectErrorDisplay};
        insertAll(set, p.schemaChoiceButtons);
        break;
    case PAGE_NEW_SCHEMA:
    case PAGE_EDIT_SCHEMA:
        set = {p.schemaTitle,      p.schemaNameLabel,     p.schemaNameInput,
               p.fieldLabel,       p.fieldNameInput,      p.schemaErrorDisplay,
               p.saveSchemaButton, p.schemaNameKeyButton, p.fieldKeyButton};
        insertTagPage(set);
        if (page == PAGE_EDIT_SCHEMA) {
            set.insert(p.deleteSchemaButton);
        }
        break;
    case PAGE_SAVED_PROJECTS:
    case PAGE_SAVED_SCHEMAS:
        set = {page == PAGE_SAVED_PROJECTS ? static_cast<Fl_Widget*>(p.savedProjectsTitle)
                                           : p.savedSchemasTitle,
               p.listUpButton, p.listDownButton, p.listErrorDisplay};
        insertAll(set, p.listRowBoxes);
        insertAll(set, p.listRowButtons);
        break;
    case PAGE_FIELD_ASSIGNMENT:
        set = {p.fieldAssignmentTitle, p.prevButton,     p.nextButton,       p.fieldPrompt,
               p.fieldValueInput,      p.fieldKeyButton, p.fieldErrorDisplay};
        break;
    case PAGE_NEW_BATCH_LAYOUT:
        set = {p.layoutTitle, p.layoutNameLabel,    p.layoutNameInput,  p.tagLabel,
               p.tagInput,    p.layoutErrorDisplay, p.saveLayoutButton, p.layoutNameKeyButton,
               p.tagKeyButton};
        insertTagPage(set);
        break;
    case PAGE_PROJECT:
        if (browser) {
            set = {p.levelUpButton, p.navUpButton, p.navDownButton, p.browserErrorDisplay};
            insertAll(set, p.batchRowBoxes);
            insertAll(set, p.batchRowButtons);
            insertAll(set, p.batchCellDisplays);
            for (const auto& cells : p.resultDisplays) {
                for (Fl_Text_Display* cell : cells) {
                    if (cell != nullptr) {
                        set.insert(cell);
                    }
                }
            }
        } else {
            set = {p.projectTitle,        p.newBatchButton,         p.viewBatchesButton,
                   p.closeProjectButton,  p.exportProjectButton,    p.editTagsButton,
                   p.deleteProjectButton, p.projectPageErrorDisplay};
        }
        break;
    }
    return set;
}

// Every widget field of the pages and the browser, the back button aside.
std::vector<Fl_Widget*> everyPageField() {
    const DatabasePanel& p = panel();
    std::vector<Fl_Widget*> fields = {p.confirmWindow,
                                      p.navUpButton,
                                      p.navDownButton,
                                      p.levelUpButton,
                                      p.newProjectButton,
                                      p.openProjectButton,
                                      p.exportProjectsButton,
                                      p.saveProjectButton,
                                      p.viewBatchesButton,
                                      p.closeProjectButton,
                                      p.deleteProjectButton,
                                      p.editTagsButton,
                                      p.exportProjectButton,
                                      p.newBatchButton,
                                      p.newSchemaButton,
                                      p.attachSchemaButton,
                                      p.addTagButton,
                                      p.listUpButton,
                                      p.listDownButton,
                                      p.saveSchemaButton,
                                      p.modifySchemasButton,
                                      p.choiceUpButton,
                                      p.choiceDownButton,
                                      p.schemaNameKeyButton,
                                      p.fieldKeyButton,
                                      p.nextButton,
                                      p.prevButton,
                                      p.deleteSchemaButton,
                                      p.confirmButton,
                                      p.cancelButton,
                                      p.layoutNameKeyButton,
                                      p.tagKeyButton,
                                      p.saveLayoutButton,
                                      p.projectNameLabel,
                                      p.schemaTitle,
                                      p.schemaNameLabel,
                                      p.savedProjectsTitle,
                                      p.newProjectTitle,
                                      p.fieldLabel,
                                      p.schemaErrorDisplay,
                                      p.attachedSchemaDisplay,
                                      p.fieldPrompt,
                                      p.fieldAssignmentTitle,
                                      p.projectTitle,
                                      p.savedSchemasTitle,
                                      p.confirmText,
                                      p.layoutTitle,
                                      p.layoutNameLabel,
                                      p.tagLabel,
                                      p.layoutErrorDisplay,
                                      p.projectErrorDisplay,
                                      p.fieldErrorDisplay,
                                      p.projectPageErrorDisplay,
                                      p.listErrorDisplay,
                                      p.browserErrorDisplay,
                                      p.projectNameInput,
                                      p.schemaNameInput,
                                      p.fieldNameInput,
                                      p.fieldValueInput,
                                      p.layoutNameInput,
                                      p.tagInput};
    fields.insert(fields.end(), p.batchRowButtons.begin(), p.batchRowButtons.end());
    fields.insert(fields.end(), p.listRowButtons.begin(), p.listRowButtons.end());
    fields.insert(fields.end(), p.deleteTagButtons.begin(), p.deleteTagButtons.end());
    fields.insert(fields.end(), p.schemaChoiceButtons.begin(), p.schemaChoiceButtons.end());
    fields.insert(fields.end(), p.batchRowBoxes.begin(), p.batchRowBoxes.end());
    fields.insert(fields.end(), p.listRowBoxes.begin(), p.listRowBoxes.end());
    fields.insert(fields.end(), p.tagRowDisplays.begin(), p.tagRowDisplays.end());
    fields.insert(fields.end(), p.batchCellDisplays.begin(), p.batchCellDisplays.end());
    for (const auto& cells : p.resultDisplays) {
        fields.insert(fields.end(), cells.begin(), cells.end());
    }
    return fields;
}

bool hasBackButton(DatabasePage page) {
    return page != PAGE_MAIN_MENU && page != PAGE_PROJECT;
}

} // namespace

DatabasePanel& panel() {
    return databasePanel;
}

void settleAll() {
    // One turn of the event loop deletes the widgets whose deletion was deferred.
    Fl::check();
    shelltest::settle();
}

void press(Fl_Widget* widget) {
    ASSERT_NE(widget, nullptr);
    widget->do_callback();
    settleAll();
}

bool click(Fl_Widget* widget, const std::function<bool()>& done) {
    Fl_Window* window = widget->as_window() != nullptr ? widget->as_window() : widget->window();
    const std::string id = std::to_string(fl_xid(window));
    const std::string x = std::to_string(widget->x() + widget->w() / 2);
    const std::string y = std::to_string(widget->y() + widget->h() / 2);
    std::vector<std::string> words = {"xdotool", "mousemove", "--window", id, x, y, "click", "1"};
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "xdotool", nullptr, nullptr, arguments.data(), environ) != 0) {
        ADD_FAILURE() << "xdotool cannot be started";
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
    // The deadline only ends a test whose click never arrives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Fl::wait(0.05);
    }
    settleAll();
    return true;
}

void type(Fl_Input* input, const char* text) {
    ASSERT_NE(input, nullptr);
    input->value(text);
}

std::string textOf(const Fl_Text_Display* display) {
    char* text = display->buffer()->text();
    std::string copy(text);
    std::free(text);
    return copy;
}

std::string inputText(const Fl_Input* input) {
    return input->value();
}

std::string shownTitle() {
    Fl_Window* window = panel().pageWindow;
    for (int i = 0; i < window->children(); ++i) {
        const auto* display = dynamic_cast<const Fl_Text_Display*>(window->child(i));
        if (display != nullptr && display->x() == 70 && display->y() == 10) {
            return textOf(display);
        }
    }
    return "";
}

void expectPage(DatabasePage page, const std::string& title, bool browser) {
    DatabasePanel& p = panel();
    EXPECT_EQ(pageState, page);
    std::set<Fl_Widget*> expected = widgetsOf(page, browser);
    EXPECT_FALSE(expected.contains(nullptr)) << "a widget of page " << page << " is missing";
    expected.insert(p.backButton);
    if (page == PAGE_EDIT_SCHEMA && p.confirmWindow != nullptr) {
        expected.insert(p.confirmWindow);
    }
    std::set<Fl_Widget*> children;
    for (int i = 0; i < p.pageWindow->children(); ++i) {
        children.insert(p.pageWindow->child(i));
    }
    EXPECT_EQ(children, expected) << "children of the panel on page " << page;
    // The confirmation's widgets are children of its window.
    std::set<Fl_Widget*> fields = expected;
    if (expected.contains(p.confirmWindow)) {
        fields.insert({p.confirmText, p.confirmButton, p.cancelButton});
    }
    std::size_t filled = 0;
    for (Fl_Widget* field : everyPageField()) {
        filled += field != nullptr ? 1 : 0;
        EXPECT_TRUE(field == nullptr || fields.contains(field))
            << "a field holds a widget of another page";
    }
    EXPECT_EQ(filled + 1, fields.size());
    EXPECT_EQ(shownTitle(), title);
    EXPECT_EQ(p.backButton->visible() != 0, hasBackButton(page)) << "back button on " << page;
    if (page == PAGE_MAIN_MENU) {
        // Added last, the one back button lies above the menu.
        EXPECT_EQ(p.pageWindow->child(p.pageWindow->children() - 1), p.backButton);
    }
}

namespace {

struct Ink {
    int left;
    int top;
    int right;
    int bottom;
};

// Where the display's pixels are lit (white text, or red error text), inside its rectangle.
std::optional<Ink> inkOf(Fl_Text_Display* display) {
    display->window()->make_current();
    const int w = display->w();
    const int h = display->h();
    const std::unique_ptr<uchar[]> rgb(fl_read_image(nullptr, display->x(), display->y(), w, h));
    std::optional<Ink> ink;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uchar* pixel = &rgb[(y * w + x) * 3];
            if (std::max({pixel[0], pixel[1], pixel[2]}) <= 128) {
                continue;
            }
            if (!ink) {
                ink = Ink{x, y, x, y};
            }
            ink = Ink{std::min(ink->left, x), std::min(ink->top, y), std::max(ink->right, x),
                      std::max(ink->bottom, y)};
        }
    }
    return ink;
}

} // namespace

void expectWholeTexts() {
    settleAll();
    Fl_Window* window = panel().pageWindow;
    int checked = 0;
    for (int i = 0; i < window->children(); ++i) {
        // The displays in the pages' own style: light text on the black panel, without a box.
        auto* display = dynamic_cast<Fl_Text_Display*>(window->child(i));
        if (display == nullptr || display->box() != FL_NO_BOX || !display->visible() ||
            textOf(display).empty()) {
            continue;
        }
        ++checked;
        const std::string text = textOf(display);
        SCOPED_TRACE("the display of \"" + text + "\"");
        for (int k = 0; k < display->children(); ++k) {
            EXPECT_FALSE(display->child(k)->visible()) << "a scroll bar is on";
        }
        const std::optional<Ink> ink = inkOf(display);
        ASSERT_TRUE(ink.has_value()) << "no text drawn";
        EXPECT_GT(ink->top, 0) << "cut at the top";
        EXPECT_LT(ink->bottom, display->h() - 1) << "cut at the bottom";
        EXPECT_GT(ink->left, 0) << "cut at the left";
        EXPECT_LT(ink->right, display->w() - 1) << "cut at the right";
        // As tall as the text's own ink in the display's font and size, less a pixel of
        // anti-aliasing at each edge: a text laid out for a smaller size loses its top.
        fl_font(display->textfont(), display->textsize());
        int dx = 0, dy = 0, width = 0, height = 0;
        fl_text_extents(text.c_str(), dx, dy, width, height);
        EXPECT_GE(ink->bottom - ink->top + 1, height - 2) << "not the whole height";
    }
    EXPECT_GT(checked, 0) << "no text shown";
}

int keyboardWindows() {
    int count = 0;
    for (int i = 0; i < mainUi.mainWindow->children(); ++i) {
        const Fl_Widget* child = mainUi.mainWindow->child(i);
        if (child->label() != nullptr && std::string(child->label()) == "Keyboard Window") {
            ++count;
        }
    }
    return count;
}

void expectKeyboard(bool up) {
    EXPECT_EQ(virtualKeyboard.keyboardShown, up);
    EXPECT_EQ(keyboardWindows(), up ? 1 : 0);
    EXPECT_EQ(virtualKeyboard.keyboardWindow != nullptr, up);
}

Fl_Widget* key(const std::string& label) {
    for (Fl_Button* button : virtualKeyboard.keys) {
        if (button != nullptr && button->label() != nullptr && label == button->label()) {
            return button;
        }
    }
    return nullptr;
}

void PanelTest::SetUpTestSuite() {
    if (panel().pageWindow != nullptr) {
        return;
    }
    shelltest::showAndSettle(mainUi.mainWindow);
    panel().buildPanelWindow();
    shelltest::showAndSettle(panel().pageWindow);
}

void PanelTest::SetUp() {
    ASSERT_EQ(pageState, PAGE_MAIN_MENU);
    projectOffset = 0;
    schemaOffset = 0;
    schemaChoiceOffset = 0;
    virtualKeyboard.upperCase = false;
}

void PanelTest::TearDown() {
    // Back to the main menu, the way a user would go.
    for (int i = 0; i < 4 && pageState != PAGE_MAIN_MENU; ++i) {
        if (pageState == PAGE_PROJECT) {
            if (panel().levelUpButton != nullptr) {
                press(panel().levelUpButton);
            }
            press(panel().closeProjectButton);
        } else {
            press(panel().backButton);
        }
    }
    EXPECT_EQ(pageState, PAGE_MAIN_MENU);
    virtualKeyboard.dispose();
    settleAll();
}

} // namespace pagetest
