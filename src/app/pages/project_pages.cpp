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

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using zelvar::codeOf;
using zelvar::discard;
using zelvar::IconSize;
using zelvar::userCode;

namespace {

Fl_Button* projectButton(int y, const char* label, Fl_Callback* callback, long data = 0) {
    Fl_Button* button = zelvar::pageButton(50, y, 500, 65, label, FL_ENGRAVED_FRAME);
    button->callback(callback, userCode(data));
    return button;
}

} // namespace

void DatabasePanel::showNewProjectPage() {
    pageState = PAGE_NEW_PROJECT;
    backButton->show();
    schemaAttached = false;
    const zelvar::OutsideAnyGroup outside;
    newProjectTitle = zelvar::pageTitle(480, newProjectTitleBuffer, "New Project");
    projectNameLabel =
        zelvar::textDisplay(50, 78, 150, 34, projectNameLabelBuffer, "Project Name:", 20);
    attachSchemaButton = zelvar::pageButton(50, 140, 500, 60, "Attach Schema", FL_ENGRAVED_FRAME);
    attachSchemaButton->labelsize(18);
    attachSchemaButton->callback(attachSchema_cb);
    attachedSchemaDisplay = zelvar::textDisplay(50, 210, 500, 60, attachedSchemaBuffer, "", 20);
    attachedSchemaDisplay->hide();
    for (int k = 0; k < schemaChoiceCount; ++k) {
        Fl_Button* choice = zelvar::pageButton(60, 220 + 45 * k, 400, 35, nullptr, FL_UP_BOX);
        choice->copy_label(("Schema " + std::to_string(k + 1)).c_str());
        choice->labelsize(18);
        choice->callback(chooseSchema_cb, userCode(k + 1));
        choice->hide();
        schemaChoiceButtons[k] = choice;
    }
    choiceUpButton =
        zelvar::iconButton(500, 220, 50, 110, exeDirectory, "tagup.png", IconSize::button);
    choiceUpButton->callback(scrollSchemaChoices_cb, userCode(-1));
    choiceUpButton->hide();
    choiceDownButton =
        zelvar::iconButton(500, 330, 50, 110, exeDirectory, "tagdown.png", IconSize::button);
    choiceDownButton->callback(scrollSchemaChoices_cb, userCode(1));
    choiceDownButton->hide();
    saveProjectButton = zelvar::pageButton(50, 450, 500, 60, "Save", FL_ENGRAVED_FRAME);
    saveProjectButton->labelsize(18);
    saveProjectButton->callback(saveProject_cb);
    projectNameInput = zelvar::darkInput(200, 70, 300, 50);
    projectNameInput->textsize(18);
    projectNameInput->callback(openKeyboard_cb, projectNameInput);
    // Between the name and the attach button: why the store refuses the name.
    projectErrorDisplay = zelvar::errorLine(projectErrorBuffer);
    projectErrorDisplay->resize(50, 120, 500, 20);

    virtualKeyboard.enterAction = [] {
        saveProject_cb(nullptr, nullptr);
        zelvar::showDetailsWindow();
    };
    openKeyboard_cb(projectNameInput, projectNameInput);

    zelvar::addInOrder(pageWindow, {newProjectTitle, projectNameLabel});
    for (Fl_Button* choice : schemaChoiceButtons) {
        pageWindow->add(choice);
    }
    zelvar::addInOrder(pageWindow,
                       {choiceUpButton, choiceDownButton, attachedSchemaDisplay, projectNameInput,
                        attachSchemaButton, saveProjectButton, projectErrorDisplay});
}

void DatabasePanel::hideNewProjectPage() {
    discard(newProjectTitle);
    discard(projectNameLabel);
    discard(attachSchemaButton);
    discard(attachedSchemaDisplay);
    for (Fl_Button*& choice : schemaChoiceButtons) {
        discard(choice);
    }
    discard(choiceUpButton);
    discard(choiceDownButton);
    discard(saveProjectButton);
    discard(projectNameInput);
    discard(projectErrorDisplay);
    virtualKeyboard.dispose();
    backButton->hide();
    if (mainUi.mainWindow != nullptr) {
        mainUi.mainWindow->redraw();
    }
}

void DatabasePanel::toggleAttachedSchema() {
    if (schemaAttached) {
        attachedSchemaDisplay->hide();
        attachSchemaButton->label("Attach Schema");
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
    schemaChoiceOffset =
        zelvar::offsetWithinList(schemaChoiceOffset, schemaChoices.size(), schemaChoiceCount);
    const zelvar::ListWindow window{schemaChoiceOffset, schemaChoices.size(), schemaChoiceCount};
    if (schemaChoices.empty()) {
        logLine("No Schemas to display");
    }
    for (int k = 0; k < schemaChoiceCount; ++k) {
        Fl_Button* choice = schemaChoiceButtons[k];
        if (window.rowShown(k)) {
            choice->copy_label(schemaChoices[window.entry(k)].c_str());
        }
        zelvar::setShown(choice, window.rowShown(k));
    }
    zelvar::setShown(choiceUpButton, window.towardStartShown());
    zelvar::setShown(choiceDownButton, window.towardEndShown());
}

void DatabasePanel::chooseSchema(int choice) {
    const zelvar::ListWindow window{schemaChoiceOffset, schemaChoices.size(), schemaChoiceCount};
    if (choice < 1 || choice > schemaChoiceCount || !window.rowShown(choice - 1)) {
        return;
    }
    attachedSchema = schemaChoices[window.entry(choice - 1)];
    schemaAttached = true;
    for (Fl_Button* button : schemaChoiceButtons) {
        button->hide();
    }
    choiceUpButton->hide();
    choiceDownButton->hide();
    attachSchemaButton->label("Cancel");
    attachedSchemaBuffer->text(("Schema: " + attachedSchema).c_str());
    attachedSchemaDisplay->show();
}

void DatabasePanel::scrollSchemaChoices(int step) {
    schemaChoiceOffset =
        zelvar::scrolledOffset(schemaChoiceOffset, step, schemaChoices.size(), schemaChoiceCount);
    showSchemaChoices();
}

void DatabasePanel::enterField(int32_t index) {
    fieldIndex = index;
    showFieldAssignmentPage(index);
}

void DatabasePanel::showFieldAssignmentPage(int32_t index) {
    pageState = PAGE_FIELD_ASSIGNMENT;
    backButton->show();
    const zelvar::OutsideAnyGroup outside;
    fieldAssignmentTitle = zelvar::pageTitle(480, fieldAssignmentTitleBuffer, "Field Assignment");
    prevButton = new Fl_Button(60, 400, 200, 60, "Prev");
    prevButton->callback(fieldAssignmentStep_cb, userCode(-1));
    if (index == 0) {
        prevButton->hide();
    }
    const bool last = static_cast<std::size_t>(index) + 1 == attachedFields.size();
    nextButton = new Fl_Button(340, 400, 200, 60, last ? "Finish" : "Next");
    nextButton->callback(fieldAssignmentStep_cb, userCode(1));
    const std::string prompt = "Enter a value for field: " + attachedFields.at(index);
    fieldPrompt = zelvar::textDisplay(50, 100, 500, 50, fieldPromptBuffer, prompt.c_str(), 24);
    fieldValueInput = new Fl_Input(50, 170, 500, 50);
    if (const auto kept = zelvar::keptFieldValue(fieldValues, stepsBack)) {
        fieldValueInput->value(kept->c_str());
    }
    fieldKeyButton = zelvar::keyboardButton(fieldValueInput);
    // Below the value: why the project could not be made.
    fieldErrorDisplay = zelvar::errorLine(fieldErrorBuffer);
    fieldErrorDisplay->resize(50, 230, 500, 30);
    virtualKeyboard.enterAction = [] { fieldAssignmentStep_cb(nullptr, zelvar::userCode(1)); };
    openKeyboard_cb(fieldKeyButton, fieldValueInput);
    zelvar::addInOrder(pageWindow, {fieldAssignmentTitle, prevButton, nextButton, fieldPrompt,
                                    fieldValueInput, fieldKeyButton, fieldErrorDisplay});
}

void DatabasePanel::hideFieldAssignmentPage() {
    discard(fieldAssignmentTitle);
    discard(prevButton);
    discard(nextButton);
    discard(fieldPrompt);
    discard(fieldValueInput);
    discard(fieldKeyButton);
    discard(fieldErrorDisplay);
    virtualKeyboard.dispose();
    pageWindow->redraw();
}

void DatabasePanel::storeFieldValue() {
    zelvar::storeFieldValue(fieldValues, stepsBack, fieldValueInput->value());
}

void DatabasePanel::discardAssignment() {
    stepsBack = 0;
    attachedFields.clear();
    fieldValues.clear();
    schemaAttached = false;
    fieldIndex = 0;
}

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
    const zelvar::OutsideAnyGroup outside;
    savedProjectsTitle = zelvar::pageTitle(480, savedProjectsTitleBuffer, "Saved Projects");
    pageWindow->add(savedProjectsTitle);
    buildListRows(selectProject_cb, scrollProjects_cb, -1);
    refreshProjectRows();
}

void DatabasePanel::refreshProjectRows() {
    projectOffset = zelvar::offsetWithinList(projectOffset, projectNames.size(), listRowCount);
    showListRows(projectNames, projectOffset);
}

void DatabasePanel::scrollProjects(int step) {
    projectOffset = zelvar::scrolledOffset(projectOffset, step, projectNames.size(), listRowCount);
    refreshProjectRows();
}

void DatabasePanel::hideSavedProjectsPage() {
    discard(savedProjectsTitle);
    discardListRows();
    backButton->hide();
    pageWindow->redraw();
}

void DatabasePanel::openProject(int row) {
    const std::string& name = projectNames.at(static_cast<std::size_t>(projectOffset + row));
    measurementDb.currentProject = name;
    logLine("Current DB: ", name);
    projectName = name;
    projectOffset = 0;
}

void DatabasePanel::showProjectPage() {
    pageState = PAGE_PROJECT;
    const zelvar::OutsideAnyGroup outside;
    projectTitle = zelvar::pageTitle(480, projectTitleBuffer, projectName.c_str());
    newBatchButton = projectButton(60, "New Batch", newBatch_cb);
    viewBatchesButton = projectButton(135, "View Batches", viewBatches_cb);
    closeProjectButton = projectButton(210, "Close Project", closeProject_cb, 0);
    exportProjectButton = projectButton(285, "Export Project", exportProject_cb);
    editTagsButton = projectButton(360, "Edit Tags", editTags_cb);
    deleteProjectButton = projectButton(435, "Delete Project", closeProject_cb, 1);
    projectPageErrorDisplay = zelvar::errorLine(projectPageErrorBuffer);
    projectPageErrorDisplay->resize(50, 500, 500, 30);
    zelvar::addInOrder(pageWindow, {projectTitle, newBatchButton, viewBatchesButton,
                                    closeProjectButton, exportProjectButton, editTagsButton,
                                    deleteProjectButton, projectPageErrorDisplay});
}

void DatabasePanel::hideProjectPage() {
    discard(projectTitle);
    discard(newBatchButton);
    discard(viewBatchesButton);
    discard(closeProjectButton);
    discard(exportProjectButton);
    discard(editTagsButton);
    discard(deleteProjectButton);
    discard(projectPageErrorDisplay);
    pageWindow->redraw();
}

void newProject_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::NewProject);
}

void openExistingProject_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::OpenExistingProject);
}

void attachSchema_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::AttachSchema);
}

void chooseSchema_cb(Fl_Widget*, void* data) {
    databasePanel.handle(PageEvent::ChooseSchema, codeOf(data));
}

void scrollSchemaChoices_cb(Fl_Widget*, void* data) {
    databasePanel.handle(PageEvent::ScrollSchemaChoices, codeOf(data));
}

void saveProject_cb(Fl_Widget*, void*) {
    DatabasePanel& panel = databasePanel;
    if (pageState != PAGE_NEW_PROJECT || panel.projectNameInput == nullptr || zelvar::storeBusy()) {
        return;
    }
    const std::string name = panel.projectNameInput->value();
    if (name.empty()) {
        panel.handle(PageEvent::SaveProjectNameEmpty);
        return;
    }
    // The name becomes a file name: the store's check speaks before anything is written. A
    // project is never made over one of the same name.
    std::optional<std::string> refusal = zelvar::projectNameError(name);
    if (!refusal && std::filesystem::exists(zelvar::projectFilePath(name))) {
        refusal = zelvar::projectExistsText;
    }
    StoredNames fields;
    if (!refusal && panel.schemaAttached) {
        fields = zelvar::awaitStore(
            [schema = panel.attachedSchema] { return measurementDb.schemaFields(schema); });
        refusal = fields.fault;
    }
    if (refusal) {
        panel.inputError = *refusal;
        panel.handle(PageEvent::SaveProjectNameRefused);
        return;
    }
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
    const int step = codeOf(data);
    if (step == -1 && panel.fieldIndex > 0) {
        panel.handle(PageEvent::PreviousField);
    } else if (step == 1) {
        const bool last =
            static_cast<std::size_t>(panel.fieldIndex) + 1 >= panel.attachedFields.size();
        panel.handle(last ? PageEvent::FinishFields : PageEvent::NextField);
    }
}

void scrollProjects_cb(Fl_Widget*, void* data) {
    databasePanel.handle(PageEvent::ScrollProjects, codeOf(data));
}

void selectProject_cb(Fl_Widget*, void* data) {
    const int row = codeOf(data);
    const zelvar::ListWindow window{projectOffset, databasePanel.projectNames.size(),
                                    DatabasePanel::listRowCount};
    if (row >= 0 && window.rowShown(row)) {
        databasePanel.handle(PageEvent::SelectProject, row);
    }
}

void viewBatches_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::ViewBatches);
}

void editTags_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::EditTags);
}

void newBatch_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::NewBatch);
}

void exportProject_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::ExportProject);
}

void closeProject_cb(Fl_Widget*, void* data) {
    databasePanel.handle(codeOf(data) == 1 ? PageEvent::DeleteProject : PageEvent::CloseProject);
}
