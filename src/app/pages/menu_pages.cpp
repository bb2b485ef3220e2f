/*
 * Builds the main menu and the Project page into the panel's window and removes them again. Two
 * local helpers fix each button's size and frame and attach the callback that sends its page event
 * to the panel; the widgets are then added to the window in building order. `discard` removes the
 * same widgets. The Project page's text buffers come from its constructor and stay between builds.
 */
#include "app/pages/menu_pages.h"

#include "app/pages/page_event.h"
#include "app/pages/page_widgets.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

using zelvar::userCode;

namespace {

// Main menu buttons are 560 by 90 at x 20; the y values passed step by 100, from 20 to 420,
// leaving 10 between buttons.
Fl_Button* menuButton(int y, const char* label, Fl_Callback* pressed) {
    Fl_Button* button = zelvar::pageButton(20, y, 560, 90, label, FL_ENGRAVED_FRAME);
    button->callback(pressed);
    return button;
}

// Project page buttons are 500 by 65 at x 50; y steps of 75 from 60 leave 10 between them, and
// `argument` becomes the callback's user data.
Fl_Button* projectButton(int y, const char* label, Fl_Callback* pressed, void* argument = nullptr) {
    Fl_Button* button = zelvar::pageButton(50, y, 500, 65, label, FL_ENGRAVED_FRAME);
    button->callback(pressed, argument);
    return button;
}

} // namespace

void MainMenuPage::build(Fl_Window& window) {
    const zelvar::OutsideAnyGroup outside;
    newProjectButton = menuButton(20, "New Project", newProject_cb);
    openProjectButton = menuButton(120, "Open Existing Project", openExistingProject_cb);
    exportProjectsButton =
        menuButton(220, "Export Projects", onPageEvent<PageEvent::ExportProjects>);
    newSchemaButton = menuButton(320, "New Schema", newSchema_cb);
    modifySchemasButton = menuButton(420, "Modify Schemas", modifySchemas_cb);
    zelvar::addInOrder(&window, {newProjectButton, openProjectButton, exportProjectsButton,
                                 newSchemaButton, modifySchemasButton});
}

void MainMenuPage::discard() {
    zelvar::discard(newProjectButton);
    zelvar::discard(openProjectButton);
    zelvar::discard(exportProjectsButton);
    zelvar::discard(newSchemaButton);
    zelvar::discard(modifySchemasButton);
}

ProjectPage::ProjectPage()
    : titleBuffer(new Fl_Text_Buffer(0, 1024)), errorBuffer(new Fl_Text_Buffer(0, 1024)) {}

void ProjectPage::build(Fl_Window& window, const std::string& name) {
    const zelvar::OutsideAnyGroup outside;
    projectTitle = zelvar::pageTitle(480, titleBuffer, name.c_str());
    newBatchButton = projectButton(60, "New Batch", newBatch_cb);
    viewBatchesButton = projectButton(135, "View Batches", viewBatches_cb);
    // Close Project and Delete Project share one callback; user data 0 and 1 tell them apart.
    closeProjectButton = projectButton(210, "Close Project", closeProject_cb, userCode(0));
    exportProjectButton =
        projectButton(285, "Export Project", onPageEvent<PageEvent::ExportProject>);
    editTagsButton = projectButton(360, "Edit Tags", editTags_cb);
    deleteProjectButton = projectButton(435, "Delete Project", closeProject_cb, userCode(1));
    errorLine = zelvar::errorLine(errorBuffer);
    // Sits right under Delete Project, which ends at y 500.
    errorLine->resize(50, 500, 500, 30);
    zelvar::addInOrder(&window,
                       {projectTitle, newBatchButton, viewBatchesButton, closeProjectButton,
                        exportProjectButton, editTagsButton, deleteProjectButton, errorLine});
}

// Only the widgets go; the buffers stay for the next build.
void ProjectPage::discard() {
    zelvar::discard(projectTitle);
    zelvar::discard(newBatchButton);
    zelvar::discard(viewBatchesButton);
    zelvar::discard(closeProjectButton);
    zelvar::discard(exportProjectButton);
    zelvar::discard(editTagsButton);
    zelvar::discard(deleteProjectButton);
    zelvar::discard(errorLine);
}
