// The callbacks of the database pages' widgets. Most only tell the panel what was pressed: each
// is `onPageEvent` of its page event, and the widget's user data carries only the event's
// argument (a row, a direction or an index).
#pragma once

#include "app/page_rules/page_machine.h"

class Fl_Widget;
using Fl_Callback = void(Fl_Widget*, void*);

// Hands the event and the integer in `argument` to the panel, which is the user data of the
// pressed widget's window.
void sendPageEvent(Fl_Widget* widget, PageEvent event, void* argument);

template <PageEvent event> void onPageEvent(Fl_Widget* widget, void* argument) {
    sendPageEvent(widget, event, argument);
}

// Every page's back button.
inline constexpr Fl_Callback* pageBack_cb = onPageEvent<PageEvent::Back>;
// Main menu.
inline constexpr Fl_Callback* newProject_cb = onPageEvent<PageEvent::NewProject>;
inline constexpr Fl_Callback* openExistingProject_cb = onPageEvent<PageEvent::OpenExistingProject>;
inline constexpr Fl_Callback* newSchema_cb = onPageEvent<PageEvent::NewSchema>;
inline constexpr Fl_Callback* modifySchemas_cb = onPageEvent<PageEvent::ModifySchemas>;
// New Project: (choice 1 to 5) and (−1 up, +1 down).
inline constexpr Fl_Callback* attachSchema_cb = onPageEvent<PageEvent::AttachSchema>;
inline constexpr Fl_Callback* chooseSchema_cb = onPageEvent<PageEvent::ChooseSchema>;
inline constexpr Fl_Callback* scrollSchemaChoices_cb = onPageEvent<PageEvent::ScrollSchemaChoices>;
// Saved Projects: (−1 up, +1 down).
inline constexpr Fl_Callback* scrollProjects_cb = onPageEvent<PageEvent::ScrollProjects>;
// Project page.
inline constexpr Fl_Callback* newBatch_cb = onPageEvent<PageEvent::NewBatch>;
inline constexpr Fl_Callback* viewBatches_cb = onPageEvent<PageEvent::ViewBatches>;
inline constexpr Fl_Callback* editTags_cb = onPageEvent<PageEvent::EditTags>;
// The tag list of the schema and batch layout pages: (row 1 to 6) and (+1 up, −1 down).
inline constexpr Fl_Callback* addSchemaField_cb = onPageEvent<PageEvent::AddTag>;
inline constexpr Fl_Callback* addLayoutTag_cb = onPageEvent<PageEvent::AddTag>;
inline constexpr Fl_Callback* deleteTag_cb = onPageEvent<PageEvent::DeleteTag>;
inline constexpr Fl_Callback* scrollTags_cb = onPageEvent<PageEvent::ScrollTags>;
// Saved Schemas: (+1 up, −1 down).
inline constexpr Fl_Callback* scrollSchemas_cb = onPageEvent<PageEvent::ScrollSchemas>;
// Edit Schema: (index into schemaNames).
inline constexpr Fl_Callback* confirmDeleteSchema_cb =
    onPageEvent<PageEvent::OpenDeleteConfirmation>;
inline constexpr Fl_Callback* cancelDeleteSchema_cb = onPageEvent<PageEvent::CancelDelete>;

// The callbacks that decide what was pressed from what the page holds; the integer user data
// they take is named in parentheses.
// The panel window's own callback: its close button and Escape.
void closePanel_cb(Fl_Widget* widget, void* data);
// Also the keyboard's Enter on the New Project page.
void saveProject_cb(Fl_Widget* widget, void* data);
// (−1 "Prev", +1 "Next" or "Finish"); also the keyboard's Enter on the Field Assignment page.
void fieldAssignmentStep_cb(Fl_Widget* widget, void* data);
void selectProject_cb(Fl_Widget* widget, void* data); // (row 0 to 5)
// (0 "Close Project", 1 "Delete Project").
void closeProject_cb(Fl_Widget* widget, void* data);
// Saves the list of the schema or batch layout page shown; also the keyboard's Enter there.
void saveSchema_cb(Fl_Widget* widget, void* data);
void selectSchema_cb(Fl_Widget* widget, void* data); // (row 0 to 5)
void deleteSchema_cb(Fl_Widget* widget, void* data); // (index into schemaNames)
// The batch browser's rows (row 1 to 5), arrows (−1 up, +1 down) and level-up button.
void batchRow_cb(Fl_Widget* widget, void* data);
void browserNav_cb(Fl_Widget* widget, void* data);
// Pages the browser of the panel `panel` (the panel window's user data); only the direction is
// read.
void navigateBrowser(void* panel, Fl_Widget* widget, int direction);
void browserBack_cb(Fl_Widget* widget, void* data);
