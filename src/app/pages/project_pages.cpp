// The project pages: New Project with its optional schema, Field Assignment (one value per field
// of the schema), Saved Projects and the Project page of the open project.
#include "app/pages/database_panel.h"

#include "app/page_rules/list_window.h"
#include "app/page_rules/page_inputs.h"
#include "app/pages/page_widgets.h"
#include "app/pages/store_wait.h"
#include "app/pages/virtual_keyboard.h"
#include "app/shell_state/main_ui.h"
#include "data/store/measurement_database.h"
#include "data/store/store_folders.h"
#include "platform/log_line.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using zelvar::codeOf;

// The page always opens with no schema attached, whatever an earlier visit attached.
void DatabasePanel::showNewProjectPage() {
    pageState = PAGE_NEW_PROJECT;
    backButton->show();
    schemaAttached = false;
    newProject.build(*pageWindow, exeDirectory);
}

// The main window is redrawn only when it exists; the keyboard is disposed with the page, since it
// serves the page's inputs.
void DatabasePanel::hideNewProjectPage() {
    newProject.discard();
    virtualKeyboard.dispose();
    backButton->hide();
    if (mainUi.mainWindow != nullptr) {
        mainUi.mainWindow->redraw();
    }
}

// A second press detaches the schema. Otherwise the names are read fresh from the store; on a
// fault the fault is kept in storeFault and no choices are shown.
void DatabasePanel::toggleAttachedSchema() {
    if (schemaAttached) {
        newProject.hideAttached();
        schemaAttached = false;
        return;
    }
    StoredNames listed = zelvar::awaitStore([] { return measurementDb.listSchemaNames(); });
    if (listed.fault) {
        storeFault = std::move(listed.fault);
        return;
    }
    schemaChoices = std::move(listed.names);
    showSchemaChoices();
}

void DatabasePanel::showSchemaChoices() {
    // Schemas may have been deleted since the offset was set.
    schemaChoiceOffset = zelvar::offsetWithinList(schemaChoiceOffset, schemaChoices.size(),
                                                  NewProjectPage::schemaChoiceCount);
    newProject.showChoices(schemaChoices, schemaChoiceOffset);
}

// `choice` counts the shown rows from 1. A number outside 1..schemaChoiceCount, or a row past the
// list's end, is ignored.
void DatabasePanel::chooseSchema(int choice) {
    const zelvar::ListWindow window{schemaChoiceOffset, schemaChoices.size(),
                                    NewProjectPage::schemaChoiceCount};
    if (choice < 1 || choice > NewProjectPage::schemaChoiceCount || !window.rowShown(choice - 1)) {
        return;
    }
    attachedSchema = schemaChoices[window.entry(choice - 1)];
    schemaAttached = true;
    newProject.showAttached(attachedSchema);
}

void DatabasePanel::scrollSchemaChoices(int step) {
    schemaChoiceOffset = zelvar::scrolledOffset(schemaChoiceOffset, step, schemaChoices.size(),
                                                NewProjectPage::schemaChoiceCount);
    showSchemaChoices();
}

// The index is kept so that fieldAssignmentStep_cb knows which field is shown and whether it is
// the last.
void DatabasePanel::enterField(int32_t index) {
    fieldIndex = index;
    showFieldAssignmentPage(index);
}

void DatabasePanel::showFieldAssignmentPage(int32_t index) {
    pageState = PAGE_FIELD_ASSIGNMENT;
    backButton->show();
    // A value typed earlier for this field, found through stepsBack, is handed to the page, or
    // null when there is none. With 3 fields, index 2 marks the page as last. The at() call throws
    // for an index past the fields.
    const auto kept = zelvar::keptFieldValue(fieldValues, stepsBack);
    fieldAssignment.build(*pageWindow, attachedFields.at(index), index == 0,
                          static_cast<std::size_t>(index) + 1 == attachedFields.size(),
                          kept ? &*kept : nullptr);
}

void DatabasePanel::hideFieldAssignmentPage() {
    fieldAssignment.discard();
    virtualKeyboard.dispose();
    pageWindow->redraw();
}

// The input's text is kept at the place that stepsBack selects in fieldValues.
void DatabasePanel::storeFieldValue() {
    zelvar::storeFieldValue(fieldValues, stepsBack, fieldAssignment.fieldValueInput->value());
}

// Resets every piece of the assignment's state, so the next New Project starts without fields,
// values or schema.
void DatabasePanel::discardAssignment() {
    stepsBack = 0;
    attachedFields.clear();
    fieldValues.clear();
    schemaAttached = false;
    fieldIndex = 0;
}

// The names are taken even when the store reports a fault. The fault is kept in listFault for the
// Saved Projects page and logged.
void DatabasePanel::listProjects() {
    StoredNames listed = zelvar::awaitStore([] { return measurementDb.listProjects(); });
    projectNames = std::move(listed.names);
    listFault = std::move(listed.fault);
    if (listFault) {
        logLine("Projects not listed: ", *listFault);
    }
}

void DatabasePanel::showSavedProjectsPage() {
    pageState = PAGE_SAVED_PROJECTS;
    backButton->show();
    savedList.build(*pageWindow, exeDirectory, "Saved Projects", 480, selectProject_cb,
                    scrollProjects_cb, -1, listFault);
    refreshProjectRows();
}

void DatabasePanel::refreshProjectRows() {
    projectOffset =
        zelvar::offsetWithinList(projectOffset, projectNames.size(), ListPage::listRowCount);
    savedList.showRows(projectNames, projectOffset);
}

void DatabasePanel::scrollProjects(int step) {
    projectOffset =
        zelvar::scrolledOffset(projectOffset, step, projectNames.size(), ListPage::listRowCount);
    refreshProjectRows();
}

// `row` counts the shown rows from 0. With offset 5 and row 2 the project is entry 7, and at()
// throws past the end. The offset returns to 0 so the next listing starts at the top.
void DatabasePanel::openProject(int row) {
    const std::string& name = projectNames.at(static_cast<std::size_t>(projectOffset + row));
    measurementDb.currentProject = name;
    logLine("Current DB: ", name);
    projectName = name;
    projectOffset = 0;
}

void DatabasePanel::showProjectPage() {
    pageState = PAGE_PROJECT;
    projectPage.build(*pageWindow, projectName);
}

void DatabasePanel::hideProjectPage() {
    projectPage.discard();
    pageWindow->redraw();
}

// Ignored off the New Project page, without its name input, or while a store operation runs.
void saveProject_cb(Fl_Widget*, void*) {
    DatabasePanel& panel = databasePanel;
    if (pageState != PAGE_NEW_PROJECT || panel.newProject.projectNameInput == nullptr ||
        zelvar::storeBusy()) {
        return;
    }
    const std::string name = panel.newProject.projectNameInput->value();
    if (name.empty()) {
        panel.handle(PageEvent::SaveProjectNameEmpty);
        return;
    }
    // The name becomes a file name: the store's check speaks before anything is written. A
    // project is never made over one of the same name.
    std::optional<std::string> refusal = zelvar::projectNameError(name);
    // Each check runs only when the ones before it passed. The file's existence is tested only for
    // a name the store accepts.
    if (!refusal && std::filesystem::exists(zelvar::projectFilePath(name))) {
        refusal = zelvar::projectExistsText;
    }
    StoredNames fields;
    if (!refusal && panel.schemaAttached) {
        // The schema name is copied into the operation, so a change on the page meanwhile cannot
        // reach it.
        fields = zelvar::awaitStore(
            [schema = panel.attachedSchema] { return measurementDb.schemaFields(schema); });
        // A fault reading the schema's fields refuses the save like a bad name.
        refusal = fields.fault;
    }
    if (refusal) {
        panel.inputError = *refusal;
        panel.handle(PageEvent::SaveProjectNameRefused);
        return;
    }
    // The name and fields are taken only after every check has passed.
    panel.projectName = name;
    if (panel.schemaAttached) {
        panel.attachedFields = std::move(fields.names);
    }
    // A schema that has lost its fields leaves nothing to assign: the project is made as one
    // without a schema.
    panel.handle(panel.schemaAttached && !panel.attachedFields.empty()
                     ? PageEvent::SaveProjectWithSchema
                     : PageEvent::SaveProjectWithoutSchema);
}

void fieldAssignmentStep_cb(Fl_Widget*, void* data) {
    DatabasePanel& panel = databasePanel;
    if (pageState != PAGE_FIELD_ASSIGNMENT) {
        return;
    }
    // The code -1 steps back, and only past the first field. The code 1 finishes when index + 1
    // reaches the field count: with 3 fields, index 2 finishes. Other codes do nothing.
    const int step = codeOf(data);
    if (step == -1 && panel.fieldIndex > 0) {
        panel.handle(PageEvent::PreviousField);
    } else if (step == 1) {
        const bool last =
            static_cast<std::size_t>(panel.fieldIndex) + 1 >= panel.attachedFields.size();
        panel.handle(last ? PageEvent::FinishFields : PageEvent::NextField);
    }
}

void selectProject_cb(Fl_Widget*, void* data) {
    const int row = codeOf(data);
    const zelvar::ListWindow window{projectOffset, databasePanel.projectNames.size(),
                                    ListPage::listRowCount};
    // Negative rows and rows past the list's end are ignored.
    if (row >= 0 && window.rowShown(row)) {
        databasePanel.handle(PageEvent::SelectProject, row);
    }
}

void closeProject_cb(Fl_Widget* widget, void* data) {
    // The user data 1 deletes the project; any other value closes it.
    sendPageEvent(widget, codeOf(data) == 1 ? PageEvent::DeleteProject : PageEvent::CloseProject,
                  nullptr);
}
