// The schema pages: New Schema, Saved Schemas, and Edit Schema with its delete confirmation;
// the leaving of either list page.
#include "app/pages/database_panel.h"

#include "app/page_rules/list_window.h"
#include "app/pages/page_widgets.h"
#include "app/pages/store_wait.h"
#include "app/pages/virtual_keyboard.h"
#include "data/store/measurement_database.h"
#include "platform/log_line.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <utility>

using zelvar::codeOf;

void DatabasePanel::showNewSchemaPage() {
    pageState = PAGE_NEW_SCHEMA;
    // A new schema starts from an empty field list.
    editedFields.clear();
    backButton->show();
    tagList.build(*pageWindow, exeDirectory, TagListPage::newSchema);
}

void DatabasePanel::showEditSchemaPage(int32_t index) {
    pageState = PAGE_EDIT_SCHEMA;
    // at() throws for an index outside the listed names. The name fills the input, and the delete
    // button carries the index.
    const std::string& name = schemaNames.at(static_cast<std::size_t>(index));
    backButton->show();
    tagList.build(*pageWindow, exeDirectory, TagListPage::editSchema);
    tagList.nameInput->value(name.c_str());
    tagList.addDeleteButton(exeDirectory, index);
    loadSchemaForEdit(name);
}

void DatabasePanel::loadSchemaForEdit(const std::string& name) {
    StoredNames fields = zelvar::awaitStore([&name] { return measurementDb.schemaFields(name); });
    // A fault marks the fields as unread, so listSaveFault refuses to save over them. The error
    // line shows why.
    editedFieldsUnread = fields.fault.has_value();
    if (fields.fault) {
        zelvar::showError(tagList.errorLine, *fields.fault);
    }
    editedFields = std::move(fields.names);
    tagOffset = 0;
    showTagWindow();
    // These are set after the load; replaceSchema uses oldSchemaName to find the stored schema it
    // replaces.
    editMode = true;
    oldSchemaName = name;
}

void DatabasePanel::hideSchemaPage() {
    discardTagPage();
    // The edit flags are cleared, so the next schema page is not taken for an edit.
    editMode = false;
    editedFieldsUnread = false;
    pageWindow->redraw();
}

void DatabasePanel::storeSchema() {
    // The name is copied from the input into the operation, as awaitStore requires. The outcome,
    // fault or none, is kept in storeFault.
    storeFault = zelvar::awaitStore([this, name = std::string(tagList.nameInput->value())] {
        return measurementDb.insertSchema(editedFields, name);
    });
}

void DatabasePanel::replaceSchema() {
    storeFault = zelvar::awaitStore([this, name = std::string(tagList.nameInput->value())] {
        return measurementDb.replaceSchema(editedFields, name, oldSchemaName);
    });
}

void DatabasePanel::showSavedSchemasPage() {
    pageState = PAGE_SAVED_SCHEMAS;
    backButton->show();
    // The names are read fresh each time the page is shown, so a schema saved or deleted meanwhile
    // appears at once.
    StoredNames listed = zelvar::awaitStore([] { return measurementDb.listSchemaNames(); });
    schemaNames = std::move(listed.names);
    listFault = std::move(listed.fault);
    savedList.build(*pageWindow, exeDirectory, "Saved Schemas", 450, selectSchema_cb,
                    scrollSchemas_cb, 1, listFault);
    refreshSchemaRows();
}

void DatabasePanel::refreshSchemaRows() {
    schemaOffset =
        zelvar::offsetWithinList(schemaOffset, schemaNames.size(), ListPage::listRowCount);
    savedList.showRows(schemaNames, schemaOffset);
}

void DatabasePanel::scrollSchemas(int step) {
    // The up arrow sends +1: toward the start of the list.
    schemaOffset =
        zelvar::scrolledOffset(schemaOffset, -step, schemaNames.size(), ListPage::listRowCount);
    refreshSchemaRows();
}

// Both Saved Projects and Saved Schemas leave through this method.
void DatabasePanel::hideSavedList() {
    savedList.discard();
    backButton->hide();
    pageWindow->redraw();
}

void DatabasePanel::deleteSchema(int index) {
    // An index outside the list deletes nothing and leaves storeFault as it was.
    if (index >= 0 && static_cast<std::size_t>(index) < schemaNames.size()) {
        const std::string& name = schemaNames[static_cast<std::size_t>(index)];
        storeFault = zelvar::awaitStore([&name] { return measurementDb.deleteSchema(name); });
    }
}

void selectSchema_cb(Fl_Widget*, void* data) {
    DatabasePanel& panel = databasePanel;
    const int row = codeOf(data);
    const zelvar::ListWindow window{schemaOffset, panel.schemaNames.size(), ListPage::listRowCount};
    if (pageState != PAGE_SAVED_SCHEMAS || row < 0 || !window.rowShown(row)) {
        return;
    }
    logLine("Selected Schema: ", panel.schemaNames[window.entry(row)]);
    // The event carries the schema's index in the whole list, not its row, as showEditSchemaPage
    // expects.
    panel.handle(PageEvent::SelectSchema, static_cast<int>(window.entry(row)));
}

void deleteSchema_cb(Fl_Widget*, void* data) {
    // Only the open confirmation's own "Confirm" deletes: it names the schema of its page.
    if (databasePanel.tagList.confirmWindow != nullptr) {
        databasePanel.handle(PageEvent::ConfirmDelete, codeOf(data));
    }
}
