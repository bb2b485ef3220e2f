// The database panel's pages and every move between them, as data: for the page shown and what
// the user did, the steps to run and the page shown afterwards. The panel maps its widgets to
// events and runs the steps; nothing here touches a widget or the store.
#pragma once

#include <cstdint>
#include <vector>

// The page the panel shows; the batch browser shows while the state is PAGE_PROJECT.
enum DatabasePage : int32_t {
    PAGE_MAIN_MENU = 0,
    PAGE_NEW_PROJECT = 1,
    PAGE_NEW_SCHEMA = 2,
    PAGE_SAVED_PROJECTS = 3,
    PAGE_FIELD_ASSIGNMENT = 4,
    PAGE_SAVED_SCHEMAS = 5,
    PAGE_EDIT_SCHEMA = 6,
    PAGE_NEW_BATCH_LAYOUT = 7,
    PAGE_PROJECT = 8,
};
inline constexpr int32_t databasePageCount = 9;

// What the user did. Where a button leads to different pages depending on what the page holds,
// the page tells which case it is (an empty name, a schema attached, the last field, an input
// error) by choosing the event.
enum class PageEvent {
    // Main menu.
    NewProject,
    OpenExistingProject,
    ExportProjects,
    NewSchema,
    ModifySchemas,
    // The back button of every page.
    Back,
    // New Project.
    AttachSchema, // "Attach Schema" or "Cancel"
    ChooseSchema,
    ScrollSchemaChoices,
    SaveProjectNameEmpty,
    SaveProjectNameRefused,
    SaveProjectWithSchema,
    SaveProjectWithoutSchema,
    // Field Assignment.
    PreviousField,
    NextField,
    FinishFields,
    // Saved Projects.
    ScrollProjects,
    SelectProject,
    // Project page and the batch browser.
    ViewBatches,
    BrowserLevelUpAtTop,
    EditTags,
    CloseProject,
    DeleteProject,
    NewBatch,
    ExportProject,
    // The tag list of the schema and batch layout pages.
    AddTag,
    DeleteTag,
    ScrollTags,
    // "Save Schema", "Save Layout" or the keyboard's Enter on those pages.
    SaveListRefused,
    SaveList,
    // Saved Schemas.
    ScrollSchemas,
    SelectSchema,
    // Edit Schema's delete button and its confirmation.
    OpenDeleteConfirmation,
    CancelDelete,
    ConfirmDelete,
    // The panel's window closed, on a page or in the batch browser: the page is left as its way
    // out leaves it, the main window gets the details panel back, and the panel waits at its main
    // menu for the next opening.
    ClosePanel,
    ClosePanelInBrowser,
};
inline constexpr int pageEventCount = static_cast<int>(PageEvent::ClosePanelInBrowser) + 1;

// One step of a move, run by the panel in the order given.
enum class PageAction {
    EnterMainMenu,
    LeaveMainMenu,
    EnterNewProject,
    LeaveNewProject,
    EnterNewSchema,
    EnterEditSchema,
    LeaveSchemaPage,
    EnterSavedProjects,
    LeaveSavedProjects,
    EnterFieldAssignmentFirst,
    EnterPreviousField,
    EnterNextField,
    LeaveFieldAssignment,
    EnterSavedSchemas,
    LeaveSavedSchemas,
    EnterBatchLayout,
    LeaveBatchLayout,
    EnterProject,
    LeaveProject,
    EnterBrowser,
    LeaveBrowser,
    ListProjects,
    OpenProject,
    CreateProject,
    CreateProjectWithMetadata,
    DeleteProjectFile,
    StoreFieldValue,
    DiscardAssignment,
    ShowDetailsPanel,
    HideBackButton,
    RemoveKeyboard,
    EmptySchemaNames,
    ToggleAttachedSchema,
    ChooseSchema,
    ScrollSchemaChoices,
    ScrollProjects,
    ScrollSchemas,
    AddTag,
    DeleteTag,
    ScrollTags,
    ShowInputError,
    StoreSchema,
    ReplaceSchema,
    StoreLayout,
    OpenConfirmation,
    CloseConfirmation,
    DeleteSchema,
};

struct PageTransition {
    DatabasePage state;
    PageEvent event;
    std::vector<PageAction> actions;
    DatabasePage next;
};

// Every move the panel knows, each (state, event) pair once.
const std::vector<PageTransition>& pageTable();

struct PageStep {
    std::vector<PageAction> actions;
    DatabasePage next;
};

// The move for the event on the page; an event the page does not know changes nothing (a
// callback of a page that has been left can then do no harm).
PageStep pageStep(DatabasePage state, PageEvent event);
