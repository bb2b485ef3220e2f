// The tag list of the schema and batch layout pages: six rows with a delete button each, two
// arrows, an add button, and the saving of the list under the page's name. The two kinds of page
// differ only in their inputs, their error line and what the list is saved as.
#include "app/pages/database_panel.h"

#include "app/page_rules/list_window.h"
#include "app/page_rules/page_inputs.h"
#include "app/pages/page_widgets.h"
#include "app/pages/store_wait.h"
#include "app/pages/virtual_keyboard.h"
#include "data/store/measurement_database.h"

#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Display.H>

#include <string>

namespace {

bool onLayoutPage() {
    return pageState == PAGE_NEW_BATCH_LAYOUT;
}

bool onSchemaPage() {
    return pageState == PAGE_NEW_SCHEMA || pageState == PAGE_EDIT_SCHEMA;
}

// Why the list of the page shown cannot be saved, or nothing.
std::optional<std::string> listSaveFault(const DatabasePanel& panel) {
    const std::string name = panel.tagList.nameInput->value();
    const auto kind = onLayoutPage() ? zelvar::ListKind::layout : zelvar::ListKind::schema;
    if (panel.editMode && panel.editedFieldsUnread) {
        return "Error, the schema's fields could not be read: nothing is saved over them.";
    }
    StoredNames taken;
    // The store is asked only when the name and the list would otherwise do; an edited schema
    // may keep its own name or take any other.
    if (!name.empty() && !panel.editedFields.empty()) {
        if (onLayoutPage()) {
            taken = zelvar::awaitStore(
                [&panel] { return measurementDb.batchLayoutNames(panel.projectName); });
        } else if (!panel.editMode) {
            taken = zelvar::awaitStore([] { return measurementDb.listSchemaNames(); });
        }
    }
    // Names that cannot be read cannot be checked: nothing is saved.
    if (taken.fault) {
        return taken.fault;
    }
    return zelvar::listSaveFault(kind, name, panel.editedFields, taken.names);
}

} // namespace

void DatabasePanel::discardTagPage() {
    tagList.discard();
    tagOffset = 0;
    virtualKeyboard.dispose();
}

void DatabasePanel::showTagWindow() {
    tagList.showTagWindow(editedFields, tagOffset);
}

void DatabasePanel::addTag() {
    Fl_Input* input = tagList.tagInput;
    Fl_Text_Display* errorDisplay = tagList.errorLine;
    const std::string tag = input->value();
    if (const auto fault = zelvar::tagFault(tag, editedFields)) {
        zelvar::showError(errorDisplay, *fault);
        return;
    }
    errorDisplay->hide();
    editedFields.insert(editedFields.begin(), tag);
    showTagWindow();
    input->value("");
    input->take_focus();
}

void DatabasePanel::deleteTag(int row) {
    const zelvar::ListWindow window{tagOffset, editedFields.size(), TagListPage::tagRowCount};
    if (row < 1 || row > TagListPage::tagRowCount || !window.rowShown(row - 1)) {
        return;
    }
    editedFields.erase(editedFields.begin() + static_cast<std::ptrdiff_t>(window.entry(row - 1)));
    // With the list shorter, a window scrolled to its end would run past it.
    tagOffset = zelvar::offsetWithinList(tagOffset, editedFields.size(), TagListPage::tagRowCount);
    showTagWindow();
}

void DatabasePanel::scrollTags(int step) {
    // The up arrow sends +1: toward the start of the list.
    tagOffset =
        zelvar::scrolledOffset(tagOffset, -step, editedFields.size(), TagListPage::tagRowCount);
    showTagWindow();
}

void DatabasePanel::showInputError() {
    if (Fl_Text_Display* line = shownErrorLine()) {
        zelvar::showError(line, inputError);
    }
}

// "Save Schema", "Save Layout" and the keyboard's Enter on those pages save the list of the page
// shown, through that page's own inputs; on any other page they do nothing.
void saveSchema_cb(Fl_Widget*, void*) {
    DatabasePanel& panel = databasePanel;
    if ((!onLayoutPage() && !onSchemaPage()) || zelvar::storeBusy()) {
        return;
    }
    if (const auto fault = listSaveFault(panel)) {
        panel.inputError = *fault;
        panel.handle(PageEvent::SaveListRefused);
    } else {
        panel.handle(PageEvent::SaveList);
    }
}
