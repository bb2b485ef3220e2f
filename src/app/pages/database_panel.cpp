#include "app/pages/database_panel.h"

#include "app/page_rules/list_window.h"
#include "app/pages/page_widgets.h"
#include "app/pages/store_wait.h"
#include "app/pages/virtual_keyboard.h"
#include "app/shell/shell_layout.h"
#include "app/shell_state/main_ui.h"
#include "data/store/measurement_database.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <string>
#include <utility>

DatabasePanel databasePanel;

int32_t pageState = PAGE_MAIN_MENU;
int32_t projectOffset = 0;
int32_t schemaOffset = 0;
int32_t schemaChoiceOffset = 0;
int32_t tagOffset = 0;

using zelvar::discard;
using zelvar::IconSize;
using zelvar::userCode;

namespace {

Fl_Button* menuButton(int y, const char* label, Fl_Callback* callback) {
    Fl_Button* button = zelvar::pageButton(20, y, 560, 90, label, FL_ENGRAVED_FRAME);
    button->callback(callback);
    return button;
}

} // namespace

DatabasePanel::DatabasePanel() : blankLabel(9, ' ') {
    // The browser's result labels are the first buffers; all live as long as the panel.
    const char* resultLabels[] = {"Sa:", "Rax:", "Ray:", "Rsm:"};
    for (std::size_t i = 0; i < resultLabelBuffers.size(); ++i) {
        resultLabelBuffers[i] = new Fl_Text_Buffer(0, 1024);
        resultLabelBuffers[i]->text(resultLabels[i]);
    }
    for (Fl_Text_Buffer** buffer : {&fieldLabelBuffer,         &projectNameLabelBuffer,
                                    &schemaTitleBuffer,        &schemaNameLabelBuffer,
                                    &savedProjectsTitleBuffer, &newProjectTitleBuffer,
                                    &schemaErrorBuffer,        &attachedSchemaBuffer,
                                    &fieldPromptBuffer,        &fieldAssignmentTitleBuffer,
                                    &projectTitleBuffer,       &savedSchemasTitleBuffer,
                                    &confirmTextBuffer,        &layoutTitleBuffer,
                                    &layoutNameLabelBuffer,    &tagLabelBuffer,
                                    &layoutErrorBuffer,        &projectErrorBuffer,
                                    &fieldErrorBuffer,         &projectPageErrorBuffer,
                                    &listErrorBuffer,          &browserErrorBuffer}) {
        *buffer = new Fl_Text_Buffer(0, 1024);
    }
    for (Fl_Text_Buffer*& buffer : tagRowBuffers) {
        buffer = new Fl_Text_Buffer(0, 1024);
    }
}

void DatabasePanel::buildPanelWindow() {
    // The shell's start-up has found the program folder by now.
    exeDirectory = ::exeDirectory;
    const zelvar::OutsideAnyGroup outside;
    pageWindow = new Fl_Window(0, 0, 600, 532);
    pageWindow->color(FL_BLACK);
    pageWindow->end();
    pageWindow->hide();
    showMainMenu();
}

void DatabasePanel::open() {
    if (pageWindow == nullptr) {
        buildPanelWindow();
        // Kept above the main window, which it lies over.
        pageWindow->set_non_modal();
    }
    pageWindow->label("Database");
    pageWindow->callback(closePanel_cb);
    // Over the middle of the view, ending where the on-screen keyboard of its pages begins.
    const Fl_Window& main = *mainUi.mainWindow;
    const int viewWidth = main.w() - toolColumnWidth;
    pageWindow->position(main.x() + toolColumnWidth + (viewWidth - pageWindow->w()) / 2,
                         main.y() + VirtualKeyboard::windowY - pageWindow->h());
    pageWindow->show();
}

void DatabasePanel::close() {
    if (zelvar::storeBusy()) {
        return;
    }
    handle(levelUpButton != nullptr ? PageEvent::ClosePanelInBrowser : PageEvent::ClosePanel);
    // The browser opens at its batch level again, whichever level it was closed at.
    browserLevel = LEVEL_BATCHES;
    pageWindow->hide();
}

void DatabasePanel::handle(PageEvent event, int argument) {
    // One action at a time: the page waits for the store's answer to the last one.
    if (zelvar::storeBusy()) {
        return;
    }
    const PageStep step = pageStep(static_cast<DatabasePage>(pageState), event);
    for (const PageAction action : step.actions) {
        run(action, argument);
        // The page does not move on as if the store had done what it did not.
        if (storeFault) {
            inputError = *std::exchange(storeFault, std::nullopt);
            showInputError();
            return;
        }
    }
    pageState = step.next;
}

void DatabasePanel::run(PageAction action, int argument) {
    switch (action) {
    case PageAction::EnterMainMenu:
        return showMainMenu();
    case PageAction::LeaveMainMenu:
        return hideMainMenu();
    case PageAction::EnterNewProject:
        return showNewProjectPage();
    case PageAction::LeaveNewProject:
        return hideNewProjectPage();
    case PageAction::EnterNewSchema:
        return showNewSchemaPage();
    case PageAction::EnterEditSchema:
        return showEditSchemaPage(argument);
    case PageAction::LeaveSchemaPage:
        return hideSchemaPage();
    case PageAction::EnterSavedProjects:
        return showSavedProjectsPage();
    case PageAction::LeaveSavedProjects:
        return hideSavedProjectsPage();
    case PageAction::EnterFieldAssignmentFirst:
        return enterField(0);
    case PageAction::EnterPreviousField:
        ++stepsBack;
        return enterField(fieldIndex - 1);
    case PageAction::EnterNextField:
        return enterField(fieldIndex + 1);
    case PageAction::LeaveFieldAssignment:
        return hideFieldAssignmentPage();
    case PageAction::EnterSavedSchemas:
        return showSavedSchemasPage();
    case PageAction::LeaveSavedSchemas:
        return hideSavedSchemasPage();
    case PageAction::EnterBatchLayout:
        return showBatchLayoutPage();
    case PageAction::LeaveBatchLayout:
        return hideBatchLayoutPage();
    case PageAction::EnterProject:
        return showProjectPage();
    case PageAction::LeaveProject:
        return hideProjectPage();
    case PageAction::EnterBrowser:
        return showBatchBrowser();
    case PageAction::LeaveBrowser:
        return hideBatchBrowser();
    case PageAction::ListProjects:
        return listProjects();
    case PageAction::OpenProject:
        return openProject(argument);
    case PageAction::CreateProject:
        storeFault =
            zelvar::awaitStore([this] { return measurementDb.createProject(projectName); });
        return;
    case PageAction::CreateProjectWithMetadata:
        storeFault = zelvar::awaitStore([this] {
            return measurementDb.createProjectWithMetadata(projectName, attachedSchema,
                                                           attachedFields, fieldValues);
        });
        // The last field's value stays as if the user had gone back to it: shown, and replaced
        // by the next Finish.
        stepsBack += storeFault ? 1 : 0;
        return;
    case PageAction::DeleteProjectFile:
        // The project whose page is shown, which is also the store's current project.
        storeFault =
            zelvar::awaitStore([this] { return measurementDb.deleteProject(projectName); });
        return;
    case PageAction::StoreFieldValue:
        return storeFieldValue();
    case PageAction::DiscardAssignment:
        return discardAssignment();
    case PageAction::ShowDetailsPanel:
        return zelvar::showDetailsWindow();
    case PageAction::HideBackButton:
        return backButton->hide();
    case PageAction::RemoveKeyboard:
        return virtualKeyboard.dispose();
    case PageAction::EmptySchemaNames:
        return schemaNames.clear();
    case PageAction::ToggleAttachedSchema:
        return toggleAttachedSchema();
    case PageAction::ChooseSchema:
        return chooseSchema(argument);
    case PageAction::ScrollSchemaChoices:
        return scrollSchemaChoices(argument);
    case PageAction::ScrollProjects:
        return scrollProjects(argument);
    case PageAction::ScrollSchemas:
        return scrollSchemas(argument);
    case PageAction::AddTag:
        return addTag();
    case PageAction::DeleteTag:
        return deleteTag(argument);
    case PageAction::ScrollTags:
        return scrollTags(argument);
    case PageAction::ShowInputError:
        return showInputError();
    case PageAction::StoreSchema:
        return storeSchema();
    case PageAction::ReplaceSchema:
        return replaceSchema();
    case PageAction::StoreLayout:
        return storeLayout();
    case PageAction::OpenConfirmation:
        return openConfirmation(argument);
    case PageAction::CloseConfirmation:
        return closeConfirmation();
    case PageAction::DeleteSchema:
        return deleteSchema(argument);
    }
}

void DatabasePanel::showMainMenu() {
    pageState = PAGE_MAIN_MENU;
    const zelvar::OutsideAnyGroup outside;
    if (!backButtonCreated) {
        backButton =
            zelvar::iconButton(10, 5, 50, 50, exeDirectory, "back_arrow.png", IconSize::own);
        backButton->callback(pageBack_cb);
        backButtonCreated = true;
    }
    backButton->hide();
    newProjectButton = menuButton(20, "New Project", newProject_cb);
    openProjectButton = menuButton(120, "Open Existing Project", openExistingProject_cb);
    exportProjectsButton = menuButton(220, "Export Projects", exportProjects_cb);
    newSchemaButton = menuButton(320, "New Schema", newSchema_cb);
    modifySchemasButton = menuButton(420, "Modify Schemas", modifySchemas_cb);
    // Added last, the back button lies above every page.
    zelvar::addInOrder(pageWindow, {newProjectButton, openProjectButton, exportProjectsButton,
                                    newSchemaButton, modifySchemasButton, backButton});
}

void DatabasePanel::hideMainMenu() {
    discard(newProjectButton);
    discard(openProjectButton);
    discard(exportProjectsButton);
    discard(newSchemaButton);
    discard(modifySchemasButton);
    pageWindow->redraw();
}

void DatabasePanel::buildListRows(void (*select)(Fl_Widget*, void*),
                                  void (*scroll)(Fl_Widget*, void*), int upStep) {
    listUpButton = zelvar::iconButton(50, 60, 500, 50, exeDirectory, "proj_up.png", IconSize::own);
    listUpButton->callback(scroll, userCode(upStep));
    listDownButton =
        zelvar::iconButton(50, 480, 500, 50, exeDirectory, "proj_down.png", IconSize::own);
    listDownButton->callback(scroll, userCode(-upStep));
    for (int k = 0; k < listRowCount; ++k) {
        const int y = 120 + 60 * k;
        listRowBoxes[k] = new Fl_Box(FL_DOWN_BOX, 50, y, 500, 50, nullptr);
        listRowBoxes[k]->color(FL_BLACK);
        listRowBoxes[k]->hide();
        pageWindow->add(listRowBoxes[k]);
    }
    for (int k = 0; k < listRowCount; ++k) {
        auto* row = new Fl_Button(50, 120 + 60 * k, 500, 50);
        row->copy_label(("Label " + std::to_string(k + 1)).c_str());
        row->labelcolor(FL_WHITE);
        row->box(FL_NO_BOX);
        row->clear_visible_focus();
        row->callback(select, userCode(k));
        row->hide();
        listRowButtons[k] = row;
        pageWindow->add(row);
    }
    listUpButton->hide();
    listDownButton->hide();
    // Over the first row, which a list that cannot be read leaves empty.
    listErrorDisplay = zelvar::errorLine(listErrorBuffer);
    listErrorDisplay->resize(50, 120, 500, 30);
    if (listFault) {
        zelvar::showError(listErrorDisplay, *listFault);
    }
    zelvar::addInOrder(pageWindow, {listUpButton, listDownButton, listErrorDisplay});
}

void DatabasePanel::discardListRows() {
    for (int k = 0; k < listRowCount; ++k) {
        discard(listRowBoxes[k]);
        discard(listRowButtons[k]);
    }
    discard(listUpButton);
    discard(listDownButton);
    discard(listErrorDisplay);
}

void DatabasePanel::showListRows(const std::vector<std::string>& names, int32_t offset) {
    const zelvar::ListWindow window{offset, names.size(), listRowCount};
    for (int k = 0; k < listRowCount; ++k) {
        if (window.rowShown(k)) {
            listRowButtons[k]->copy_label(names[window.entry(k)].c_str());
            listRowButtons[k]->show();
            listRowBoxes[k]->show();
        } else {
            listRowButtons[k]->hide();
            listRowBoxes[k]->hide();
        }
    }
    zelvar::setShown(listUpButton, window.towardStartShown());
    zelvar::setShown(listDownButton, window.towardEndShown());
    pageWindow->redraw();
}

Fl_Text_Display* DatabasePanel::shownErrorLine() const {
    switch (pageState) {
    case PAGE_NEW_PROJECT:
        return projectErrorDisplay;
    case PAGE_NEW_SCHEMA:
    case PAGE_EDIT_SCHEMA:
        return schemaErrorDisplay;
    case PAGE_NEW_BATCH_LAYOUT:
        return layoutErrorDisplay;
    case PAGE_FIELD_ASSIGNMENT:
        return fieldErrorDisplay;
    case PAGE_PROJECT:
        return projectPageErrorDisplay;
    case PAGE_SAVED_PROJECTS:
    case PAGE_SAVED_SCHEMAS:
        return listErrorDisplay;
    default:
        return nullptr;
    }
}

void openDatabasePanel() {
    databasePanel.open();
}

void closePanel_cb(Fl_Widget*, void*) {
    databasePanel.close();
}

void pageBack_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::Back);
}

void exportProjects_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::ExportProjects);
}
