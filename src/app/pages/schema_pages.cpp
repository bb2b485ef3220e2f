// The schema pages: New Schema, Saved Schemas, and Edit Schema with its delete confirmation.
#include "app/pages/database_panel.h"

#include "app/page_rules/list_window.h"
#include "app/pages/page_widgets.h"
#include "app/pages/store_wait.h"
#include "app/pages/virtual_keyboard.h"
#include "data/store/measurement_database.h"
#include "platform/log_line.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <utility>

using zelvar::codeOf;
using zelvar::discard;
using zelvar::IconSize;
using zelvar::userCode;

void DatabasePanel::showNewSchemaPage() {
    pageState = PAGE_NEW_SCHEMA;
    editedFields.clear();
    buildTagPage(schemaPage("New Schema", 480));
}

void DatabasePanel::showEditSchemaPage(int32_t index) {
    pageState = PAGE_EDIT_SCHEMA;
    const std::string& name = schemaNames.at(static_cast<std::size_t>(index));
    buildTagPage(schemaPage("Edit Schema", 450));
    schemaNameInput->value(name.c_str());
    const zelvar::OutsideAnyGroup outside;
    deleteSchemaButton =
        zelvar::iconButton(530, 10, 50, 50, exeDirectory, "delete_schema.png", IconSize::own);
    deleteSchemaButton->callback(confirmDeleteSchema_cb, userCode(index));
    pageWindow->add(deleteSchemaButton);
    loadSchemaForEdit(name);
}

void DatabasePanel::loadSchemaForEdit(const std::string& name) {
    StoredNames fields = zelvar::awaitStore([&name] { return measurementDb.schemaFields(name); });
    editedFieldsUnread = fields.fault.has_value();
    if (fields.fault) {
        zelvar::showError(schemaErrorDisplay, *fields.fault);
    }
    editedFields = std::move(fields.names);
    tagOffset = 0;
    showTagWindow();
    editMode = true;
    oldSchemaName = name;
}

void DatabasePanel::hideSchemaPage() {
    closeConfirmation();
    discardTagPage(schemaPage("", 0));
    discard(deleteSchemaButton);
    editMode = false;
    editedFieldsUnread = false;
    pageWindow->redraw();
}

void DatabasePanel::storeSchema() {
    storeFault = zelvar::awaitStore([this, name = std::string(schemaNameInput->value())] {
        return measurementDb.insertSchema(editedFields, name);
    });
}

void DatabasePanel::replaceSchema() {
    storeFault = zelvar::awaitStore([this, name = std::string(schemaNameInput->value())] {
        return measurementDb.replaceSchema(editedFields, name, oldSchemaName);
    });
}

void DatabasePanel::showSavedSchemasPage() {
    pageState = PAGE_SAVED_SCHEMAS;
    backButton->show();
    StoredNames listed = zelvar::awaitStore([] { return measurementDb.listSchemaNames(); });
    schemaNames = std::move(listed.names);
    listFault = std::move(listed.fault);
    const zelvar::OutsideAnyGroup outside;
    savedSchemasTitle = zelvar::pageTitle(450, savedSchemasTitleBuffer, "Saved Schemas");
    pageWindow->add(savedSchemasTitle);
    buildListRows(selectSchema_cb, scrollSchemas_cb, 1);
    refreshSchemaRows();
}

void DatabasePanel::refreshSchemaRows() {
    schemaOffset = zelvar::offsetWithinList(schemaOffset, schemaNames.size(), listRowCount);
    showListRows(schemaNames, schemaOffset);
}

void DatabasePanel::scrollSchemas(int step) {
    // The up arrow sends +1: toward the start of the list.
    schemaOffset = zelvar::scrolledOffset(schemaOffset, -step, schemaNames.size(), listRowCount);
    refreshSchemaRows();
}

void DatabasePanel::hideSavedSchemasPage() {
    discard(savedSchemasTitle);
    discardListRows();
    backButton->hide();
    pageWindow->redraw();
}

void DatabasePanel::openConfirmation(int index) {
    // The page stays usable behind the confirmation; a second press opens no second one.
    if (confirmWindow != nullptr) {
        return;
    }
    const zelvar::OutsideAnyGroup outside;
    confirmWindow = new Fl_Window(0, 382, 600, 170);
    confirmWindow->color(FL_BLACK);
    confirmText = zelvar::textDisplay(90, 20, 440, 60, confirmTextBuffer,
                                      "Are you sure you want to delete this schema?", 20);
    confirmButton = zelvar::pageButton(50, 80, 200, 50, "Confirm", FL_DOWN_BOX);
    confirmButton->callback(deleteSchema_cb, userCode(index));
    cancelButton = zelvar::pageButton(350, 80, 200, 50, "Cancel", FL_DOWN_BOX);
    cancelButton->callback(cancelDeleteSchema_cb);
    confirmWindow->end();
    pageWindow->add(confirmWindow);
    confirmWindow->show();
}

void DatabasePanel::closeConfirmation() {
    if (confirmWindow == nullptr) {
        return;
    }
    // The window takes its text and buttons with it.
    confirmText = nullptr;
    confirmButton = nullptr;
    cancelButton = nullptr;
    discard(confirmWindow);
    pageWindow->redraw();
}

void DatabasePanel::deleteSchema(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < schemaNames.size()) {
        const std::string& name = schemaNames[static_cast<std::size_t>(index)];
        storeFault = zelvar::awaitStore([&name] { return measurementDb.deleteSchema(name); });
    }
}

void newSchema_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::NewSchema);
}

void modifySchemas_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::ModifySchemas);
}

void scrollSchemas_cb(Fl_Widget*, void* data) {
    databasePanel.handle(PageEvent::ScrollSchemas, codeOf(data));
}

void selectSchema_cb(Fl_Widget*, void* data) {
    DatabasePanel& panel = databasePanel;
    const int row = codeOf(data);
    const zelvar::ListWindow window{schemaOffset, panel.schemaNames.size(),
                                    DatabasePanel::listRowCount};
    if (pageState != PAGE_SAVED_SCHEMAS || row < 0 || !window.rowShown(row)) {
        return;
    }
    logLine("Selected Schema: ", panel.schemaNames[window.entry(row)]);
    panel.handle(PageEvent::SelectSchema, static_cast<int>(window.entry(row)));
}

void confirmDeleteSchema_cb(Fl_Widget*, void* data) {
    databasePanel.handle(PageEvent::OpenDeleteConfirmation, codeOf(data));
}

void cancelDeleteSchema_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::CancelDelete);
}

void deleteSchema_cb(Fl_Widget*, void* data) {
    // Only the open confirmation's own "Confirm" deletes: it names the schema of its page.
    if (databasePanel.confirmWindow != nullptr) {
        databasePanel.handle(PageEvent::ConfirmDelete, codeOf(data));
    }
}
