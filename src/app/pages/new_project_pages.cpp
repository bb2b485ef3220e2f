/*
 * Builds the New Project and Field Assignment pages into the panel's window and switches the New
 * Project page between listing schema choices and showing the one attached. Each build opens the
 * on-screen keyboard on the page's text input and points its Enter at the page's save or forward
 * step. The schema choices and arrows start hidden: `showChoices` reveals those a list position
 * fills, `showAttached` hides them, and `hideAttached` leaves them hidden until `showChoices` runs
 * again. `discard` removes the widgets; the constructors' text buffers stay.
 */
#include "app/pages/new_project_pages.h"

#include "app/page_rules/list_window.h"
#include "app/pages/page_event.h"
#include "app/pages/page_widgets.h"
#include "app/pages/virtual_keyboard.h"
#include "platform/log_line.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

using zelvar::IconSize;
using zelvar::userCode;

// The buffers are made once per page object and reused by every build.
NewProjectPage::NewProjectPage()
    : titleBuffer(new Fl_Text_Buffer(0, 1024)), nameLabelBuffer(new Fl_Text_Buffer(0, 1024)),
      attachedBuffer(new Fl_Text_Buffer(0, 1024)), errorBuffer(new Fl_Text_Buffer(0, 1024)) {}

void NewProjectPage::build(Fl_Window& window, const std::string& folder) {
    // Held for the whole build; the widgets join the window only through the explicit add calls at
    // the end.
    const zelvar::OutsideAnyGroup outside;
    newProjectTitle = zelvar::pageTitle(480, titleBuffer, "New Project");
    projectNameLabel = zelvar::textDisplay(50, 78, 150, 34, nameLabelBuffer, "Project Name:", 20);
    // Its label switches to "Cancel" in `showAttached` and back in `hideAttached`.
    attachSchemaButton = zelvar::pageButton(50, 140, 500, 60, "Attach Schema", FL_ENGRAVED_FRAME);
    attachSchemaButton->labelsize(18);
    attachSchemaButton->callback(attachSchema_cb);
    // Overlaps the choices' area (210 to 270 against 220 on); `showAttached` hides the choices
    // before showing it.
    attachedSchemaDisplay = zelvar::textDisplay(50, 210, 500, 60, attachedBuffer, "", 20);
    attachedSchemaDisplay->hide();
    for (int k = 0; k < schemaChoiceCount; ++k) {
        // Choice k sits at y = 220 + 45k, from 220 to 400 for the five; its user data is k + 1, so
        // the choices are numbered 1 to 5.
        Fl_Button* choice = zelvar::pageButton(60, 220 + 45 * k, 400, 35, nullptr, FL_UP_BOX);
        choice->copy_label(("Schema " + std::to_string(k + 1)).c_str());
        choice->labelsize(18);
        choice->callback(chooseSchema_cb, userCode(k + 1));
        choice->hide();
        schemaChoiceButtons[k] = choice;
    }
    // The arrows stack at x 500 beside the choices: up spans 220 to 330 and sends −1, down spans
    // 330 to 440 and sends +1.
    choiceUpButton = zelvar::iconButton(500, 220, 50, 110, folder, "tagup.png", IconSize::button);
    choiceUpButton->callback(scrollSchemaChoices_cb, userCode(-1));
    choiceUpButton->hide();
    choiceDownButton =
        zelvar::iconButton(500, 330, 50, 110, folder, "tagdown.png", IconSize::button);
    choiceDownButton->callback(scrollSchemaChoices_cb, userCode(1));
    choiceDownButton->hide();
    saveProjectButton = zelvar::pageButton(50, 450, 500, 60, "Save", FL_ENGRAVED_FRAME);
    saveProjectButton->labelsize(18);
    saveProjectButton->callback(saveProject_cb);
    projectNameInput = zelvar::darkInput(200, 70, 300, 50);
    projectNameInput->textsize(18);
    // Pressing the input opens the keyboard on it, the input being its own user data.
    projectNameInput->callback(openKeyboard_cb, projectNameInput);
    errorLine = zelvar::errorLine(errorBuffer);
    // Fills the 20 between the name input's bottom (120) and the attach button (140).
    errorLine->resize(50, 120, 500, 20);

    // The keyboard's Enter saves as the Save button does, with no widget or user data, then calls
    // `showDetailsWindow`.
    virtualKeyboard.enterAction = [] {
        saveProject_cb(nullptr, nullptr);
        zelvar::showDetailsWindow();
    };
    // The keyboard opens on the name input as soon as the page is built, after its Enter action is
    // set.
    openKeyboard_cb(projectNameInput, projectNameInput);

    zelvar::addInOrder(&window, {newProjectTitle, projectNameLabel});
    for (Fl_Button* choice : schemaChoiceButtons) {
        window.add(choice);
    }
    // Added after the choices, so the attached display draws over them where the two overlap.
    zelvar::addInOrder(&window,
                       {choiceUpButton, choiceDownButton, attachedSchemaDisplay, projectNameInput,
                        attachSchemaButton, saveProjectButton, errorLine});
}

void NewProjectPage::discard() {
    zelvar::discard(newProjectTitle);
    zelvar::discard(projectNameLabel);
    zelvar::discard(attachSchemaButton);
    zelvar::discard(attachedSchemaDisplay);
    for (Fl_Button*& choice : schemaChoiceButtons) {
        zelvar::discard(choice);
    }
    zelvar::discard(choiceUpButton);
    zelvar::discard(choiceDownButton);
    zelvar::discard(saveProjectButton);
    zelvar::discard(projectNameInput);
    zelvar::discard(errorLine);
}

void NewProjectPage::showChoices(const std::vector<std::string>& choices, int32_t offset) {
    const zelvar::ListWindow window{offset, choices.size(), schemaChoiceCount};
    // An empty list is only logged; what shows still follows the list window.
    if (choices.empty()) {
        logLine("No Schemas to display");
    }
    for (int k = 0; k < schemaChoiceCount; ++k) {
        Fl_Button* choice = schemaChoiceButtons[k];
        if (window.rowShown(k)) {
            // The label is set before the button is shown, and only for rows with an entry.
            choice->copy_label(choices[window.entry(k)].c_str());
        }
        zelvar::setShown(choice, window.rowShown(k));
    }
    zelvar::setShown(choiceUpButton, window.towardStartShown());
    zelvar::setShown(choiceDownButton, window.towardEndShown());
}

void NewProjectPage::showAttached(const std::string& schema) {
    for (Fl_Button* button : schemaChoiceButtons) {
        button->hide();
    }
    choiceUpButton->hide();
    choiceDownButton->hide();
    // A string literal, so the label that FLTK keeps by pointer stays valid.
    attachSchemaButton->label("Cancel");
    attachedBuffer->text(("Schema: " + schema).c_str());
    attachedSchemaDisplay->show();
}

// The choices are not shown again here; `showChoices` must run for them to return.
void NewProjectPage::hideAttached() {
    attachedSchemaDisplay->hide();
    attachSchemaButton->label("Attach Schema");
}

FieldAssignmentPage::FieldAssignmentPage()
    : titleBuffer(new Fl_Text_Buffer(0, 1024)), promptBuffer(new Fl_Text_Buffer(0, 1024)),
      errorBuffer(new Fl_Text_Buffer(0, 1024)) {}

void FieldAssignmentPage::build(Fl_Window& window, const std::string& field, bool first, bool last,
                                const std::string* kept) {
    const zelvar::OutsideAnyGroup outside;
    fieldAssignmentTitle = zelvar::pageTitle(480, titleBuffer, "Field Assignment");
    prevButton = new Fl_Button(60, 400, 200, 60, "Prev");
    // Prev sends −1 and is hidden on the first field, so the first page can only go forward.
    prevButton->callback(fieldAssignmentStep_cb, userCode(-1));
    if (first) {
        prevButton->hide();
    }
    // On the last field the forward button reads "Finish" but sends the same +1 as "Next".
    nextButton = new Fl_Button(340, 400, 200, 60, last ? "Finish" : "Next");
    nextButton->callback(fieldAssignmentStep_cb, userCode(1));
    const std::string prompt = "Enter a value for field: " + field;
    fieldPrompt = zelvar::textDisplay(50, 100, 500, 50, promptBuffer, prompt.c_str(), 24);
    fieldValueInput = new Fl_Input(50, 170, 500, 50);
    // A null `kept` leaves the input empty; otherwise the input starts with the value kept for
    // this field.
    if (kept != nullptr) {
        fieldValueInput->value(kept->c_str());
    }
    fieldKeyButton = zelvar::keyboardButton(fieldValueInput);
    errorLine = zelvar::errorLine(errorBuffer);
    errorLine->resize(50, 230, 500, 30);
    // The keyboard's Enter acts as the forward button, with no widget.
    virtualKeyboard.enterAction = [] { fieldAssignmentStep_cb(nullptr, zelvar::userCode(1)); };
    // The keyboard opens at once on the value input, through its keyboard button.
    openKeyboard_cb(fieldKeyButton, fieldValueInput);
    zelvar::addInOrder(&window, {fieldAssignmentTitle, prevButton, nextButton, fieldPrompt,
                                 fieldValueInput, fieldKeyButton, errorLine});
}

// Only the widgets go; the buffers stay for the next field's build.
void FieldAssignmentPage::discard() {
    zelvar::discard(fieldAssignmentTitle);
    zelvar::discard(prevButton);
    zelvar::discard(nextButton);
    zelvar::discard(fieldPrompt);
    zelvar::discard(fieldValueInput);
    zelvar::discard(fieldKeyButton);
    zelvar::discard(errorLine);
}
