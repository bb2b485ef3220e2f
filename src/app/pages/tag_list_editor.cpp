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

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <string>

using zelvar::codeOf;
using zelvar::discard;
using zelvar::IconSize;
using zelvar::userCode;

namespace {

bool onLayoutPage() {
    return pageState == PAGE_NEW_BATCH_LAYOUT;
}

bool onSchemaPage() {
    return pageState == PAGE_NEW_SCHEMA || pageState == PAGE_EDIT_SCHEMA;
}

// Why the list of the page shown cannot be saved, or nothing.
std::optional<std::string> listSaveFault(const DatabasePanel& panel) {
    const Fl_Input* nameInput = onLayoutPage() ? panel.layoutNameInput : panel.schemaNameInput;
    const std::string name = nameInput->value();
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

// "Save Schema", "Save Layout" and the keyboard's Enter on those pages save the list of the page
// shown, through that page's own inputs; on any other page they do nothing.
void saveShownList() {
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

} // namespace

DatabasePanel::TagPage DatabasePanel::schemaPage(const char* title, int titleWidth) {
    return {schemaTitle,         schemaTitleBuffer,  title,
            titleWidth,          schemaNameLabel,    schemaNameLabelBuffer,
            "Schema Name:",      schemaNameInput,    fieldLabel,
            fieldLabelBuffer,    "Field: ",          fieldNameInput,
            addSchemaField_cb,   schemaErrorDisplay, schemaErrorBuffer,
            saveSchemaButton,    "Save Schema",      saveSchema_cb,
            schemaNameKeyButton, fieldKeyButton};
}

DatabasePanel::TagPage DatabasePanel::layoutPage() {
    return {layoutTitle,
            layoutTitleBuffer,
            "New Batch Layout",
            450,
            layoutNameLabel,
            layoutNameLabelBuffer,
            "Layout Name:",
            layoutNameInput,
            tagLabel,
            tagLabelBuffer,
            "Tag: ",
            tagInput,
            addLayoutTag_cb,
            layoutErrorDisplay,
            layoutErrorBuffer,
            saveLayoutButton,
            "Save Layout",
            saveLayout_cb,
            layoutNameKeyButton,
            tagKeyButton};
}

void DatabasePanel::buildTagPage(const TagPage& page) {
    backButton->show();
    const zelvar::OutsideAnyGroup outside;
    page.title = zelvar::pageTitle(page.titleWidth, page.titleBuffer, page.titleText);
    page.nameLabel =
        zelvar::textDisplay(50, 78, 150, 40, page.nameLabelBuffer, page.nameLabelText, 20);
    page.nameInput = zelvar::darkInput(200, 70, 270, 50);
    page.tagLabel =
        zelvar::textDisplay(50, 138, 80, 40, page.tagLabelBuffer, page.tagLabelText, 20);
    page.tagInput = zelvar::darkInput(200, 130, 270, 50);
    addTagButton =
        zelvar::iconButton(500, 130, 50, 50, exeDirectory, "addtag.png", IconSize::button);
    addTagButton->callback(page.addTag);
    zelvar::addInOrder(pageWindow, {page.title, page.nameLabel, page.nameInput, page.tagLabel,
                                    page.tagInput, addTagButton});
    buildTagRows();
    page.errorLine = zelvar::errorLine(page.errorBuffer);
    page.saveButton = zelvar::pageButton(50, 460, 500, 50, page.saveLabel, FL_UP_BOX);
    page.saveButton->callback(page.save);
    // The transparent key buttons lie over the inputs and take their clicks.
    page.nameKeyButton = zelvar::keyboardButton(page.nameInput);
    page.tagKeyButton = zelvar::keyboardButton(page.tagInput);
    zelvar::addInOrder(pageWindow,
                       {page.errorLine, page.saveButton, page.nameKeyButton, page.tagKeyButton});
    virtualKeyboard.enterAction = [] { saveSchema_cb(nullptr, nullptr); };
}

void DatabasePanel::discardTagPage(const TagPage& page) {
    for (Fl_Text_Display** display :
         {&page.title, &page.nameLabel, &page.tagLabel, &page.errorLine}) {
        discard(*display);
    }
    discard(page.nameInput);
    discard(page.tagInput);
    discard(addTagButton);
    discardTagRows();
    for (Fl_Button** button : {&page.saveButton, &page.nameKeyButton, &page.tagKeyButton}) {
        discard(*button);
    }
    tagOffset = 0;
    virtualKeyboard.dispose();
}

void DatabasePanel::buildTagRows() {
    const zelvar::OutsideAnyGroup outside;
    for (int k = 0; k < tagRowCount; ++k) {
        auto* row = new Fl_Text_Display(50, 195 + 40 * k, 380, 30);
        tagRowBuffers[k]->text(("Tag " + std::to_string(k + 1)).c_str());
        row->scrollbar_align(FL_ALIGN_CENTER);
        row->buffer(tagRowBuffers[k]);
        row->hide();
        tagRowDisplays[k] = row;
        pageWindow->add(row);
    }
    for (int k = 0; k < tagRowCount; ++k) {
        Fl_Button* remove = zelvar::iconButton(440, 195 + 40 * k, 30, 30, exeDirectory,
                                               "deltag.png", IconSize::button);
        remove->callback(deleteTag_cb, userCode(k + 1));
        remove->hide();
        deleteTagButtons[k] = remove;
        pageWindow->add(remove);
    }
    listUpButton =
        zelvar::iconButton(500, 180, 50, 130, exeDirectory, "tagup.png", IconSize::button);
    listUpButton->callback(scrollTags_cb, userCode(1));
    listUpButton->hide();
    listDownButton =
        zelvar::iconButton(500, 310, 50, 130, exeDirectory, "tagdown.png", IconSize::button);
    listDownButton->callback(scrollTags_cb, userCode(-1));
    listDownButton->hide();
    zelvar::addInOrder(pageWindow, {listUpButton, listDownButton});
}

void DatabasePanel::discardTagRows() {
    for (int k = 0; k < tagRowCount; ++k) {
        discard(tagRowDisplays[k]);
        discard(deleteTagButtons[k]);
    }
    discard(listUpButton);
    discard(listDownButton);
}

void DatabasePanel::refreshTagRows() {
    const zelvar::ListWindow window{tagOffset, editedFields.size(), tagRowCount};
    for (int k = 0; k < tagRowCount && window.rowShown(k); ++k) {
        tagRowBuffers[k]->text(editedFields[window.entry(k)].c_str());
    }
}

void DatabasePanel::showTagWindow() {
    refreshTagRows();
    const zelvar::ListWindow window{tagOffset, editedFields.size(), tagRowCount};
    for (int k = 0; k < tagRowCount; ++k) {
        zelvar::setShown(tagRowDisplays[k], window.rowShown(k));
        zelvar::setShown(deleteTagButtons[k], window.rowShown(k));
    }
    zelvar::setShown(listUpButton, window.towardStartShown());
    zelvar::setShown(listDownButton, window.towardEndShown());
    pageWindow->redraw();
}

void DatabasePanel::addTag() {
    Fl_Input* input = onLayoutPage() ? tagInput : fieldNameInput;
    Fl_Text_Display* errorDisplay = onLayoutPage() ? layoutErrorDisplay : schemaErrorDisplay;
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
    const zelvar::ListWindow window{tagOffset, editedFields.size(), tagRowCount};
    if (row < 1 || row > tagRowCount || !window.rowShown(row - 1)) {
        return;
    }
    editedFields.erase(editedFields.begin() + static_cast<std::ptrdiff_t>(window.entry(row - 1)));
    // With the list shorter, a window scrolled to its end would run past it.
    tagOffset = zelvar::offsetWithinList(tagOffset, editedFields.size(), tagRowCount);
    showTagWindow();
}

void DatabasePanel::scrollTags(int step) {
    // The up arrow sends +1: toward the start of the list.
    tagOffset = zelvar::scrolledOffset(tagOffset, -step, editedFields.size(), tagRowCount);
    showTagWindow();
}

void DatabasePanel::showInputError() {
    if (Fl_Text_Display* line = shownErrorLine()) {
        zelvar::showError(line, inputError);
    }
}

void addSchemaField_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::AddTag);
}

void addLayoutTag_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::AddTag);
}

void deleteTag_cb(Fl_Widget*, void* data) {
    databasePanel.handle(PageEvent::DeleteTag, codeOf(data));
}

void scrollTags_cb(Fl_Widget*, void* data) {
    databasePanel.handle(PageEvent::ScrollTags, codeOf(data));
}

void saveSchema_cb(Fl_Widget*, void*) {
    saveShownList();
}

void saveLayout_cb(Fl_Widget*, void*) {
    saveShownList();
}
