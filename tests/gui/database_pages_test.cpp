// The database panel in the running shell, driven through its real buttons: every move of the
// page table, projects with schemas and values down to the rows of their files, the schema and
// layout pages' tag lists and confirmations, and the on-screen keyboard.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/pages/database_panel.h"
#include "app/pages/store_setting_actions.h"
#include "app/pages/store_wait.h"
#include "app/pages/virtual_keyboard.h"
#include "app/settings/settings_window.h"
#include "app/settings/store_setting_field.h"
#include "app/shell_state/main_ui.h"
#include "data/store/measurement_database.h"
#include "tests/gui/database_pages_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/unit/store_fixture.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using pagetest::click;
using pagetest::expectKeyboard;
using pagetest::expectPage;
using pagetest::inputText;
using pagetest::key;
using pagetest::panel;
using pagetest::PanelTest;
using pagetest::press;
using pagetest::textOf;
using pagetest::type;
using storetest::readRows;
using storetest::Rows;
using storetest::shellLines;
using storetest::tableNames;
using Texts = std::vector<std::string>;

// Runs the widget's callback and checks that the widget outlived it, then that the event loop
// deleted it: a widget that its own callback tears down goes through the deferred deletion.
void pressSelfRemoving(Fl_Widget* widget) {
    ASSERT_NE(widget, nullptr);
    Fl_Widget_Tracker tracker(widget);
    widget->do_callback();
    EXPECT_TRUE(tracker.exists()) << "deleted while its callback ran";
    EXPECT_FALSE(widget->visible_r()) << "still shown";
    pagetest::settleAll();
    EXPECT_TRUE(tracker.deleted()) << "never deleted";
}

const std::string hostile = "a'b); DROP TABLE PROJECTS;--";

struct Step {
    const char* what;
    std::function<void()> act;
    DatabasePage page;
    std::string title;
    bool keyboard = false;
    bool browser = false;
};

void addTag(Fl_Input* input, const char* tag) {
    type(input, tag);
    press(panel().tagList.addTagButton);
}

void expectError(const Fl_Text_Display* line, const std::string& message) {
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->visible());
    EXPECT_EQ(textOf(line), message);
}

// The texts of the tag rows shown, top to bottom, each with its delete button.
Texts shownTags() {
    Texts tags;
    for (int k = 0; k < TagListPage::tagRowCount; ++k) {
        const Fl_Text_Display* row = panel().tagList.tagRowDisplays[k];
        EXPECT_EQ(row->visible(), panel().tagList.deleteTagButtons[k]->visible()) << "row " << k;
        if (row->visible()) {
            tags.push_back(textOf(row));
        }
    }
    return tags;
}

struct Arrows {
    bool up;
    bool down;
    bool operator==(const Arrows&) const = default;
};

// The arrows of the tag list or saved-name list shown.
Arrows listArrows() {
    const DatabasePanel& p = panel();
    const bool tags = p.tagList.listUpButton != nullptr;
    const Fl_Button* up = tags ? p.tagList.listUpButton : p.savedList.listUpButton;
    const Fl_Button* down = tags ? p.tagList.listDownButton : p.savedList.listDownButton;
    return {up->visible() != 0, down->visible() != 0};
}

// The labels of the list rows shown.
Texts shownRows() {
    Texts rows;
    for (Fl_Button* row : panel().savedList.listRowButtons) {
        if (row->visible()) {
            rows.emplace_back(row->label());
        }
    }
    return rows;
}

int rowOf(const std::string& name) {
    const Texts rows = shownRows();
    return static_cast<int>(std::ranges::find(rows, name) - rows.begin());
}

void openSchemaForEdit(const std::string& name) {
    press(panel().mainMenu.modifySchemasButton);
    press(panel().savedList.listRowButtons.at(static_cast<std::size_t>(rowOf(name))));
    ASSERT_EQ(pageState, PAGE_EDIT_SCHEMA);
}

void openProject(const std::string& name) {
    press(panel().mainMenu.openProjectButton);
    press(panel().savedList.listRowButtons.at(static_cast<std::size_t>(rowOf(name))));
    ASSERT_EQ(pageState, PAGE_PROJECT);
}

void attachSchema(const std::string& name) {
    press(panel().newProject.attachSchemaButton);
    for (Fl_Button* choice : panel().newProject.schemaChoiceButtons) {
        if (choice->visible() && name == choice->label()) {
            press(choice);
            return;
        }
    }
    ADD_FAILURE() << "no choice " << name;
}

int confirmWindows() {
    int count = 0;
    for (int i = 0; i < panel().pageWindow->children(); ++i) {
        count += panel().pageWindow->child(i)->as_window() != nullptr ? 1 : 0;
    }
    return count;
}

TEST_F(PanelTest, EveryMoveOfThePageTableByItsButtons) {
    DatabasePanel& p = panel();
    const std::vector<Step> steps = {
        {"Export Projects does nothing", [&] { press(p.mainMenu.exportProjectsButton); },
         PAGE_MAIN_MENU, ""},
        {"Back on the main menu does nothing", [&] { press(p.backButton); }, PAGE_MAIN_MENU, ""},
        {"New Project", [&] { press(p.mainMenu.newProjectButton); }, PAGE_NEW_PROJECT,
         "New Project", true},
        {"Save without a name does nothing", [&] { press(p.newProject.saveProjectButton); },
         PAGE_NEW_PROJECT, "New Project", true},
        {"Attach Schema with no schema stored", [&] { press(p.newProject.attachSchemaButton); },
         PAGE_NEW_PROJECT, "New Project", true},
        {"a name that cannot be a file name is refused on the page",
         [&] {
             type(p.newProject.projectNameInput, "../Alpha");
             press(p.newProject.saveProjectButton);
             expectError(p.newProject.errorLine, "Error, project name refused: the name holds a "
                                                 "slash or a backslash.");
         },
         PAGE_NEW_PROJECT, "New Project", true},
        {"Back from New Project", [&] { press(p.backButton); }, PAGE_MAIN_MENU, ""},
        {"New Project again", [&] { press(p.mainMenu.newProjectButton); }, PAGE_NEW_PROJECT,
         "New Project", true},
        {"Save a project without a schema",
         [&] {
             type(p.newProject.projectNameInput, "Alpha");
             press(p.newProject.saveProjectButton);
         },
         PAGE_PROJECT, "Alpha"},
        {"New Batch does nothing", [&] { press(p.projectPage.newBatchButton); }, PAGE_PROJECT,
         "Alpha"},
        {"Export Project does nothing", [&] { press(p.projectPage.exportProjectButton); },
         PAGE_PROJECT, "Alpha"},
        {"Back on the Project page does nothing", [&] { press(p.backButton); }, PAGE_PROJECT,
         "Alpha"},
        {"View Batches", [&] { press(p.projectPage.viewBatchesButton); }, PAGE_PROJECT, "", false,
         true},
        {"the browser's level up at its top", [&] { press(p.browser.levelUpButton); }, PAGE_PROJECT,
         "Alpha"},
        {"Edit Tags", [&] { press(p.projectPage.editTagsButton); }, PAGE_NEW_BATCH_LAYOUT,
         "New Batch Layout"},
        {"add, scroll and delete a tag",
         [&] {
             addTag(p.tagList.tagInput, "Shift");
             press(p.tagList.listDownButton);
             press(p.tagList.listUpButton);
             press(p.tagList.deleteTagButtons[0]);
         },
         PAGE_NEW_BATCH_LAYOUT, "New Batch Layout"},
        {"Save Layout without a name",
         [&] {
             press(p.tagList.saveButton);
             expectError(p.tagList.errorLine, "Error, No name input for layout.");
         },
         PAGE_NEW_BATCH_LAYOUT, "New Batch Layout"},
        {"Back from New Batch Layout", [&] { press(p.backButton); }, PAGE_PROJECT, "Alpha"},
        {"a layout saved",
         [&] {
             press(p.projectPage.editTagsButton);
             type(p.tagList.nameInput, "Day");
             addTag(p.tagList.tagInput, "Shift");
             press(p.tagList.saveButton);
         },
         PAGE_PROJECT, "Alpha"},
        {"Close Project", [&] { press(p.projectPage.closeProjectButton); }, PAGE_MAIN_MENU, ""},
        {"Open Existing Project", [&] { press(p.mainMenu.openProjectButton); }, PAGE_SAVED_PROJECTS,
         "Saved Projects"},
        {"the list arrows",
         [&] {
             press(p.savedList.listDownButton);
             press(p.savedList.listUpButton);
         },
         PAGE_SAVED_PROJECTS, "Saved Projects"},
        {"Back from Saved Projects", [&] { press(p.backButton); }, PAGE_MAIN_MENU, ""},
        {"a project row", [&] { openProject("Alpha"); }, PAGE_PROJECT, "Alpha"},
        {"Delete Project", [&] { press(p.projectPage.deleteProjectButton); }, PAGE_MAIN_MENU, ""},
        {"New Schema", [&] { press(p.mainMenu.newSchemaButton); }, PAGE_NEW_SCHEMA, "New Schema"},
        {"add, scroll and delete a tag",
         [&] {
             addTag(p.tagList.tagInput, "x");
             press(p.tagList.listDownButton);
             press(p.tagList.listUpButton);
             press(p.tagList.deleteTagButtons[0]);
         },
         PAGE_NEW_SCHEMA, "New Schema"},
        {"Save Schema without a name",
         [&] {
             press(p.tagList.saveButton);
             expectError(p.tagList.errorLine, "Error, No name input for schema.");
         },
         PAGE_NEW_SCHEMA, "New Schema"},
        {"Back from New Schema", [&] { press(p.backButton); }, PAGE_MAIN_MENU, ""},
        {"a schema saved",
         [&] {
             press(p.mainMenu.newSchemaButton);
             type(p.tagList.nameInput, "Panel");
             addTag(p.tagList.tagInput, "Part");
             press(p.tagList.saveButton);
         },
         PAGE_MAIN_MENU, ""},
        {"Modify Schemas", [&] { press(p.mainMenu.modifySchemasButton); }, PAGE_SAVED_SCHEMAS,
         "Saved Schemas"},
        {"the list arrows",
         [&] {
             press(p.savedList.listDownButton);
             press(p.savedList.listUpButton);
         },
         PAGE_SAVED_SCHEMAS, "Saved Schemas"},
        {"Back from Saved Schemas", [&] { press(p.backButton); }, PAGE_MAIN_MENU, ""},
        {"a schema row", [&] { openSchemaForEdit("Panel"); }, PAGE_EDIT_SCHEMA, "Edit Schema"},
        {"add, scroll and delete a tag",
         [&] {
             addTag(p.tagList.tagInput, "Colour");
             press(p.tagList.listDownButton);
             press(p.tagList.listUpButton);
             press(p.tagList.deleteTagButtons[0]);
         },
         PAGE_EDIT_SCHEMA, "Edit Schema"},
        {"Save Schema without a name",
         [&] {
             type(p.tagList.nameInput, "");
             press(p.tagList.saveButton);
             expectError(p.tagList.errorLine, "Error, No name input for schema.");
         },
         PAGE_EDIT_SCHEMA, "Edit Schema"},
        {"the delete button opens the confirmation",
         [&] {
             press(p.tagList.deleteSchemaButton);
             EXPECT_EQ(confirmWindows(), 1);
         },
         PAGE_EDIT_SCHEMA, "Edit Schema"},
        {"Cancel closes it",
         [&] {
             press(p.tagList.cancelButton);
             EXPECT_EQ(confirmWindows(), 0);
         },
         PAGE_EDIT_SCHEMA, "Edit Schema"},
        {"Save Schema",
         [&] {
             type(p.tagList.nameInput, "Panel");
             press(p.tagList.saveButton);
         },
         PAGE_SAVED_SCHEMAS, "Saved Schemas"},
        {"a schema row again", [&] { press(p.savedList.listRowButtons[0]); }, PAGE_EDIT_SCHEMA,
         "Edit Schema"},
        {"Back from Edit Schema", [&] { press(p.backButton); }, PAGE_SAVED_SCHEMAS,
         "Saved Schemas"},
        {"Confirm deletes the schema",
         [&] {
             press(p.savedList.listRowButtons[0]);
             press(p.tagList.deleteSchemaButton);
             press(p.tagList.confirmButton);
             EXPECT_TRUE(measurementDb.listSchemaNames().names.empty());
         },
         PAGE_SAVED_SCHEMAS, "Saved Schemas"},
        {"Back to the main menu", [&] { press(p.backButton); }, PAGE_MAIN_MENU, ""},
        {"a schema of two fields",
         [&] {
             press(p.mainMenu.newSchemaButton);
             type(p.tagList.nameInput, "Door");
             addTag(p.tagList.tagInput, "Part");
             addTag(p.tagList.tagInput, "Colour");
             press(p.tagList.saveButton);
         },
         PAGE_MAIN_MENU, ""},
        {"attach, Cancel, the choice arrows",
         [&] {
             press(p.mainMenu.newProjectButton);
             attachSchema("Door");
             press(p.newProject.attachSchemaButton);
             press(p.newProject.attachSchemaButton);
             press(p.newProject.choiceDownButton);
             press(p.newProject.choiceUpButton);
         },
         PAGE_NEW_PROJECT, "New Project", true},
        {"Save with a schema",
         [&] {
             attachSchema("Door");
             type(p.newProject.projectNameInput, "Beta");
             press(p.newProject.saveProjectButton);
         },
         PAGE_FIELD_ASSIGNMENT, "Field Assignment", true},
        {"Back from Field Assignment", [&] { press(p.backButton); }, PAGE_NEW_PROJECT,
         "New Project", true},
        {"Save with a schema again",
         [&] {
             attachSchema("Door");
             type(p.newProject.projectNameInput, "Beta");
             press(p.newProject.saveProjectButton);
         },
         PAGE_FIELD_ASSIGNMENT, "Field Assignment", true},
        {"Next", [&] { press(p.fieldAssignment.nextButton); }, PAGE_FIELD_ASSIGNMENT,
         "Field Assignment", true},
        {"Prev", [&] { press(p.fieldAssignment.prevButton); }, PAGE_FIELD_ASSIGNMENT,
         "Field Assignment", true},
        {"Next again", [&] { press(p.fieldAssignment.nextButton); }, PAGE_FIELD_ASSIGNMENT,
         "Field Assignment", true},
        {"Finish", [&] { press(p.fieldAssignment.nextButton); }, PAGE_PROJECT, "Beta"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        expectPage(step.page, step.title, step.browser);
        expectKeyboard(step.keyboard);
    }
    EXPECT_FALSE(std::filesystem::exists(projectPath("Alpha")));
    EXPECT_EQ(readRows(projectPath("Beta"), "SELECT SCHEMA_NAME FROM METADATA;"), (Rows{{"Door"}}));
}

// A widget of a page, the callback it must carry and the integer its user data holds.
struct Wiring {
    const char* what;
    const Fl_Widget* widget;
    Fl_Callback* callback;
    long argument = 0;
};

void expectWiring(const std::vector<Wiring>& table) {
    for (const Wiring& row : table) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.widget, nullptr);
        EXPECT_EQ(row.widget->callback(), row.callback);
        EXPECT_EQ(row.widget->argument(), row.argument);
    }
}

// The rows of a group of widgets that carry one callback, each with its own argument.
void addRows(std::vector<Wiring>& table, const char* what, const auto& widgets,
             Fl_Callback* callback, long first) {
    long argument = first;
    for (const Fl_Widget* widget : widgets) {
        table.push_back({what, widget, callback, argument++});
    }
}

TEST_F(PanelTest, EveryPageWidgetCarriesItsNamedCallbackAndArgument) {
    DatabasePanel& p = panel();
    measurementDb.insertSchema({"Part"}, "Door");
    expectWiring({
        {"back", p.backButton, pageBack_cb},
        {"New Project", p.mainMenu.newProjectButton, newProject_cb},
        {"Open Existing Project", p.mainMenu.openProjectButton, openExistingProject_cb},
        {"New Schema", p.mainMenu.newSchemaButton, newSchema_cb},
        {"Modify Schemas", p.mainMenu.modifySchemasButton, modifySchemas_cb},
    });

    press(p.mainMenu.newProjectButton);
    std::vector<Wiring> newProject = {
        {"Attach Schema", p.newProject.attachSchemaButton, attachSchema_cb},
        {"choices up", p.newProject.choiceUpButton, scrollSchemaChoices_cb, -1},
        {"choices down", p.newProject.choiceDownButton, scrollSchemaChoices_cb, 1},
        {"Save", p.newProject.saveProjectButton, saveProject_cb},
    };
    addRows(newProject, "a schema choice", p.newProject.schemaChoiceButtons, chooseSchema_cb, 1);
    expectWiring(newProject);

    attachSchema("Door");
    type(p.newProject.projectNameInput, "Alpha");
    press(p.newProject.saveProjectButton);
    expectWiring({
        {"Prev", p.fieldAssignment.prevButton, fieldAssignmentStep_cb, -1},
        {"Finish", p.fieldAssignment.nextButton, fieldAssignmentStep_cb, 1},
    });

    press(p.fieldAssignment.nextButton);
    expectWiring({
        {"New Batch", p.projectPage.newBatchButton, newBatch_cb},
        {"View Batches", p.projectPage.viewBatchesButton, viewBatches_cb},
        {"Close Project", p.projectPage.closeProjectButton, closeProject_cb, 0},
        {"Edit Tags", p.projectPage.editTagsButton, editTags_cb},
        {"Delete Project", p.projectPage.deleteProjectButton, closeProject_cb, 1},
    });

    // The tag list of the schema and batch layout pages, whose add buttons differ in name.
    const auto expectTagList = [&](Fl_Callback* add) {
        std::vector<Wiring> tagList = {
            {"add", p.tagList.addTagButton, add},
            {"tags up", p.tagList.listUpButton, scrollTags_cb, 1},
            {"tags down", p.tagList.listDownButton, scrollTags_cb, -1},
            {"save", p.tagList.saveButton, saveSchema_cb},
        };
        addRows(tagList, "a tag's delete", p.tagList.deleteTagButtons, deleteTag_cb, 1);
        expectWiring(tagList);
    };
    press(p.projectPage.editTagsButton);
    expectTagList(addLayoutTag_cb);
    press(p.backButton);
    press(p.projectPage.closeProjectButton);

    press(p.mainMenu.openProjectButton);
    std::vector<Wiring> savedProjects = {
        {"projects up", p.savedList.listUpButton, scrollProjects_cb, -1},
        {"projects down", p.savedList.listDownButton, scrollProjects_cb, 1},
    };
    addRows(savedProjects, "a project row", p.savedList.listRowButtons, selectProject_cb, 0);
    expectWiring(savedProjects);
    press(p.backButton);

    press(p.mainMenu.newSchemaButton);
    expectTagList(addSchemaField_cb);
    press(p.backButton);

    press(p.mainMenu.modifySchemasButton);
    std::vector<Wiring> savedSchemas = {
        {"schemas up", p.savedList.listUpButton, scrollSchemas_cb, 1},
        {"schemas down", p.savedList.listDownButton, scrollSchemas_cb, -1},
    };
    addRows(savedSchemas, "a schema row", p.savedList.listRowButtons, selectSchema_cb, 0);
    expectWiring(savedSchemas);

    press(p.savedList.listRowButtons[0]);
    expectTagList(addSchemaField_cb);
    press(p.tagList.deleteSchemaButton);
    expectWiring({
        {"delete schema", p.tagList.deleteSchemaButton, confirmDeleteSchema_cb, 0},
        {"Confirm", p.tagList.confirmButton, deleteSchema_cb, 0},
        {"Cancel", p.tagList.cancelButton, cancelDeleteSchema_cb},
    });
    press(p.tagList.cancelButton);
    press(p.backButton);
    press(p.backButton);
}

TEST_F(PanelTest, AProjectWithASchemaAndItsValuesReachesItsFileAndIsDeleted) {
    DatabasePanel& p = panel();
    measurementDb.insertSchema({"Part", "Colour", "Part Number"}, "Panel");
    press(p.mainMenu.newProjectButton);
    attachSchema("Panel");
    EXPECT_EQ(textOf(p.newProject.attachedSchemaDisplay), "Schema: Panel");
    EXPECT_STREQ(p.newProject.attachSchemaButton->label(), "Cancel");
    type(p.newProject.projectNameInput, "Door 7");
    press(p.newProject.saveProjectButton);

    struct Field {
        const char* prompt;
        bool prev;
        const char* next;
        const char* shown;
    };
    const auto expectField = [&](const Field& f) {
        ASSERT_EQ(pageState, PAGE_FIELD_ASSIGNMENT);
        EXPECT_EQ(textOf(p.fieldAssignment.fieldPrompt),
                  std::string("Enter a value for field: ") + f.prompt);
        EXPECT_EQ(p.fieldAssignment.prevButton->visible() != 0, f.prev);
        EXPECT_STREQ(p.fieldAssignment.nextButton->label(), f.next);
        EXPECT_EQ(inputText(p.fieldAssignment.fieldValueInput), f.shown);
    };
    expectField({"Part", false, "Next", ""});
    type(p.fieldAssignment.fieldValueInput, "A-100");
    press(p.fieldAssignment.nextButton);
    expectField({"Colour", true, "Next", ""});
    type(p.fieldAssignment.fieldValueInput, "red");
    press(p.fieldAssignment.nextButton);
    expectField({"Part Number", true, "Finish", ""});
    type(p.fieldAssignment.fieldValueInput, "typed, not kept");
    press(p.fieldAssignment.prevButton);
    expectField({"Colour", true, "Next", "red"});
    press(p.fieldAssignment.prevButton);
    expectField({"Part", false, "Next", "A-100"});
    type(p.fieldAssignment.fieldValueInput, "A-101");
    press(p.fieldAssignment.nextButton);
    expectField({"Colour", true, "Next", "red"});
    press(p.fieldAssignment.nextButton);
    expectField({"Part Number", true, "Finish", ""});
    type(p.fieldAssignment.fieldValueInput, "PN 7");
    press(p.fieldAssignment.nextButton);
    expectPage(PAGE_PROJECT, "Door 7");
    EXPECT_EQ(measurementDb.currentProject, "Door 7");

    EXPECT_EQ(shellLines(projectPath("Door 7"), "SELECT ID, SCHEMA_NAME, \"Part\", \"Colour\", "
                                                "\"Part Number\" FROM METADATA;"),
              Texts{"1|Panel|A-101|red|PN 7"});
    EXPECT_EQ(shellLines(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS;"),
              Texts{"Door 7|Panel"});

    // The assignment is over: a new project starts without a schema at the first field.
    press(p.projectPage.closeProjectButton);
    press(p.mainMenu.newProjectButton);
    EXPECT_FALSE(p.schemaAttached);
    EXPECT_TRUE(p.fieldValues.empty());
    press(p.backButton);

    openProject("Door 7");
    press(p.projectPage.deleteProjectButton);
    expectPage(PAGE_MAIN_MENU, "");
    EXPECT_FALSE(std::filesystem::exists(projectPath("Door 7")));
    press(p.mainMenu.openProjectButton);
    EXPECT_TRUE(shownRows().empty());
}

TEST_F(PanelTest, TypedTextsReachTheStoreOnlyAsValuesAndCheckedNames) {
    DatabasePanel& p = panel();
    // As a schema's name and field, typed on the schema page.
    press(p.mainMenu.newSchemaButton);
    type(p.tagList.nameInput, hostile.c_str());
    addTag(p.tagList.tagInput, hostile.c_str());
    addTag(p.tagList.tagInput, "Part");
    press(p.tagList.saveButton);
    // As a project's name and as a field value.
    press(p.mainMenu.newProjectButton);
    attachSchema(hostile);
    type(p.newProject.projectNameInput, hostile.c_str());
    press(p.newProject.saveProjectButton);
    type(p.fieldAssignment.fieldValueInput, hostile.c_str());
    press(p.fieldAssignment.nextButton);
    type(p.fieldAssignment.fieldValueInput, "x'); DROP TABLE SCHEMAS;--");
    press(p.fieldAssignment.nextButton);
    expectPage(PAGE_PROJECT, hostile);

    EXPECT_EQ(tableNames(masterPath()), (Texts{"PROJECTS", "SCHEMAS"}));
    EXPECT_EQ(shellLines(masterPath(), "SELECT NAME, FIELD FROM SCHEMAS ORDER BY ID;"),
              (Texts{hostile + "|Part", hostile + "|" + hostile}));
    EXPECT_EQ(shellLines(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS;"),
              Texts{hostile + "|" + hostile});
    EXPECT_EQ(tableNames(projectPath(hostile)), Texts{"METADATA"});
    EXPECT_EQ(readRows(projectPath(hostile), "SELECT * FROM METADATA;"),
              (Rows{{"1", hostile, hostile, "x'); DROP TABLE SCHEMAS;--"}}));
    press(p.projectPage.closeProjectButton);

    // Names the store refuses are refused on the page, by "Save" and by the keyboard's Enter,
    // and change nothing.
    const auto pathsBefore = [&] {
        Texts paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path())) {
            paths.push_back(entry.path().string());
        }
        std::ranges::sort(paths);
        return paths;
    };
    const Texts before = pathsBefore();
    press(p.mainMenu.newProjectButton);
    for (const char* refused : {"master", "../up", "a\\b"}) {
        SCOPED_TRACE(refused);
        type(p.newProject.projectNameInput, refused);
        press(p.newProject.saveProjectButton);
        ASSERT_EQ(pageState, PAGE_NEW_PROJECT);
        EXPECT_TRUE(p.newProject.errorLine->visible());
        EXPECT_TRUE(textOf(p.newProject.errorLine).starts_with("Error, project name refused: "));
        p.newProject.errorLine->hide();
        press(key("Enter"));
        EXPECT_EQ(pageState, PAGE_NEW_PROJECT);
        EXPECT_TRUE(p.newProject.errorLine->visible());
    }
    EXPECT_EQ(pathsBefore(), before);
}

TEST_F(PanelTest, TheDeleteConfirmationNeverOutlivesItsEditSchemaPage) {
    DatabasePanel& p = panel();
    measurementDb.insertSchema({"a"}, "A");
    measurementDb.insertSchema({"b"}, "B");
    openSchemaForEdit("A");
    press(p.tagList.deleteSchemaButton);
    const long indexOfA = reinterpret_cast<long>(p.tagList.confirmButton->user_data());
    // A second press while it is open opens no second confirmation.
    press(p.tagList.deleteSchemaButton);
    EXPECT_EQ(confirmWindows(), 1);

    press(p.backButton);
    expectPage(PAGE_SAVED_SCHEMAS, "Saved Schemas");
    EXPECT_EQ(p.tagList.confirmWindow, nullptr);
    EXPECT_EQ(confirmWindows(), 0);

    // On the page of another schema, a Confirm of the closed confirmation deletes nothing.
    press(p.savedList.listRowButtons.at(static_cast<std::size_t>(rowOf("B"))));
    deleteSchema_cb(nullptr, reinterpret_cast<void*>(indexOfA));
    pagetest::settleAll();
    expectPage(PAGE_EDIT_SCHEMA, "Edit Schema");
    Texts names = measurementDb.listSchemaNames().names;
    std::ranges::sort(names);
    EXPECT_EQ(names, (Texts{"A", "B"}));

    // Saving closes an open confirmation too.
    press(p.tagList.deleteSchemaButton);
    press(p.tagList.saveButton);
    expectPage(PAGE_SAVED_SCHEMAS, "Saved Schemas");
    EXPECT_EQ(confirmWindows(), 0);

    // Its own Confirm deletes the schema of its page only.
    press(p.savedList.listRowButtons.at(static_cast<std::size_t>(rowOf("B"))));
    press(p.tagList.deleteSchemaButton);
    press(p.tagList.confirmButton);
    expectPage(PAGE_SAVED_SCHEMAS, "Saved Schemas");
    EXPECT_EQ(measurementDb.listSchemaNames().names, Texts{"A"});
    EXPECT_EQ(shownRows(), Texts{"A"});
    EXPECT_EQ(measurementDb.schemaFields("A").names, Texts{"a"});
}

TEST_F(PanelTest, ASchemaWithoutFieldsOpensEmptyAndSavesOnceItHasOne) {
    DatabasePanel& p = panel();
    measurementDb.insertSchema({"gone"}, "E");
    press(p.mainMenu.modifySchemasButton);
    // Its rows go while it is listed (another program, or an older master database).
    storetest::runSql(masterPath(), "DELETE FROM SCHEMAS WHERE NAME = 'E';");
    press(p.savedList.listRowButtons[0]);
    expectPage(PAGE_EDIT_SCHEMA, "Edit Schema");
    EXPECT_EQ(inputText(p.tagList.nameInput), "E");
    EXPECT_TRUE(shownTags().empty());
    EXPECT_EQ(listArrows(), (Arrows{false, false}));
    press(p.tagList.saveButton);
    expectError(p.tagList.errorLine, "Error, no fields entered.");
    EXPECT_EQ(pageState, PAGE_EDIT_SCHEMA);
    addTag(p.tagList.tagInput, "f");
    EXPECT_FALSE(p.tagList.errorLine->visible());
    press(p.tagList.saveButton);
    expectPage(PAGE_SAVED_SCHEMAS, "Saved Schemas");
    EXPECT_EQ(measurementDb.schemaFields("E").names, Texts{"f"});
    press(p.backButton);

    // A schema that loses its fields once attached leaves nothing to assign: the project is
    // made without metadata.
    measurementDb.insertSchema({"x"}, "G");
    press(p.mainMenu.newProjectButton);
    attachSchema("G");
    storetest::runSql(masterPath(), "DELETE FROM SCHEMAS WHERE NAME = 'G';");
    type(p.newProject.projectNameInput, "Gamma");
    press(p.newProject.saveProjectButton);
    expectPage(PAGE_PROJECT, "Gamma");
    EXPECT_TRUE(std::filesystem::exists(projectPath("Gamma")));
    EXPECT_TRUE(tableNames(projectPath("Gamma")).empty());
}

TEST_F(PanelTest, KeyboardEnterOnTheBatchLayoutPageSavesThatPagesLayout) {
    DatabasePanel& p = panel();
    measurementDb.createProject("Alpha");
    openProject("Alpha");
    press(p.projectPage.editTagsButton);

    // Enter without a name reports on this page's own error line.
    press(p.tagList.tagKeyButton);
    press(key("Enter"));
    expectPage(PAGE_NEW_BATCH_LAYOUT, "New Batch Layout");
    expectError(p.tagList.errorLine, "Error, No name input for layout.");

    for (const char* label : {"t", "1"}) {
        press(key(label));
    }
    press(p.tagList.addTagButton);
    press(p.tagList.nameKeyButton);
    for (const char* label : {"d", "a", "y"}) {
        press(key(label));
    }
    EXPECT_EQ(inputText(p.tagList.nameInput), "day");
    // A real click on Enter: the key's own callback leaves the page and removes the keyboard.
    ASSERT_TRUE(click(key("Enter"), [] { return pageState == PAGE_PROJECT; }));
    expectPage(PAGE_PROJECT, "Alpha");
    expectKeyboard(false);
    EXPECT_EQ(shellLines(projectPath("Alpha"), "SELECT NAME, TAG FROM BATCH_LAYOUTS;"),
              Texts{"day|t1"});
    EXPECT_EQ(tableNames(masterPath()), Texts{"PROJECTS"});

    // The same name again is refused; the page starts with an empty tag list.
    press(p.projectPage.editTagsButton);
    EXPECT_TRUE(shownTags().empty());
    type(p.tagList.nameInput, "day");
    addTag(p.tagList.tagInput, "t2");
    press(p.tagList.saveButton);
    expectError(p.tagList.errorLine, "Error, layout name already exists.");
}

TEST_F(PanelTest, TheTagListShowsSixRowsAndStaysWithinTheListAfterDeletes) {
    DatabasePanel& p = panel();
    press(p.mainMenu.newSchemaButton);
    for (const char* tag : {"a", "b", "c"}) {
        addTag(p.tagList.tagInput, tag);
    }
    EXPECT_EQ(shownTags(), (Texts{"c", "b", "a"}));
    press(p.tagList.deleteTagButtons[2]);
    EXPECT_EQ(shownTags(), (Texts{"c", "b"}));

    // Errors leave the list as it is; the next good add hides the message.
    addTag(p.tagList.tagInput, "b");
    expectError(p.tagList.errorLine, "Error: Field name already exists.");
    addTag(p.tagList.tagInput, "");
    expectError(p.tagList.errorLine, "Error: no value entered for field name.");
    EXPECT_EQ(shownTags(), (Texts{"c", "b"}));
    for (const char* tag : {"d", "e", "f", "g", "h", "i"}) {
        addTag(p.tagList.tagInput, tag);
    }
    EXPECT_FALSE(p.tagList.errorLine->visible());
    EXPECT_EQ(inputText(p.tagList.tagInput), "");
    // Eight tags, newest first.
    EXPECT_EQ(shownTags(), (Texts{"i", "h", "g", "f", "e", "d"}));
    EXPECT_EQ(listArrows(), (Arrows{false, true}));
    press(p.tagList.listDownButton);
    press(p.tagList.listDownButton);
    EXPECT_EQ(shownTags(), (Texts{"g", "f", "e", "d", "c", "b"}));
    EXPECT_EQ(listArrows(), (Arrows{true, false}));

    // Scrolled to the end, a delete moves the window back: six rows of existing tags.
    press(p.tagList.deleteTagButtons[5]);
    EXPECT_EQ(p.editedFields, (Texts{"i", "h", "g", "f", "e", "d", "c"}));
    EXPECT_EQ(shownTags(), (Texts{"h", "g", "f", "e", "d", "c"}));
    EXPECT_EQ(tagOffset, 1);
    EXPECT_EQ(listArrows(), (Arrows{true, false}));
    press(p.tagList.listUpButton);
    EXPECT_EQ(shownTags(), (Texts{"i", "h", "g", "f", "e", "d"}));
    EXPECT_EQ(listArrows(), (Arrows{false, true}));
    // Seven at the top, one deleted: six rows, no arrow.
    press(p.tagList.deleteTagButtons[0]);
    EXPECT_EQ(shownTags(), (Texts{"h", "g", "f", "e", "d", "c"}));
    EXPECT_EQ(listArrows(), (Arrows{false, false}));

    type(p.tagList.nameInput, "Six");
    press(p.tagList.saveButton);
    EXPECT_EQ(measurementDb.schemaFields("Six").names, (Texts{"h", "g", "f", "e", "d", "c"}));
    // The window returns to the top whenever the page is left.
    EXPECT_EQ(tagOffset, 0);
}

TEST_F(PanelTest, TheListsShowSixRowsAndKeepTheirPlace) {
    DatabasePanel& p = panel();
    for (const char* name : {"p1", "p2", "p3", "p4", "p5", "p6", "p7"}) {
        measurementDb.createProject(name);
    }
    // Files that are not projects are not listed.
    storetest::runSql(projectsFolder() + "p8.db-journal", "");
    press(p.mainMenu.openProjectButton);
    EXPECT_EQ(shownRows(), (Texts{"p1", "p2", "p3", "p4", "p5", "p6"}));
    EXPECT_EQ(listArrows(), (Arrows{false, true}));
    press(p.savedList.listDownButton);
    EXPECT_EQ(shownRows(), (Texts{"p2", "p3", "p4", "p5", "p6", "p7"}));
    EXPECT_EQ(listArrows(), (Arrows{true, false}));
    // Back and again: the same place.
    press(p.backButton);
    press(p.mainMenu.openProjectButton);
    EXPECT_EQ(shownRows(), (Texts{"p2", "p3", "p4", "p5", "p6", "p7"}));
    press(p.savedList.listRowButtons[5]);
    expectPage(PAGE_PROJECT, "p7");
    EXPECT_EQ(measurementDb.currentProject, "p7");
    EXPECT_EQ(projectOffset, 0);
    press(p.projectPage.closeProjectButton);

    // Six schemas: five choices and the down arrow.
    for (const char* name : {"s1", "s2", "s3", "s4", "s5", "s6"}) {
        measurementDb.insertSchema({"f"}, name);
    }
    press(p.mainMenu.newProjectButton);
    press(p.newProject.attachSchemaButton);
    const auto choices = [&] {
        Texts shown;
        for (Fl_Button* choice : p.newProject.schemaChoiceButtons) {
            if (choice->visible()) {
                shown.emplace_back(choice->label());
            }
        }
        return shown;
    };
    EXPECT_EQ(choices(), (Texts{"s1", "s2", "s3", "s4", "s5"}));
    EXPECT_FALSE(p.newProject.choiceUpButton->visible());
    EXPECT_TRUE(p.newProject.choiceDownButton->visible());
    press(p.newProject.choiceDownButton);
    EXPECT_EQ(choices(), (Texts{"s2", "s3", "s4", "s5", "s6"}));
    EXPECT_TRUE(p.newProject.choiceUpButton->visible());
    EXPECT_FALSE(p.newProject.choiceDownButton->visible());
    press(p.backButton);

    // Schemas deleted since: the kept offset is brought back within the list.
    for (const char* name : {"s3", "s4", "s5", "s6"}) {
        measurementDb.deleteSchema(name);
    }
    press(p.mainMenu.newProjectButton);
    press(p.newProject.attachSchemaButton);
    EXPECT_EQ(choices(), (Texts{"s1", "s2"}));
    EXPECT_FALSE(p.newProject.choiceUpButton->visible());
}

TEST_F(PanelTest, TheKeyboardTypesShiftsDeletesAndFollowsTheInputLastTouched) {
    DatabasePanel& p = panel();
    // The user has the details panel open.
    mainUi.detailsHidden = false;
    mainUi.detailsPanel.window->show();
    press(p.mainMenu.newSchemaButton);
    expectKeyboard(false);
    press(p.tagList.tagKeyButton);
    expectKeyboard(true);
    EXPECT_FALSE(mainUi.detailsPanel.window->visible());
    for (const char* label : {"q", "1", "space"}) {
        press(key(label));
    }
    EXPECT_EQ(inputText(p.tagList.tagInput), "q1 ");

    // Shift rebuilds the keyboard with capitals; the text stays.
    pressSelfRemoving(key("Shift"));
    expectKeyboard(true);
    EXPECT_NE(key("Q"), nullptr);
    EXPECT_EQ(key("q"), nullptr);
    EXPECT_EQ(inputText(p.tagList.tagInput), "q1 ");
    press(key("W"));
    EXPECT_EQ(inputText(p.tagList.tagInput), "q1 W");
    // A real click on Shift, whose callback removes the key that runs it.
    ASSERT_TRUE(click(key("Shift"), [] { return key("q") != nullptr; }));
    expectKeyboard(true);
    EXPECT_EQ(inputText(p.tagList.tagInput), "q1 W");

    type(p.tagList.tagInput, "ab");
    press(key("Bksp"));
    EXPECT_EQ(inputText(p.tagList.tagInput), "a");
    press(key("Bksp"));
    press(key("Bksp"));
    EXPECT_EQ(inputText(p.tagList.tagInput), "");
    type(p.tagList.tagInput, "a\xC3\xA9");
    press(key("Bksp"));
    EXPECT_EQ(inputText(p.tagList.tagInput), "a");

    // A second input replaces the keyboard; typing goes there only.
    press(p.tagList.nameKeyButton);
    expectKeyboard(true);
    press(key("z"));
    EXPECT_EQ(inputText(p.tagList.nameInput), "z");
    EXPECT_EQ(inputText(p.tagList.tagInput), "a");

    // The keys of a replaced keyboard are deleted by the event loop.
    {
        Fl_Widget_Tracker oldKey(key("x"));
        press(p.tagList.tagKeyButton);
        EXPECT_TRUE(oldKey.deleted());
        press(p.tagList.nameKeyButton);
    }

    // Enter without an action does nothing.
    virtualKeyboard.enterAction = nullptr;
    press(key("Enter"));
    expectPage(PAGE_NEW_SCHEMA, "New Schema");
    EXPECT_EQ(inputText(p.tagList.nameInput), "z");

    // Leaving the page removes it; the next touch builds a fresh one.
    press(p.backButton);
    expectKeyboard(false);
    pressSelfRemoving(p.mainMenu.newSchemaButton);
    press(p.tagList.tagKeyButton);
    expectKeyboard(true);
    press(p.backButton);
    expectKeyboard(false);

    // Back from New Project and the keyboard's Enter there show the details panel again.
    press(p.mainMenu.newProjectButton);
    EXPECT_FALSE(mainUi.detailsPanel.window->visible());
    press(p.backButton);
    EXPECT_TRUE(mainUi.detailsPanel.window->visible());
    press(p.mainMenu.newProjectButton);
    press(key("Enter"));
    EXPECT_EQ(pageState, PAGE_NEW_PROJECT);
    EXPECT_TRUE(mainUi.detailsPanel.window->visible());
    // Text typed on the real keyboard first: a clicked key adds to it, and the input keeps the
    // focus (losing it would run the input's own callback, which replaces the keyboard).
    Fl::focus(p.newProject.projectNameInput);
    type(p.newProject.projectNameInput, "k");
    p.newProject.projectNameInput->set_changed();
    ASSERT_TRUE(
        click(key("space"), [&] { return inputText(p.newProject.projectNameInput) == "k "; }));
    EXPECT_EQ(Fl::focus(), p.newProject.projectNameInput);
    press(key("2"));
    ASSERT_TRUE(click(key("Enter"), [] { return pageState == PAGE_PROJECT; }));
    expectPage(PAGE_PROJECT, "k 2");
    expectKeyboard(false);
    EXPECT_TRUE(std::filesystem::exists(projectPath("k 2")));

    // A details panel the user has closed stays closed.
    mainUi.detailsHidden = true;
    mainUi.detailsPanel.window->hide();
    press(p.projectPage.closeProjectButton);
    press(p.mainMenu.newProjectButton);
    press(p.backButton);
    EXPECT_FALSE(mainUi.detailsPanel.window->visible());
}

} // namespace

namespace {

// Reaches each page that shows texts; each step starts on the main menu.
struct TextPage {
    const char* what;
    std::function<void()> reach;
};

TEST_F(PanelTest, EveryTitleLabelAndErrorLineShowsItsWholeTextWithoutScrollBars) {
    DatabasePanel& p = panel();
    measurementDb.insertSchema({"lot"}, "s");
    measurementDb.createProject("p");
    const std::vector<TextPage> pages = {
        {"New Project", [&] { press(p.mainMenu.newProjectButton); }},
        {"New Project with a schema",
         [&] {
             press(p.mainMenu.newProjectButton);
             attachSchema("s");
         }},
        {"Field Assignment",
         [&] {
             press(p.mainMenu.newProjectButton);
             attachSchema("s");
             type(p.newProject.projectNameInput, "p");
             press(p.newProject.saveProjectButton);
         }},
        {"New Schema with an error",
         [&] {
             press(p.mainMenu.newSchemaButton);
             press(p.tagList.addTagButton);
         }},
        {"Edit Schema", [&] { openSchemaForEdit("s"); }},
        {"Saved Schemas", [&] { press(p.mainMenu.modifySchemasButton); }},
        {"Saved Projects", [&] { press(p.mainMenu.openProjectButton); }},
        {"Project", [&] { openProject("p"); }},
        {"New Batch Layout with an error",
         [&] {
             openProject("p");
             press(p.projectPage.editTagsButton);
             press(p.tagList.addTagButton);
         }},
    };
    for (const TextPage& page : pages) {
        SCOPED_TRACE(page.what);
        page.reach();
        pagetest::expectWholeTexts();
        TearDown();
    }
}

// A fixed text of a page, reached from the main menu, and the display that shows it.
struct FixedText {
    const char* page;
    std::function<Fl_Text_Display*()> reach;
    std::string text;
};

// The fixed texts that nearly fill their displays: the schema name label, the delete confirmation
// (in a child window, which the display-wide check does not reach) and the browser's date cell;
// each no wider than its display's room, in the display's own font.
TEST_F(PanelTest, FixedTextsFitTheirDisplaysInTheDisplaysOwnFont) {
    DatabasePanel& p = panel();
    measurementDb.insertSchema({"lot"}, "s");
    std::filesystem::create_directories(projectsFolder());
    storetest::writeMeasurements(projectPath("Plant"),
                                 {{"B1", "1", "2024/03/09", "09:00:00", "EC_RM_GM_STD", {}}});
    const std::vector<FixedText> texts = {
        {"New Schema",
         [&] {
             press(p.mainMenu.newSchemaButton);
             return p.tagList.nameLabel;
         },
         "Schema Name:"},
        {"Edit Schema",
         [&] {
             openSchemaForEdit("s");
             return p.tagList.nameLabel;
         },
         "Schema Name:"},
        {"Edit Schema's delete confirmation",
         [&] {
             openSchemaForEdit("s");
             press(p.tagList.deleteSchemaButton);
             return p.tagList.confirmText;
         },
         "Are you sure you want to delete this schema?"},
        {"the batch browser's date cell",
         [&] {
             openProject("Plant");
             press(p.projectPage.viewBatchesButton);
             return p.browser.batchCellDisplays[BrowserPane::dateCells];
         },
         "Modified:         2024/03/09 | 09:00:00"},
    };
    for (const FixedText& fixed : texts) {
        SCOPED_TRACE(std::string(fixed.page) + ": \"" + fixed.text + "\"");
        Fl_Text_Display* display = fixed.reach();
        pagetest::settleAll();
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->visible_r());
        EXPECT_EQ(textOf(display), fixed.text);
        EXPECT_LE(pagetest::textWidth(display), pagetest::textRoom(display));
        TearDown();
    }
}

TEST_F(PanelTest, AClickOnTheInputOfEveryPageBringsUpTheKeyboardThatTypesThere) {
    DatabasePanel& p = panel();
    measurementDb.insertSchema({"lot"}, "s");
    measurementDb.createProject("p");
    struct Input {
        const char* what;
        std::function<void()> reach;
        std::function<Fl_Input*()> input;
    };
    const std::vector<Input> inputs = {
        {"the project name", [&] { press(p.mainMenu.newProjectButton); },
         [&] { return p.newProject.projectNameInput; }},
        {"the field value",
         [&] {
             press(p.mainMenu.newProjectButton);
             attachSchema("s");
             type(p.newProject.projectNameInput, "q");
             press(p.newProject.saveProjectButton);
         },
         [&] { return p.fieldAssignment.fieldValueInput; }},
        {"the new schema's name", [&] { press(p.mainMenu.newSchemaButton); },
         [&] { return p.tagList.nameInput; }},
        {"the new schema's field", [&] { press(p.mainMenu.newSchemaButton); },
         [&] { return p.tagList.tagInput; }},
        {"the edited schema's name", [&] { openSchemaForEdit("s"); },
         [&] { return p.tagList.nameInput; }},
        {"the edited schema's field", [&] { openSchemaForEdit("s"); },
         [&] { return p.tagList.tagInput; }},
        {"the layout's name",
         [&] {
             openProject("p");
             press(p.projectPage.editTagsButton);
         },
         [&] { return p.tagList.nameInput; }},
        {"the layout's tag",
         [&] {
             openProject("p");
             press(p.projectPage.editTagsButton);
         },
         [&] { return p.tagList.tagInput; }},
    };
    for (const Input& entry : inputs) {
        SCOPED_TRACE(entry.what);
        entry.reach();
        Fl_Input* input = entry.input();
        ASSERT_NE(input, nullptr);
        // Pages that bring the keyboard up themselves bring it up for this input: only a click
        // proves anything where the keyboard is down, or up for the page's other input.
        const bool pageOpensIt = input == p.newProject.projectNameInput;
        if (!pageOpensIt) {
            virtualKeyboard.dispose();
            pagetest::settleAll();
        }
        type(input, "");
        const auto typesHere = [&] {
            return virtualKeyboard.keyboardShown && virtualKeyboard.keys[0]->user_data() == input;
        };
        ASSERT_TRUE(click(input, typesHere)) << "the keyboard did not come up for the input";
        expectKeyboard(true);
        ASSERT_TRUE(click(key("a"), [&] { return inputText(input) == "a"; }))
            << "the key typed \"" << inputText(input) << "\"";
        press(key("7"));
        EXPECT_EQ(inputText(input), "a7");
        TearDown();
        expectKeyboard(false);
    }
}

TEST_F(PanelTest, ClosingTheWindowOnAnyPageLeavesItForTheMainMenuOfTheNextOpening) {
    DatabasePanel& p = panel();
    measurementDb.insertSchema({"lot"}, "s");
    measurementDb.createProject("p");
    const bool detailsWere = mainUi.detailsHidden;
    mainUi.detailsHidden = false;
    // The menu's way in, which makes the window the one the user closes.
    openDatabasePanel();
    const std::vector<TextPage> pages = {
        {"the main menu", [] {}},
        {"New Project", [&] { press(p.mainMenu.newProjectButton); }},
        {"Field Assignment",
         [&] {
             press(p.mainMenu.newProjectButton);
             attachSchema("s");
             type(p.newProject.projectNameInput, "q");
             press(p.newProject.saveProjectButton);
         }},
        {"New Schema",
         [&] {
             press(p.mainMenu.newSchemaButton);
             press(p.tagList.tagKeyButton);
         }},
        {"Edit Schema with its confirmation",
         [&] {
             openSchemaForEdit("s");
             press(p.tagList.deleteSchemaButton);
         }},
        {"Saved Schemas", [&] { press(p.mainMenu.modifySchemasButton); }},
        {"Saved Projects", [&] { press(p.mainMenu.openProjectButton); }},
        {"Project", [&] { openProject("p"); }},
        {"New Batch Layout",
         [&] {
             openProject("p");
             press(p.projectPage.editTagsButton);
             press(p.tagList.tagKeyButton);
         }},
        {"the batch browser",
         [&] {
             openProject("p");
             press(p.projectPage.viewBatchesButton);
         }},
    };
    for (const TextPage& page : pages) {
        SCOPED_TRACE(page.what);
        page.reach();
        // The window's own callback: its close button and Escape.
        p.pageWindow->do_callback();
        pagetest::settleAll();
        EXPECT_FALSE(p.pageWindow->visible());
        expectKeyboard(false);
        EXPECT_TRUE(mainUi.detailsPanel.window->visible()) << "the details panel stays away";
        EXPECT_TRUE(p.attachedFields.empty());
        EXPECT_FALSE(p.editMode);
        openDatabasePanel();
        pagetest::settleAll();
        EXPECT_TRUE(p.pageWindow->visible());
        EXPECT_STREQ(p.pageWindow->label(), "Database");
        expectPage(PAGE_MAIN_MENU, "");
        EXPECT_EQ(browserLevel, LEVEL_BATCHES);
    }
    // Over the view, ending where the keyboard begins.
    const Fl_Window& main = *mainUi.mainWindow;
    EXPECT_EQ(p.pageWindow->y() + p.pageWindow->h(), main.y() + VirtualKeyboard::windowY);
    EXPECT_GE(p.pageWindow->x(), main.x() + 150);
    EXPECT_LE(p.pageWindow->x() + p.pageWindow->w(), main.x() + main.w());
    mainUi.detailsPanel.window->hide();
    mainUi.detailsHidden = detailsWere;
}

// A store broken one way, and what the pages say: on a save, on a list (nothing when the
// store can still be read) and on a new project's creation.
struct BrokenStore {
    const char* what;
    // Breaks the store of the test's projects folder; what it returns is kept until the case
    // ends (a lock, a mount). Sets `skip` where it cannot be broken this way here.
    std::function<std::shared_ptr<void>(const std::string& folder, std::string& skip)> breakIt;
    std::string saveFault;
    std::optional<std::string> listFault;
    std::string createFault;
};

const std::string damaged = "Error, the master database is damaged: it is not a readable database.";
const std::string busy = "Error, the master database is busy: another program is using it.";

std::vector<BrokenStore> brokenStores() {
    const auto master = [](const std::string& folder) { return folder + "master.db"; };
    return {
        {"random bytes",
         [=](const std::string& folder, std::string&) {
             std::ofstream file(master(folder), std::ios::binary | std::ios::trunc);
             for (int i = 0; i < 8192; ++i) {
                 file.put(static_cast<char>((i * 7919 + 13) % 251));
             }
             return std::shared_ptr<void>();
         },
         damaged, damaged, damaged},
        {"truncated",
         [=](const std::string& folder, std::string&) {
             std::filesystem::resize_file(master(folder),
                                          std::filesystem::file_size(master(folder)) / 2);
             return std::shared_ptr<void>();
         },
         damaged, damaged, damaged},
        {"a folder in its place",
         [=](const std::string& folder, std::string&) {
             std::filesystem::remove(master(folder));
             std::filesystem::create_directory(master(folder));
             return std::shared_ptr<void>();
         },
         "Error, the master database cannot be opened or created.",
         "Error, the master database cannot be opened or created.",
         "Error, the master database cannot be opened or created."},
        {"locked by another connection",
         [=](const std::string& folder, std::string&) {
             return std::shared_ptr<void>(std::make_shared<storetest::HeldLock>(master(folder)));
         },
         busy, busy, busy},
        {"a read-only projects folder",
         [](const std::string& folder, std::string& skip) {
             auto readOnly = std::make_shared<storetest::ReadOnlyFolder>(folder);
             skip = readOnly->refusal;
             return std::shared_ptr<void>(readOnly);
         },
         "Error, the master database is read-only: nothing was saved.", std::nullopt,
         "Error, the projects folder is read-only: nothing was saved."},
    };
}

TEST_F(PanelTest, StoreFailuresShowOnThePagesErrorLinesAndThePagesStay) {
    DatabasePanel& p = panel();
    for (const BrokenStore& broken : brokenStores()) {
        SCOPED_TRACE(broken.what);
        std::filesystem::remove_all(projectsFolder());
        ASSERT_EQ(measurementDb.insertSchema({"Part"}, "Door"), std::nullopt);
        ASSERT_EQ(measurementDb.createProject("Kept"), std::nullopt);
        std::string skip;
        const std::shared_ptr<void> kept = broken.breakIt(projectsFolder(), skip);
        if (!skip.empty()) {
            std::cout << "[  SKIPPED ] " << broken.what << ": cannot be made here (" << skip
                      << ")\n";
            continue;
        }

        press(p.mainMenu.newSchemaButton);
        type(p.tagList.nameInput, "Hood");
        addTag(p.tagList.tagInput, "Colour");
        press(p.tagList.saveButton);
        expectPage(PAGE_NEW_SCHEMA, "New Schema");
        expectError(p.tagList.errorLine, broken.saveFault);
        press(p.backButton);

        press(p.mainMenu.modifySchemasButton);
        expectPage(PAGE_SAVED_SCHEMAS, "Saved Schemas");
        if (broken.listFault) {
            expectError(p.savedList.errorLine, *broken.listFault);
            EXPECT_TRUE(shownRows().empty());
        } else {
            EXPECT_FALSE(p.savedList.errorLine->visible());
            EXPECT_EQ(shownRows(), Texts{"Door"});
        }
        press(p.backButton);

        press(p.mainMenu.newProjectButton);
        press(p.newProject.attachSchemaButton);
        if (broken.listFault) {
            expectError(p.newProject.errorLine, *broken.listFault);
        }
        type(p.newProject.projectNameInput, "New");
        press(p.newProject.saveProjectButton);
        expectPage(PAGE_NEW_PROJECT, "New Project");
        expectError(p.newProject.errorLine, broken.createFault);
        EXPECT_FALSE(std::filesystem::exists(projectPath("New")));
        EXPECT_EQ(measurementDb.currentProject, "Kept");
        press(p.backButton);
        expectPage(PAGE_MAIN_MENU, "");
    }
}

// The New Project page stays, says on its error line that the server cannot be reached, and
// keeps the name typed.
void expectServerAwayOnNewProject(const std::string& typed) {
    const DatabasePanel& p = panel();
    expectPage(PAGE_NEW_PROJECT, "New Project");
    EXPECT_TRUE(p.newProject.errorLine->visible());
    EXPECT_TRUE(textOf(p.newProject.errorLine)
                    .starts_with("Error, the database server cannot be reached: "))
        << textOf(p.newProject.errorLine);
    EXPECT_EQ(inputText(p.newProject.projectNameInput), typed);
}

TEST_F(PanelTest, TheSettingsPickAServerWhosePagesSayWhenItIsAwayAndKeepWhatWasTyped) {
    DatabasePanel& p = panel();
    const testsupport::TempFolder config;
    const testsupport::ScopedVariable configFolder("ZELVAR_CONFIG_DIR", config.path().string());
    const testsupport::ScopedVariable unset("ZELVAR_STORE", std::nullopt);
    const auto savedSetting = [&] {
        std::ifstream in(config.path() / "store.txt");
        std::string line;
        std::getline(in, line);
        return line;
    };
    connectStoreSetting();
    showSettings_cb(nullptr, nullptr);
    settingsPage_cb(nullptr, reinterpret_cast<void*>(3L));
    pagetest::settleAll();
    ASSERT_NE(storeSettingInput, nullptr);
    EXPECT_TRUE(storeSettingInput->visible_r());
    EXPECT_EQ(inputText(storeSettingInput), "");

    // A password never reaches the configuration folder; the typed text stays for mending.
    const std::string withPassword = "postgresql://station:secret@localhost/m";
    type(storeSettingInput, withPassword.c_str());
    press(storeSettingButton);
    EXPECT_STREQ(storeSettingLine->label(), "Error, no password in the connection string: put it "
                                            "in ~/.pgpass or a service file.");
    EXPECT_EQ(inputText(storeSettingInput), withPassword);
    EXPECT_FALSE(std::filesystem::exists(config.path() / "store.txt"));

    // The server: another station's project is listed on this one.
    const storetest::ServerDatabase server;
    MeasurementDatabase otherStation;
    otherStation.useStore(server.uri());
    ASSERT_EQ(otherStation.createProject("Station 2 line"), std::nullopt);
    type(storeSettingInput, server.uri().c_str());
    press(storeSettingButton);
    EXPECT_STREQ(storeSettingLine->label(), "Saved: the measurement store is the database server.");
    EXPECT_EQ(savedSetting(), server.uri());
    press(p.mainMenu.openProjectButton);
    EXPECT_EQ(shownRows(), Texts{"Station 2 line"});
    press(p.backButton);

    // A server that cannot be reached: the page says so and keeps the typed name.
    type(storeSettingInput, "postgresql:///m?host=/nonexistent");
    press(storeSettingButton);
    press(p.mainMenu.newProjectButton);
    type(p.newProject.projectNameInput, "Typed name");
    press(p.newProject.saveProjectButton);
    expectServerAwayOnNewProject("Typed name");
    press(p.backButton);

    // Back to the files on this station.
    type(storeSettingInput, "");
    press(storeSettingButton);
    EXPECT_STREQ(storeSettingLine->label(),
                 "Saved: the measurement store is the files on this station.");
    EXPECT_EQ(savedSetting(), "");
    settingsWindow->hide();
    pagetest::settleAll();
}

// What the event loop does while a page's store action waits for a server that does not answer.
struct WhileWaiting {
    bool ran = false;
    bool busy = false;
    int32_t page = 0;
    bool otherWindowClicked = false;
    bool clickedBeforeAnswer = false;
    StoreSettingOutcome setting;
    Fl_Button* otherButton = nullptr;
};

// The store's server for the test, and the files again after it.
struct StoreOnServer {
    explicit StoreOnServer(const std::string& uri) { measurementDb.useStore(uri); }
    ~StoreOnServer() { measurementDb.useStore(""); }
    StoreOnServer(const StoreOnServer&) = delete;
    StoreOnServer& operator=(const StoreOnServer&) = delete;
};

TEST_F(PanelTest, AStoppedServerNeverStopsTheWindowsAndThePageSaysSoWhenItGivesUp) {
    DatabasePanel& p = panel();
    storetest::OwnServer own;
    const StoreOnServer onServer(own.uri());
    press(p.mainMenu.newProjectButton);
    type(p.newProject.projectNameInput, "Typed while away");

    // A window of another part of the program, whose button the user clicks meanwhile.
    WhileWaiting seen;
    Fl_Window other(60, 60, 200, 80, "Other window");
    Fl_Button otherButton(20, 20, 160, 40, "Other");
    other.end();
    otherButton.callback(
        [](Fl_Widget*, void* data) { static_cast<WhileWaiting*>(data)->otherWindowClicked = true; },
        &seen);
    seen.otherButton = &otherButton;
    shelltest::showAndSettle(&other);

    // Runs from the event loop while the save waits for the stopped server.
    Fl::add_timeout(
        0.0,
        [](void* data) {
            auto& seen = *static_cast<WhileWaiting*>(data);
            DatabasePanel& p = panel();
            seen.ran = true;
            seen.busy = zelvar::storeBusy();
            // A click on the waiting page starts no other action: it comes first, so once the
            // other window has its click the page has had it too.
            EXPECT_TRUE(click(p.backButton, [] { return true; }));
            seen.clickedBeforeAnswer =
                click(seen.otherButton, [&seen] { return seen.otherWindowClicked; }) &&
                zelvar::storeBusy();
            seen.page = pageState;
            seen.setting = applyStoreSettingText("");
        },
        &seen);
    {
        const storetest::StoppedProcess stopped(own.mainProcess());
        press(p.newProject.saveProjectButton);
    }

    EXPECT_TRUE(seen.ran);
    EXPECT_TRUE(seen.busy);
    EXPECT_TRUE(seen.clickedBeforeAnswer);
    EXPECT_EQ(seen.page, PAGE_NEW_PROJECT);
    EXPECT_FALSE(seen.setting.kept);
    EXPECT_EQ(seen.setting.line, "Error, a database page is waiting for the store: save again "
                                 "when it has its answer.");
    expectServerAwayOnNewProject("Typed while away");
    // In plain words, whole on the page.
    EXPECT_EQ(textOf(p.newProject.errorLine),
              "Error, the database server cannot be reached: timeout expired.");
    pagetest::expectWholeTexts();

    // The server back: the same press makes the project.
    press(p.newProject.saveProjectButton);
    expectPage(PAGE_PROJECT, "Typed while away");
    MeasurementDatabase station;
    station.useStore(own.uri());
    EXPECT_EQ(station.listProjects().names, Texts{"Typed while away"});
}

// Set by an exit handler that runs before the store's own.
std::atomic<bool> exiting{false};

TEST(StoreWait, TheProgramsExitWaitsForAStoreOperationStillRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Quits from the event loop while the operation runs, as the quit dialog does.
            Fl::add_timeout(0.0, [](void*) {
                std::atexit([] {
                    exiting = true;
                    exiting.notify_all();
                });
                std::exit(0);
            });
            // Once the exit has begun, the operation ends the process with a code of its own.
            // An exit that waits for the operation gets that code however long it takes; the
            // pause only lets an exit that does not wait end the process first, with 0.
            zelvar::runBesideEvents([] {
                exiting.wait(false);
                std::this_thread::sleep_for(std::chrono::seconds(2));
                std::_Exit(7);
            });
        },
        testing::ExitedWithCode(7), "");
}

TEST_F(PanelTest, TheProjectsFolderThatCannotBeReadIsSaidOnTheSavedProjectsPage) {
    DatabasePanel& p = panel();
    std::filesystem::create_directories(temp.path());
    storetest::runSql((temp.path() / "a file").string(), "");
    const testsupport::ScopedVariable blocked("ZELVAR_PROJECTS_DIR",
                                              (temp.path() / "a file").string());
    press(p.mainMenu.openProjectButton);
    expectPage(PAGE_SAVED_PROJECTS, "Saved Projects");
    expectError(p.savedList.errorLine, "Error, the projects folder cannot be read.");
    EXPECT_TRUE(shownRows().empty());
}

TEST_F(PanelTest, SchemaFieldsThatNameOneColumnAreRefusedWhenTheSchemaIsSaved) {
    DatabasePanel& p = panel();
    struct Case {
        Texts tags;
        const char* fault;
    };
    const Case cases[] = {
        {{"Part", "part"}, "Error, fields \"part\" and \"Part\" name the same column."},
        {{"Colour", "id"}, "Error, field \"id\" is a name the project's metadata uses itself."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        press(p.mainMenu.newSchemaButton);
        type(p.tagList.nameInput, "Door");
        for (const std::string& tag : c.tags) {
            addTag(p.tagList.tagInput, tag.c_str());
        }
        press(p.tagList.saveButton);
        expectPage(PAGE_NEW_SCHEMA, "New Schema");
        expectError(p.tagList.errorLine, c.fault);
        press(p.backButton);
        EXPECT_TRUE(measurementDb.listSchemaNames().names.empty());
    }
    // Nor can an existing schema be changed into one.
    ASSERT_EQ(measurementDb.insertSchema({"Part"}, "Door"), std::nullopt);
    openSchemaForEdit("Door");
    addTag(p.tagList.tagInput, "PART");
    press(p.tagList.saveButton);
    expectPage(PAGE_EDIT_SCHEMA, "Edit Schema");
    expectError(p.tagList.errorLine, "Error, fields \"PART\" and \"Part\" name the same column.");
    press(p.backButton);
    EXPECT_EQ(measurementDb.schemaFields("Door").names, Texts{"Part"});
}

TEST_F(PanelTest, AProjectOfAnExistingNameIsRefusedOnTheNewProjectPage) {
    DatabasePanel& p = panel();
    ASSERT_EQ(measurementDb.insertSchema({"Part"}, "Door"), std::nullopt);
    ASSERT_EQ(measurementDb.createProjectWithMetadata("Alpha", "Door", {"Part"}, {"A"}),
              std::nullopt);
    for (const bool withSchema : {false, true}) {
        SCOPED_TRACE(withSchema ? "with a schema" : "without a schema");
        press(p.mainMenu.newProjectButton);
        if (withSchema) {
            attachSchema("Door");
        }
        type(p.newProject.projectNameInput, "Alpha");
        press(p.newProject.saveProjectButton);
        expectPage(PAGE_NEW_PROJECT, "New Project");
        expectError(p.newProject.errorLine, "A project of that name exists");
        press(p.backButton);
    }
    EXPECT_EQ(readRows(projectPath("Alpha"), "SELECT * FROM METADATA;"),
              (Rows{{"1", "Door", "A"}}));
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME FROM PROJECTS;"), Rows{{"Alpha"}});
}

TEST_F(PanelTest, ARefusedProjectKeepsItsValuesAndDeleteRemovesOnlyTheProjectShown) {
    DatabasePanel& p = panel();
    ASSERT_EQ(measurementDb.insertSchema({"Part", "Colour"}, "Door"), std::nullopt);
    ASSERT_EQ(measurementDb.createProject("Old"), std::nullopt);
    openProject("Old");
    press(p.projectPage.closeProjectButton);

    press(p.mainMenu.newProjectButton);
    attachSchema("Door");
    type(p.newProject.projectNameInput, "New");
    press(p.newProject.saveProjectButton);
    type(p.fieldAssignment.fieldValueInput, "A");
    press(p.fieldAssignment.nextButton);
    type(p.fieldAssignment.fieldValueInput, "red");
    storetest::runSql(masterPath(), "CREATE TRIGGER refuse BEFORE INSERT ON PROJECTS BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END;");
    press(p.fieldAssignment.nextButton);
    expectPage(PAGE_FIELD_ASSIGNMENT, "Field Assignment");
    expectError(p.fieldAssignment.errorLine, "Error, the master database refused it: refused.");
    EXPECT_EQ(inputText(p.fieldAssignment.fieldValueInput), "red");
    EXPECT_EQ(measurementDb.currentProject, "Old");
    EXPECT_FALSE(std::filesystem::exists(projectPath("New")));

    // The values are kept: going back shows them, and Finish once the store takes it.
    press(p.fieldAssignment.prevButton);
    EXPECT_EQ(inputText(p.fieldAssignment.fieldValueInput), "A");
    press(p.fieldAssignment.nextButton);
    EXPECT_EQ(inputText(p.fieldAssignment.fieldValueInput), "red");
    storetest::runSql(masterPath(), "DROP TRIGGER refuse;");
    press(p.fieldAssignment.nextButton);
    expectPage(PAGE_PROJECT, "New");
    EXPECT_EQ(measurementDb.currentProject, "New");
    EXPECT_EQ(readRows(projectPath("New"), "SELECT * FROM METADATA;"),
              (Rows{{"1", "Door", "A", "red"}}));

    press(p.projectPage.deleteProjectButton);
    expectPage(PAGE_MAIN_MENU, "");
    EXPECT_FALSE(std::filesystem::exists(projectPath("New")));
    EXPECT_TRUE(std::filesystem::exists(projectPath("Old")));

    // A file gone from under its page is not deleted, and the page says so.
    openProject("Old");
    std::filesystem::remove(projectPath("Old"));
    press(p.projectPage.deleteProjectButton);
    expectPage(PAGE_PROJECT, "Old");
    expectError(p.projectPage.errorLine,
                "Error, the project's file cannot be deleted: No such file or directory.");
}

TEST_F(PanelTest, AnEditedSchemaWhoseFieldsCannotBeReadIsNotSavedOver) {
    DatabasePanel& p = panel();
    ASSERT_EQ(measurementDb.insertSchema({"Part", "Colour"}, "Door"), std::nullopt);
    press(p.mainMenu.modifySchemasButton);
    auto held = std::make_unique<storetest::HeldLock>(masterPath());
    press(p.savedList.listRowButtons[0]);
    expectPage(PAGE_EDIT_SCHEMA, "Edit Schema");
    expectError(p.tagList.errorLine, busy);
    held.reset();
    addTag(p.tagList.tagInput, "Only");
    press(p.tagList.saveButton);
    expectPage(PAGE_EDIT_SCHEMA, "Edit Schema");
    expectError(p.tagList.errorLine,
                "Error, the schema's fields could not be read: nothing is saved over them.");
    press(p.backButton);
    EXPECT_EQ(measurementDb.schemaFields("Door").names, (Texts{"Part", "Colour"}));
}

} // namespace
