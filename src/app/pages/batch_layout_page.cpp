// The New Batch Layout page: a layout name and a tag list for the open project's batches, saved
// in the project's own file.
#include "app/pages/database_panel.h"

#include "app/pages/store_wait.h"
#include "app/pages/virtual_keyboard.h"
#include "data/store/measurement_database.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

void DatabasePanel::showBatchLayoutPage() {
    pageState = PAGE_NEW_BATCH_LAYOUT;
    editedFields.clear();
    backButton->show();
    tagList.build(*pageWindow, exeDirectory, TagListPage::newLayout);
}

void DatabasePanel::hideBatchLayoutPage() {
    discardTagPage();
    backButton->hide();
    pageWindow->redraw();
}

void DatabasePanel::storeLayout() {
    storeFault = zelvar::awaitStore([this, name = std::string(tagList.nameInput->value())] {
        return measurementDb.insertBatchLayout(projectName, editedFields, name);
    });
}
