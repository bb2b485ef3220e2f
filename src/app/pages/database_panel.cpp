/*
 * Owns the panel's one window and turns each page event into its steps: handle asks pageStep for
 * the current page and event, runs every action through run and moves pageState only after all of
 * them succeed. A store action leaves its result in storeFault; the first fault stops the step,
 * becomes the page's input error and keeps the page where it was. Page widgets reach the panel
 * through sendPageEvent and closePanel_cb, which find it in the window's user_data set in
 * buildPanelWindow. While the store is busy, handle and close do nothing.
 */
#include "app/pages/database_panel.h"

#include "app/page_rules/list_window.h"
#include "app/pages/page_event.h"
#include "app/pages/page_widgets.h"
#include "app/pages/store_wait.h"
#include "app/pages/virtual_keyboard.h"
#include "app/shell/shell_layout.h"
#include "app/shell_state/main_ui.h"
#include "data/store/measurement_database.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <string>
#include <utility>

DatabasePanel databasePanel;

// Holds a DatabasePage value; pageStep reads it and handle sets it, and some show functions set it
// too before handle overwrites it with the step's next page.
int32_t pageState = PAGE_MAIN_MENU;
int32_t projectOffset = 0;
int32_t schemaOffset = 0;
int32_t schemaChoiceOffset = 0;
int32_t tagOffset = 0;

using zelvar::IconSize;
using zelvar::userCode;

// The window is ended at once, so pages add their widgets to it explicitly; it stays hidden until
// open shows it, with the main menu already built.
void DatabasePanel::buildPanelWindow() {
    // The shell's start-up has found the program folder by now.
    exeDirectory = ::exeDirectory;
    const zelvar::OutsideAnyGroup outside;
    pageWindow = new Fl_Window(0, 0, 600, 532);
    pageWindow->color(FL_BLACK);
    // The page widgets' callbacks find the panel here.
    pageWindow->user_data(this);
    pageWindow->end();
    pageWindow->hide();
    showMainMenu();
}

// Built on the first opening only; label, close callback and position are set on every opening.
// With the main window at x 0, 1400 wide and a 200-wide tool column, the view is 1200 wide and the
// panel's x is 0 + 200 + (1200 - 600) / 2 = 500.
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
    // A close while the store works is ignored and the window stays open.
    if (zelvar::storeBusy()) {
        return;
    }
    // A level-up button that exists tells that the browser pane is built.
    handle(browser.levelUpButton != nullptr ? PageEvent::ClosePanelInBrowser
                                            : PageEvent::ClosePanel);
    // The browser opens at its batch level again, whichever level it was closed at.
    browserLevel = LEVEL_BATCHES;
    pageWindow->hide();
}

void DatabasePanel::handle(PageEvent event, int argument) {
    // One action at a time: the page waits for the store's answer to the last one.
    if (zelvar::storeBusy()) {
        return;
    }
    // An event the page does not know yields no actions, so the loop runs nothing.
    const PageStep step = pageStep(static_cast<DatabasePage>(pageState), event);
    for (const PageAction action : step.actions) {
        run(action, argument);
        // The page does not move on as if the store had done what it did not.
        if (storeFault) {
            // Actions already run stay done; the rest are skipped, pageState is not moved, and
            // storeFault is emptied so the next event starts without a fault.
            inputError = *std::exchange(storeFault, std::nullopt);
            showInputError();
            return;
        }
    }
    pageState = step.next;
}

// Each action gets the same argument as every other action of the step.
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
        return hideSavedList();
    case PageAction::EnterFieldAssignmentFirst:
        return enterField(0);
    case PageAction::EnterPreviousField:
        // Only going back counts in stepsBack; going forward leaves it as it is.
        ++stepsBack;
        return enterField(fieldIndex - 1);
    case PageAction::EnterNextField:
        return enterField(fieldIndex + 1);
    case PageAction::LeaveFieldAssignment:
        return hideFieldAssignmentPage();
    case PageAction::EnterSavedSchemas:
        return showSavedSchemasPage();
    case PageAction::LeaveSavedSchemas:
        return hideSavedList();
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
        // The store's answer is only recorded here; handle checks it after this action returns.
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
        return tagList.openConfirmation(argument);
    case PageAction::CloseConfirmation:
        return tagList.closeConfirmation();
    case PageAction::DeleteSchema:
        return deleteSchema(argument);
    }
}

// The back button is made on the first call only and hidden on the main menu.
void DatabasePanel::showMainMenu() {
    pageState = PAGE_MAIN_MENU;
    if (backButton == nullptr) {
        const zelvar::OutsideAnyGroup outside;
        backButton =
            zelvar::iconButton(10, 5, 50, 50, exeDirectory, "back_arrow.png", IconSize::own);
        backButton->callback(pageBack_cb);
    }
    backButton->hide();
    mainMenu.build(*pageWindow);
    // Added last, the back button lies above every page.
    pageWindow->add(backButton);
}

void DatabasePanel::hideMainMenu() {
    mainMenu.discard();
    pageWindow->redraw();
}

// The main menu and any other value have no error line and give nullptr, so a caller must check
// for it.
Fl_Text_Display* DatabasePanel::shownErrorLine() const {
    switch (pageState) {
    case PAGE_NEW_PROJECT:
        return newProject.errorLine;
    case PAGE_NEW_SCHEMA:
    case PAGE_EDIT_SCHEMA:
    case PAGE_NEW_BATCH_LAYOUT:
        return tagList.errorLine;
    case PAGE_FIELD_ASSIGNMENT:
        return fieldAssignment.errorLine;
    case PAGE_PROJECT:
        return projectPage.errorLine;
    case PAGE_SAVED_PROJECTS:
    case PAGE_SAVED_SCHEMAS:
        return savedList.errorLine;
    default:
        return nullptr;
    }
}

void openDatabasePanel() {
    databasePanel.open();
}

// The widget is the panel's window, whose user_data buildPanelWindow set to the panel.
void closePanel_cb(Fl_Widget* window, void*) {
    static_cast<DatabasePanel*>(window->user_data())->close();
}

// Any page widget's top window is the panel's window; the argument's code becomes handle's int
// argument, such as a row or a scroll direction.
void sendPageEvent(Fl_Widget* widget, PageEvent event, void* argument) {
    static_cast<DatabasePanel*>(widget->top_window()->user_data())
        ->handle(event, zelvar::codeOf(argument));
}
