/*
 * Builds one name-and-tag-list page into a window the caller owns, and removes it again. The
 * constructor allocates the text buffers once. build, with buildTagRows inside it, records the
 * window and creates every widget, with the tag rows and their delete buttons hidden.
 * showTagWindow later shows as many rows and arrows as the tags fill. build must run before
 * addDeleteButton, showTagWindow or openConfirmation, since they add to or redraw the recorded
 * window. discard closes any confirmation first, then removes the widgets but keeps the buffers
 * for the next build.
 */
#include "app/pages/tag_list_page.h"

#include "app/page_rules/list_window.h"
#include "app/pages/page_event.h"
#include "app/pages/page_widgets.h"
#include "app/pages/virtual_keyboard.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

using zelvar::IconSize;
using zelvar::userCode;

// Each build hands these same buffers to its new displays; discard leaves them alone, so they last
// as long as the page object.
TagListPage::TagListPage()
    : titleBuffer(new Fl_Text_Buffer(0, 1024)), nameLabelBuffer(new Fl_Text_Buffer(0, 1024)),
      tagLabelBuffer(new Fl_Text_Buffer(0, 1024)), errorBuffer(new Fl_Text_Buffer(0, 1024)),
      confirmTextBuffer(new Fl_Text_Buffer(0, 1024)) {
    for (Fl_Text_Buffer*& buffer : tagRowBuffers) {
        buffer = new Fl_Text_Buffer(0, 1024);
    }
}

void TagListPage::build(Fl_Window& window, const std::string& folder, const Texts& texts) {
    pageWindow = &window;
    const zelvar::OutsideAnyGroup outside;
    title = zelvar::pageTitle(texts.titleWidth, titleBuffer, texts.title);
    // The inputs begin where the wider name label ("Schema Name:") ends and all end at 470.
    nameLabel = zelvar::textDisplay(50, 78, 160, 40, nameLabelBuffer, texts.nameLabel, 20);
    nameInput = zelvar::darkInput(210, 70, 260, 50);
    tagLabel = zelvar::textDisplay(50, 138, 80, 40, tagLabelBuffer, texts.tagLabel, 20);
    tagInput = zelvar::darkInput(210, 130, 260, 50);
    addTagButton = zelvar::iconButton(500, 130, 50, 50, folder, "addtag.png", IconSize::button);
    addTagButton->callback(texts.add);
    zelvar::addInOrder(&window, {title, nameLabel, nameInput, tagLabel, tagInput, addTagButton});
    // Needs pageWindow, which is set above, because the rows are added to it directly.
    buildTagRows(folder);
    errorLine = zelvar::errorLine(errorBuffer);
    saveButton = zelvar::pageButton(50, 460, 500, 50, texts.save, FL_UP_BOX);
    saveButton->callback(saveSchema_cb);
    // The transparent key buttons lie over the inputs and take their clicks.
    nameKeyButton = zelvar::keyboardButton(nameInput);
    tagKeyButton = zelvar::keyboardButton(tagInput);
    // Added after the inputs, the key buttons come later among the window's children, so the
    // toolkit draws them over the inputs and offers them a click first.
    zelvar::addInOrder(&window, {errorLine, saveButton, nameKeyButton, tagKeyButton});
    // Enter on the on-screen keyboard runs the same callback as the save button, with no widget or
    // user data.
    virtualKeyboard.enterAction = [] { saveSchema_cb(nullptr, nullptr); };
}

void TagListPage::buildTagRows(const std::string& folder) {
    for (int k = 0; k < tagRowCount; ++k) {
        // Row k lies at y = 195 + 40k: 195 for the first and 395 for the sixth, whose 30 pixels
        // end at 425, above the save button at 460.
        auto* row = new Fl_Text_Display(50, 195 + 40 * k, 380, 30);
        // Placeholder text, Tag 1 to Tag 6, until refreshTagRows writes a tag into the row.
        tagRowBuffers[k]->text(("Tag " + std::to_string(k + 1)).c_str());
        row->scrollbar_align(FL_ALIGN_CENTER);
        row->buffer(tagRowBuffers[k]);
        row->hide();
        tagRowDisplays[k] = row;
        pageWindow->add(row);
    }
    for (int k = 0; k < tagRowCount; ++k) {
        Fl_Button* remove =
            zelvar::iconButton(440, 195 + 40 * k, 30, 30, folder, "deltag.png", IconSize::button);
        // The user data counts rows from 1: the button of the first row (k = 0) sends 1, and that
        // of the sixth sends 6.
        remove->callback(deleteTag_cb, userCode(k + 1));
        remove->hide();
        deleteTagButtons[k] = remove;
        pageWindow->add(remove);
    }
    // The up arrow sends +1: toward the start of the list.
    listUpButton = zelvar::iconButton(500, 180, 50, 130, folder, "tagup.png", IconSize::button);
    listUpButton->callback(scrollTags_cb, userCode(1));
    listUpButton->hide();
    listDownButton = zelvar::iconButton(500, 310, 50, 130, folder, "tagdown.png", IconSize::button);
    listDownButton->callback(scrollTags_cb, userCode(-1));
    listDownButton->hide();
    zelvar::addInOrder(pageWindow, {listUpButton, listDownButton});
}

void TagListPage::addDeleteButton(const std::string& folder, int index) {
    const zelvar::OutsideAnyGroup outside;
    deleteSchemaButton =
        zelvar::iconButton(530, 10, 50, 50, folder, "delete_schema.png", IconSize::own);
    // The index travels on to the confirmation, whose Confirm button carries it in turn.
    deleteSchemaButton->callback(confirmDeleteSchema_cb, userCode(index));
    pageWindow->add(deleteSchemaButton);
}

void TagListPage::discard() {
    // Runs first, so the confirmation's member pointers are cleared before the page's own widgets
    // go.
    closeConfirmation();
    // Walking the members' addresses lets each call get the member itself rather than a copy of
    // its pointer.
    for (Fl_Text_Display** display : {&title, &nameLabel, &tagLabel, &errorLine}) {
        zelvar::discard(*display);
    }
    zelvar::discard(nameInput);
    zelvar::discard(tagInput);
    zelvar::discard(addTagButton);
    for (int k = 0; k < tagRowCount; ++k) {
        zelvar::discard(tagRowDisplays[k]);
        zelvar::discard(deleteTagButtons[k]);
    }
    for (Fl_Button** button : {&listUpButton, &listDownButton, &saveButton, &nameKeyButton,
                               &tagKeyButton, &deleteSchemaButton}) {
        zelvar::discard(*button);
    }
}

void TagListPage::refreshTagRows(const std::vector<std::string>& tags, int32_t offset) {
    const zelvar::ListWindow window{offset, tags.size(), tagRowCount};
    // Stops at the first row the window does not show; rows past it keep their old text, and
    // showTagWindow hides them.
    for (int k = 0; k < tagRowCount && window.rowShown(k); ++k) {
        tagRowBuffers[k]->text(tags[window.entry(k)].c_str());
    }
}

void TagListPage::showTagWindow(const std::vector<std::string>& tags, int32_t offset) {
    refreshTagRows(tags, offset);
    // Built from the same offset and tag count as the refresh above, so the rows shown are exactly
    // those just given text.
    const zelvar::ListWindow window{offset, tags.size(), tagRowCount};
    for (int k = 0; k < tagRowCount; ++k) {
        zelvar::setShown(tagRowDisplays[k], window.rowShown(k));
        zelvar::setShown(deleteTagButtons[k], window.rowShown(k));
    }
    zelvar::setShown(listUpButton, window.towardStartShown());
    zelvar::setShown(listDownButton, window.towardEndShown());
    pageWindow->redraw();
}

void TagListPage::openConfirmation(int index) {
    // The page stays usable behind the confirmation; a second press opens no second one.
    if (confirmWindow != nullptr) {
        return;
    }
    const zelvar::OutsideAnyGroup outside;
    // In page coordinates it spans y 382 to 552, covering the save button (460 to 510); its
    // children's positions are relative to it.
    confirmWindow = new Fl_Window(0, 382, 600, 170);
    confirmWindow->color(FL_BLACK);
    // As wide as the two buttons below it span.
    confirmText = zelvar::textDisplay(50, 20, 500, 60, confirmTextBuffer,
                                      "Are you sure you want to delete this schema?", 20);
    confirmButton = zelvar::pageButton(50, 80, 200, 50, "Confirm", FL_DOWN_BOX);
    confirmButton->callback(deleteSchema_cb, userCode(index));
    cancelButton = zelvar::pageButton(350, 80, 200, 50, "Cancel", FL_DOWN_BOX);
    cancelButton->callback(cancelDeleteSchema_cb);
    // Ends the window's group, so widgets created later do not land inside it.
    confirmWindow->end();
    pageWindow->add(confirmWindow);
    confirmWindow->show();
}

void TagListPage::closeConfirmation() {
    if (confirmWindow == nullptr) {
        return;
    }
    // The window takes its text and buttons with it.
    confirmText = nullptr;
    confirmButton = nullptr;
    cancelButton = nullptr;
    zelvar::discard(confirmWindow);
    pageWindow->redraw();
}
