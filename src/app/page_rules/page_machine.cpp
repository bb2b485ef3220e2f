/*
 * Maps each pair of database page and user event to a list of actions and the page that follows,
 * using one fixed table. pageTable builds the table once, and pageStep looks up a pair and returns
 * that row's actions, in the listed order, with its next page. The table only names actions, and
 * running them is left to the caller. A pair with no row gives no actions and keeps the current
 * page, so any event a page has no row for changes nothing.
 */
#include "app/page_rules/page_machine.h"

#include <algorithm>

namespace {

using enum PageAction;
using E = PageEvent;

// Each row reads: current page, event, actions, next page. A row with no actions that stays on its
// page, such as the main menu's ExportProjects, gives the same step as a missing row.
std::vector<PageTransition> buildTable() {
    // The batch browser has no page of its own: ViewBatches and BrowserLevelUpAtTop keep
    // PAGE_PROJECT, and closing the panel there uses ClosePanelInBrowser, which lists LeaveBrowser
    // instead of LeaveProject. ClosePanel on the main menu lists only ShowDetailsPanel, while from
    // every other page it leaves that page and lists EnterMainMenu. In Field Assignment, NextField
    // and FinishFields list StoreFieldValue first, and every row that leaves the page lists
    // DiscardAssignment. EmptySchemaNames is listed when Saved Schemas is left by Back or
    // ClosePanel, but not by SelectSchema.
    return {
        // Main menu.
        {PAGE_MAIN_MENU, E::NewProject, {EnterNewProject, LeaveMainMenu}, PAGE_NEW_PROJECT},
        {PAGE_MAIN_MENU,
         E::OpenExistingProject,
         {ListProjects, LeaveMainMenu, EnterSavedProjects},
         PAGE_SAVED_PROJECTS},
        {PAGE_MAIN_MENU, E::NewSchema, {LeaveMainMenu, EnterNewSchema}, PAGE_NEW_SCHEMA},
        {PAGE_MAIN_MENU, E::ModifySchemas, {LeaveMainMenu, EnterSavedSchemas}, PAGE_SAVED_SCHEMAS},
        {PAGE_MAIN_MENU, E::ExportProjects, {}, PAGE_MAIN_MENU},
        {PAGE_MAIN_MENU, E::Back, {}, PAGE_MAIN_MENU},

        // New Project.
        {PAGE_NEW_PROJECT, E::AttachSchema, {ToggleAttachedSchema}, PAGE_NEW_PROJECT},
        {PAGE_NEW_PROJECT, E::ChooseSchema, {ChooseSchema}, PAGE_NEW_PROJECT},
        {PAGE_NEW_PROJECT, E::ScrollSchemaChoices, {ScrollSchemaChoices}, PAGE_NEW_PROJECT},
        {PAGE_NEW_PROJECT, E::SaveProjectNameEmpty, {}, PAGE_NEW_PROJECT},
        {PAGE_NEW_PROJECT, E::SaveProjectNameRefused, {ShowInputError}, PAGE_NEW_PROJECT},
        {PAGE_NEW_PROJECT,
         E::SaveProjectWithSchema,
         {LeaveNewProject, EnterFieldAssignmentFirst},
         PAGE_FIELD_ASSIGNMENT},
        {PAGE_NEW_PROJECT,
         E::SaveProjectWithoutSchema,
         {CreateProject, ShowDetailsPanel, EnterProject, LeaveNewProject},
         PAGE_PROJECT},
        {PAGE_NEW_PROJECT,
         E::Back,
         {LeaveNewProject, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},

        // Field Assignment.
        {PAGE_FIELD_ASSIGNMENT,
         E::PreviousField,
         {LeaveFieldAssignment, EnterPreviousField},
         PAGE_FIELD_ASSIGNMENT},
        {PAGE_FIELD_ASSIGNMENT,
         E::NextField,
         {StoreFieldValue, LeaveFieldAssignment, EnterNextField},
         PAGE_FIELD_ASSIGNMENT},
        {PAGE_FIELD_ASSIGNMENT,
         E::FinishFields,
         {StoreFieldValue, CreateProjectWithMetadata, LeaveFieldAssignment, HideBackButton,
          EnterProject, DiscardAssignment},
         PAGE_PROJECT},
        {PAGE_FIELD_ASSIGNMENT,
         E::Back,
         {LeaveFieldAssignment, DiscardAssignment, EnterNewProject},
         PAGE_NEW_PROJECT},

        // Saved Projects.
        {PAGE_SAVED_PROJECTS, E::ScrollProjects, {ScrollProjects}, PAGE_SAVED_PROJECTS},
        {PAGE_SAVED_PROJECTS,
         E::SelectProject,
         {OpenProject, LeaveSavedProjects, EnterProject},
         PAGE_PROJECT},
        {PAGE_SAVED_PROJECTS, E::Back, {LeaveSavedProjects, EnterMainMenu}, PAGE_MAIN_MENU},

        // Project page; the batch browser shows in the same state.
        {PAGE_PROJECT, E::ViewBatches, {LeaveProject, EnterBrowser}, PAGE_PROJECT},
        {PAGE_PROJECT, E::BrowserLevelUpAtTop, {LeaveBrowser, EnterProject}, PAGE_PROJECT},
        {PAGE_PROJECT, E::EditTags, {LeaveProject, EnterBatchLayout}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_PROJECT, E::CloseProject, {LeaveProject, EnterMainMenu}, PAGE_MAIN_MENU},
        {PAGE_PROJECT,
         E::DeleteProject,
         {DeleteProjectFile, LeaveProject, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_PROJECT, E::NewBatch, {}, PAGE_PROJECT},
        {PAGE_PROJECT, E::ExportProject, {}, PAGE_PROJECT},
        {PAGE_PROJECT, E::Back, {}, PAGE_PROJECT},

        // New Batch Layout.
        {PAGE_NEW_BATCH_LAYOUT, E::AddTag, {AddTag}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_NEW_BATCH_LAYOUT, E::DeleteTag, {DeleteTag}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_NEW_BATCH_LAYOUT, E::ScrollTags, {ScrollTags}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_NEW_BATCH_LAYOUT, E::SaveListRefused, {ShowInputError}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_NEW_BATCH_LAYOUT,
         E::SaveList,
         {RemoveKeyboard, StoreLayout, LeaveBatchLayout, EnterProject},
         PAGE_PROJECT},
        {PAGE_NEW_BATCH_LAYOUT, E::Back, {LeaveBatchLayout, EnterProject}, PAGE_PROJECT},

        // New Schema.
        {PAGE_NEW_SCHEMA, E::AddTag, {AddTag}, PAGE_NEW_SCHEMA},
        {PAGE_NEW_SCHEMA, E::DeleteTag, {DeleteTag}, PAGE_NEW_SCHEMA},
        {PAGE_NEW_SCHEMA, E::ScrollTags, {ScrollTags}, PAGE_NEW_SCHEMA},
        {PAGE_NEW_SCHEMA, E::SaveListRefused, {ShowInputError}, PAGE_NEW_SCHEMA},
        {PAGE_NEW_SCHEMA,
         E::SaveList,
         {RemoveKeyboard, StoreSchema, LeaveSchemaPage, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_NEW_SCHEMA,
         E::Back,
         {RemoveKeyboard, LeaveSchemaPage, EnterMainMenu},
         PAGE_MAIN_MENU},

        // Saved Schemas.
        {PAGE_SAVED_SCHEMAS, E::ScrollSchemas, {ScrollSchemas}, PAGE_SAVED_SCHEMAS},
        {PAGE_SAVED_SCHEMAS,
         E::SelectSchema,
         {LeaveSavedSchemas, EnterEditSchema},
         PAGE_EDIT_SCHEMA},
        {PAGE_SAVED_SCHEMAS,
         E::Back,
         {LeaveSavedSchemas, EmptySchemaNames, EnterMainMenu},
         PAGE_MAIN_MENU},

        // Edit Schema. Every way out closes a confirmation that is open, so its "Confirm" can
        // never outlive the page whose schema it names.
        {PAGE_EDIT_SCHEMA, E::AddTag, {AddTag}, PAGE_EDIT_SCHEMA},
        {PAGE_EDIT_SCHEMA, E::DeleteTag, {DeleteTag}, PAGE_EDIT_SCHEMA},
        {PAGE_EDIT_SCHEMA, E::ScrollTags, {ScrollTags}, PAGE_EDIT_SCHEMA},
        {PAGE_EDIT_SCHEMA, E::OpenDeleteConfirmation, {OpenConfirmation}, PAGE_EDIT_SCHEMA},
        {PAGE_EDIT_SCHEMA, E::CancelDelete, {CloseConfirmation}, PAGE_EDIT_SCHEMA},
        {PAGE_EDIT_SCHEMA, E::SaveListRefused, {ShowInputError}, PAGE_EDIT_SCHEMA},
        {PAGE_EDIT_SCHEMA,
         E::SaveList,
         {CloseConfirmation, RemoveKeyboard, ReplaceSchema, LeaveSchemaPage, EnterSavedSchemas},
         PAGE_SAVED_SCHEMAS},
        {PAGE_EDIT_SCHEMA,
         E::ConfirmDelete,
         {CloseConfirmation, DeleteSchema, LeaveSchemaPage, EnterSavedSchemas},
         PAGE_SAVED_SCHEMAS},
        {PAGE_EDIT_SCHEMA,
         E::Back,
         {CloseConfirmation, LeaveSchemaPage, EnterSavedSchemas},
         PAGE_SAVED_SCHEMAS},

        // Closing the panel's window, from every page.
        {PAGE_MAIN_MENU, E::ClosePanel, {ShowDetailsPanel}, PAGE_MAIN_MENU},
        {PAGE_NEW_PROJECT,
         E::ClosePanel,
         {LeaveNewProject, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_FIELD_ASSIGNMENT,
         E::ClosePanel,
         {LeaveFieldAssignment, DiscardAssignment, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_SAVED_PROJECTS,
         E::ClosePanel,
         {LeaveSavedProjects, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_PROJECT,
         E::ClosePanel,
         {LeaveProject, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_PROJECT,
         E::ClosePanelInBrowser,
         {LeaveBrowser, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_NEW_BATCH_LAYOUT,
         E::ClosePanel,
         {LeaveBatchLayout, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_NEW_SCHEMA,
         E::ClosePanel,
         {RemoveKeyboard, LeaveSchemaPage, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_SAVED_SCHEMAS,
         E::ClosePanel,
         {LeaveSavedSchemas, EmptySchemaNames, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
        {PAGE_EDIT_SCHEMA,
         E::ClosePanel,
         {CloseConfirmation, LeaveSchemaPage, ShowDetailsPanel, EnterMainMenu},
         PAGE_MAIN_MENU},
    };
}

} // namespace

// Returns a reference to the one table that every caller shares.
const std::vector<PageTransition>& pageTable() {
    // The function-local static is built on the first call, its initialisation is thread-safe by
    // language rule, and it lives until the program ends, so the returned reference stays valid.
    static const std::vector<PageTransition> table = buildTable();
    return table;
}

PageStep pageStep(DatabasePage state, PageEvent event) {
    const auto& table = pageTable();
    // This is a linear search in which the first row matching both page and event wins, so a later
    // row with the same pair would never be reached.
    const auto row = std::ranges::find_if(table, [state, event](const PageTransition& t) {
        return t.state == state && t.event == event;
    });
    if (row == table.end()) {
        // For a pair with no row, the step has an empty action list and the same page.
        return {{}, state};
    }
    // Example: PAGE_SAVED_PROJECTS with SelectProject gives OpenProject, LeaveSavedProjects and
    // EnterProject, with PAGE_PROJECT as the next page.
    return {row->actions, row->next};
}
