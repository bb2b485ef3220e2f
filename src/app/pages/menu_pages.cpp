#include "app/pages/menu_pages.h"

#include "app/pages/page_event.h"
#include "app/pages/page_widgets.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

using zelvar::eventCode;

namespace {

Fl_Button* menuButton(int y, const char* label, PageEvent event) {
    Fl_Button* button = zelvar::pageButton(20, y, 560, 90, label, FL_ENGRAVED_FRAME);
    button->callback(pageEvent_cb, eventCode(event));
    return button;
}

Fl_Button* projectButton(int y, const char* label, PageEvent event) {
    Fl_Button* button = zelvar::pageButton(50, y, 500, 65, label, FL_ENGRAVED_FRAME);
    button->callback(pageEvent_cb, eventCode(event));
    return button;
}

} // namespace

void MainMenuPage::build(Fl_Window& window) {
    const zelvar::OutsideAnyGroup outside;
    newProjectButton = menuButton(20, "New Project", PageEvent::NewProject);
    openProjectButton = menuButton(120, "Open Existing Project", PageEvent::OpenExistingProject);
    exportProjectsButton = menuButton(220, "Export Projects", PageEvent::ExportProjects);
    newSchemaButton = menuButton(320, "New Schema", PageEvent::NewSchema);
    modifySchemasButton = menuButton(420, "Modify Schemas", PageEvent::ModifySchemas);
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
    newBatchButton = projectButton(60, "New Batch", PageEvent::NewBatch);
    viewBatchesButton = projectButton(135, "View Batches", PageEvent::ViewBatches);
    closeProjectButton = projectButton(210, "Close Project", PageEvent::CloseProject);
    exportProjectButton = projectButton(285, "Export Project", PageEvent::ExportProject);
    editTagsButton = projectButton(360, "Edit Tags", PageEvent::EditTags);
    deleteProjectButton = projectButton(435, "Delete Project", PageEvent::DeleteProject);
    errorLine = zelvar::errorLine(errorBuffer);
    errorLine->resize(50, 500, 500, 30);
    zelvar::addInOrder(&window,
                       {projectTitle, newBatchButton, viewBatchesButton, closeProjectButton,
                        exportProjectButton, editTagsButton, deleteProjectButton, errorLine});
}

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
