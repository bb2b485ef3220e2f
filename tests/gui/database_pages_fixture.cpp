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
#include <cmath>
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

// The pages with a tag list share one layout.
std::set<Fl_Widget*> tagPage(bool editSchema) {
    const TagListPage& page = panel().tagList;
    std::set<Fl_Widget*> set = {page.title,        page.nameLabel,      page.nameInput,
                                page.tagLabel,     page.tagInput,       page.addTagButton,
                                page.listUpButton, page.listDownButton, page.errorLine,
                                page.saveButton,   page.nameKeyButton,  page.tagKeyButton};
    insertAll(set, page.tagRowDisplays);
    insertAll(set, page.deleteTagButtons);
    if (editSchema) {
        set.insert(page.deleteSchemaButton);
    }
    return set;
}

// The widgets each page consists of, read from the page's fields.
std::set<Fl_Widget*> widgetsOf(DatabasePage page, bool browser) {
    const DatabasePanel& p = panel();
    std::set<Fl_Widget*> set;
    switch (page) {
    case PAGE_MAIN_MENU:
        set = {p.mainMenu.newProjectButton, p.mainMenu.openProjectButton,
               p.mainMenu.exportProjectsButton, p.mainMenu.newSchemaButton,
               p.mainMenu.modifySchemasButton};
        break;
    case PAGE_NEW_PROJECT:
        set = {p.newProject.newProjectTitle,    p.newProject.projectNameLabel,
               p.newProject.attachSchemaButton, p.newProject.attachedSchemaDisplay,
               p.newProject.choiceUpButton,     p.newProject.choiceDownButton,
               p.newProject.saveProjectButton,  p.newProject.projectNameInput,
               p.newProject.errorLine};
        insertAll(set, p.newProject.schemaChoiceButtons);
        break;
    case PAGE_NEW_SCHEMA:
    case PAGE_NEW_BATCH_LAYOUT:
        set = tagPage(false);
        break;
    case PAGE_EDIT_SCHEMA:
        set = tagPage(true);
        break;
    case PAGE_SAVED_PROJECTS:
    case PAGE_SAVED_SCHEMAS:
        set = {p.savedList.title, p.savedList.listUpButton, p.savedList.listDownButton,
               p.savedList.errorLine};
        insertAll(set, p.savedList.listRowBoxes);
        insertAll(set, p.savedList.listRowButtons);
        break;
    case PAGE_FIELD_ASSIGNMENT:
        set = {p.fieldAssignment.fieldAssignmentTitle,
               p.fieldAssignment.prevButton,
               p.fieldAssignment.nextButton,
               p.fieldAssignment.fieldPrompt,
               p.fieldAssignment.fieldValueInput,
               p.fieldAssignment.fieldKeyButton,
               p.fieldAssignment.errorLine};
        break;
    case PAGE_PROJECT:
        if (browser) {
            set = {p.browser.levelUpButton, p.browser.navUpButton, p.browser.navDownButton,
                   p.browser.errorLine};
            insertAll(set, p.browser.batchRowBoxes);
            insertAll(set, p.browser.batchRowButtons);
            insertAll(set, p.browser.batchCellDisplays);
            for (const auto& cells : p.browser.resultDisplays) {
                for (Fl_Text_Display* cell : cells) {
                    if (cell != nullptr) {
                        set.insert(cell);
                    }
                }
            }
        } else {
            set = {p.projectPage.projectTitle,        p.projectPage.newBatchButton,
                   p.projectPage.viewBatchesButton,   p.projectPage.closeProjectButton,
                   p.projectPage.exportProjectButton, p.projectPage.editTagsButton,
                   p.projectPage.deleteProjectButton, p.projectPage.errorLine};
        }
        break;
    }
    return set;
}

template <class Container>
void appendAll(std::vector<Fl_Widget*>& fields, const Container& widgets) {
    fields.insert(fields.end(), widgets.begin(), widgets.end());
}

// Every widget field of the pages and the browser, the back button aside.
std::vector<Fl_Widget*> everyPageField() {
    const DatabasePanel& p = panel();
    const MainMenuPage& menu = p.mainMenu;
    const NewProjectPage& newProject = p.newProject;
    const FieldAssignmentPage& field = p.fieldAssignment;
    const ListPage& list = p.savedList;
    const TagListPage& tags = p.tagList;
    const ProjectPage& project = p.projectPage;
    const BrowserPane& browser = p.browser;
    std::vector<Fl_Widget*> fields = {menu.newProjectButton,
                                      menu.openProjectButton,
                                      menu.exportProjectsButton,
                                      menu.newSchemaButton,
                                      menu.modifySchemasButton,
                                      newProject.newProjectTitle,
                                      newProject.projectNameLabel,
                                      newProject.attachSchemaButton,
                                      newProject.attachedSchemaDisplay,
                                      newProject.choiceUpButton,
                                      newProject.choiceDownButton,
                                      newProject.saveProjectButton,
                                      newProject.projectNameInput,
                                      newProject.errorLine,
                                      field.fieldAssignmentTitle,
                                      field.prevButton,
                                      field.nextButton,
                                      field.fieldPrompt,
                                      field.fieldValueInput,
                                      field.fieldKeyButton,
                                      field.errorLine,
                                      list.title,
                                      list.listUpButton,
                                      list.listDownButton,
                                      list.errorLine,
                                      tags.title,
                                      tags.nameLabel,
                                      tags.nameInput,
                                      tags.tagLabel,
                                      tags.tagInput,
                                      tags.addTagButton,
                                      tags.listUpButton,
                                      tags.listDownButton,
                                      tags.errorLine,
                                      tags.saveButton,
                                      tags.nameKeyButton,
                                      tags.tagKeyButton,
                                      tags.deleteSchemaButton,
                                      tags.confirmWindow,
                                      tags.confirmText,
                                      tags.confirmButton,
                                      tags.cancelButton,
                                      project.projectTitle,
                                      project.newBatchButton,
                                      project.viewBatchesButton,
                                      project.closeProjectButton,
                                      project.exportProjectButton,
                                      project.editTagsButton,
                                      project.deleteProjectButton,
                                      project.errorLine,
                                      browser.navUpButton,
                                      browser.navDownButton,
                                      browser.levelUpButton,
                                      browser.errorLine};
    appendAll(fields, newProject.schemaChoiceButtons);
    appendAll(fields, list.listRowBoxes);
    appendAll(fields, list.listRowButtons);
    appendAll(fields, tags.tagRowDisplays);
    appendAll(fields, tags.deleteTagButtons);
    appendAll(fields, browser.batchRowButtons);
    appendAll(fields, browser.batchRowBoxes);
    appendAll(fields, browser.batchCellDisplays);
    for (const auto& cells : browser.resultDisplays) {
        appendAll(fields, cells);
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
    if (page == PAGE_EDIT_SCHEMA && p.tagList.confirmWindow != nullptr) {
        expected.insert(p.tagList.confirmWindow);
    }
    std::set<Fl_Widget*> children;
    for (int i = 0; i < p.pageWindow->children(); ++i) {
        children.insert(p.pageWindow->child(i));
    }
    EXPECT_EQ(children, expected) << "children of the panel on page " << page;
    // The confirmation's widgets are children of its window.
    std::set<Fl_Widget*> fields = expected;
    if (expected.contains(p.tagList.confirmWindow)) {
        fields.insert({p.tagList.confirmText, p.tagList.confirmButton, p.tagList.cancelButton});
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

// The display's text area, which the toolkit keeps to the display and its subclasses.
struct TextArea : Fl_Text_Display {
    static int width(const Fl_Text_Display& display) { return (display.*(&TextArea::text_area)).w; }
};

} // namespace

int textWidth(const Fl_Text_Display* display) {
    fl_font(display->textfont(), display->textsize());
    return static_cast<int>(std::ceil(fl_width(textOf(display).c_str())));
}

int textRoom(const Fl_Text_Display* display) {
    return TextArea::width(*display);
}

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
        // A text wider than the display is cut at its right margin, clear of the edge.
        EXPECT_LE(textWidth(display), textRoom(display)) << "cut at the right margin";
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
            if (panel().browser.levelUpButton != nullptr) {
                press(panel().browser.levelUpButton);
            }
            press(panel().projectPage.closeProjectButton);
        } else {
            press(panel().backButton);
        }
    }
    EXPECT_EQ(pageState, PAGE_MAIN_MENU);
    virtualKeyboard.dispose();
    settleAll();
}

} // namespace pagetest
