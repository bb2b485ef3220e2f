// The database panel's page table: every (page, event) pair with its steps and the page after
// it, and that no move ever shows two pages at once or leaves the panel without a page.
#include "app/page_rules/page_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

using enum PageAction;
using E = PageEvent;
using Actions = std::vector<PageAction>;

// One row of the expected table; actions are listed in the order the panel must run them.
struct Expected {
    DatabasePage state;
    PageEvent event;
    Actions actions;
    DatabasePage next;
};

// The moves as the panel must make them. A pair that is not listed changes nothing.
const std::vector<Expected>& expectedMoves() {
    // A function-local static, built once, so expectedMove can hand out pointers into it that stay
    // valid.
    static const std::vector<Expected> moves = {
        {PAGE_MAIN_MENU, E::NewProject, {EnterNewProject, LeaveMainMenu}, PAGE_NEW_PROJECT},
        {PAGE_MAIN_MENU,
         E::OpenExistingProject,
         {ListProjects, LeaveMainMenu, EnterSavedProjects},
         PAGE_SAVED_PROJECTS},
        {PAGE_MAIN_MENU, E::NewSchema, {LeaveMainMenu, EnterNewSchema}, PAGE_NEW_SCHEMA},
        {PAGE_MAIN_MENU, E::ModifySchemas, {LeaveMainMenu, EnterSavedSchemas}, PAGE_SAVED_SCHEMAS},
        {PAGE_MAIN_MENU, E::ExportProjects, {}, PAGE_MAIN_MENU},
        {PAGE_MAIN_MENU, E::Back, {}, PAGE_MAIN_MENU},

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

        {PAGE_SAVED_PROJECTS, E::ScrollProjects, {ScrollProjects}, PAGE_SAVED_PROJECTS},
        {PAGE_SAVED_PROJECTS,
         E::SelectProject,
         {OpenProject, LeaveSavedProjects, EnterProject},
         PAGE_PROJECT},
        {PAGE_SAVED_PROJECTS, E::Back, {LeaveSavedProjects, EnterMainMenu}, PAGE_MAIN_MENU},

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

        {PAGE_NEW_BATCH_LAYOUT, E::AddTag, {AddTag}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_NEW_BATCH_LAYOUT, E::DeleteTag, {DeleteTag}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_NEW_BATCH_LAYOUT, E::ScrollTags, {ScrollTags}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_NEW_BATCH_LAYOUT, E::SaveListRefused, {ShowInputError}, PAGE_NEW_BATCH_LAYOUT},
        {PAGE_NEW_BATCH_LAYOUT,
         E::SaveList,
         {RemoveKeyboard, StoreLayout, LeaveBatchLayout, EnterProject},
         PAGE_PROJECT},
        {PAGE_NEW_BATCH_LAYOUT, E::Back, {LeaveBatchLayout, EnterProject}, PAGE_PROJECT},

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

        {PAGE_SAVED_SCHEMAS, E::ScrollSchemas, {ScrollSchemas}, PAGE_SAVED_SCHEMAS},
        {PAGE_SAVED_SCHEMAS,
         E::SelectSchema,
         {LeaveSavedSchemas, EnterEditSchema},
         PAGE_EDIT_SCHEMA},
        {PAGE_SAVED_SCHEMAS,
         E::Back,
         {LeaveSavedSchemas, EmptySchemaNames, EnterMainMenu},
         PAGE_MAIN_MENU},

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

        // Closing the window leaves any page for the main menu and gives the details back.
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
    return moves;
}

// A linear search over the table; nullptr means the pair is not listed and must change nothing.
const Expected* expectedMove(DatabasePage state, PageEvent event) {
    const auto& moves = expectedMoves();
    const auto found = std::ranges::find_if(
        moves, [&](const Expected& m) { return m.state == state && m.event == event; });
    return found == moves.end() ? nullptr : &*found;
}

TEST(PageMachine, EveryPageAndEventMovesAsTheTableSays) {
    int listed = 0;
    // Steps every integer below databasePageCount and pageEventCount as a page and an event, so
    // each pair is tried whether or not the table lists it.
    for (int32_t page = 0; page < databasePageCount; ++page) {
        for (int event = 0; event < pageEventCount; ++event) {
            const auto state = static_cast<DatabasePage>(page);
            const auto what = static_cast<PageEvent>(event);
            const PageStep step = pageStep(state, what);
            SCOPED_TRACE(testing::Message() << "page " << page << ", event " << event);
            if (const Expected* move = expectedMove(state, what)) {
                ++listed;
                EXPECT_EQ(step.actions, move->actions);
                EXPECT_EQ(step.next, move->next);
            } else {
                EXPECT_TRUE(step.actions.empty());
                EXPECT_EQ(step.next, state);
            }
        }
    }
    // Equal only if every expected row was reached by some pair; a duplicate row or one naming a
    // page or event outside those ranges would leave listed short.
    EXPECT_EQ(listed, static_cast<int>(expectedMoves().size()));
    // The panel's own table holds nothing beyond the expected moves, each pair once.
    std::set<std::pair<int, int>> pairs;
    for (const PageTransition& row : pageTable()) {
        // emplace reports false when the pair was already inserted, which catches a pair the
        // panel's table lists twice.
        EXPECT_TRUE(pairs.emplace(row.state, static_cast<int>(row.event)).second)
            << "pair listed twice: page " << row.state;
    }
    // Since each pair is checked to appear once, matching sizes means the panel's table holds no
    // pair that the expected table lacks.
    EXPECT_EQ(pairs.size(), expectedMoves().size());
}

TEST(PageMachine, AStateOutsideThePagesChangesNothing) {
    for (const PageEvent event : {E::Back, E::NewProject, E::ConfirmDelete}) {
        // 42 is outside the pages; the step must return it unchanged with no actions.
        const PageStep step = pageStep(static_cast<DatabasePage>(42), event);
        EXPECT_TRUE(step.actions.empty());
        EXPECT_EQ(step.next, 42);
    }
}

// What a page shows, for the check that a move never shows two pages at once: the batch
// browser is a pane of its own in the Project page's state.
enum Pane {
    // Both schema pages map to one pane, schemaPage, because they are left through the same
    // action, LeaveSchemaPage.
    mainMenu,
    newProject,
    schemaPage,
    savedProjects,
    fieldAssignment,
    savedSchemas,
    batchLayout,
    project,
    browser
};

Pane paneOf(DatabasePage page) {
    switch (page) {
    case PAGE_MAIN_MENU:
        return mainMenu;
    case PAGE_NEW_PROJECT:
        return newProject;
    case PAGE_NEW_SCHEMA:
    case PAGE_EDIT_SCHEMA:
        return schemaPage;
    case PAGE_SAVED_PROJECTS:
        return savedProjects;
    case PAGE_FIELD_ASSIGNMENT:
        return fieldAssignment;
    case PAGE_SAVED_SCHEMAS:
        return savedSchemas;
    case PAGE_NEW_BATCH_LAYOUT:
        return batchLayout;
    case PAGE_PROJECT:
        return project;
    }
    // Reached only for a value that no case names.
    return mainMenu;
}

struct PaneStep {
    bool enter;
    Pane pane;
};

// Only Enter and Leave actions change what is shown, and every other action yields nullopt and is
// skipped by the check. The three field-assignment enters share one pane, so a move between fields
// must leave before it enters. NextField, for example, runs LeaveFieldAssignment before
// EnterNextField, or the insert would fail as "entered twice".
std::optional<PaneStep> paneStep(PageAction action) {
    switch (action) {
    case EnterMainMenu:
        return PaneStep{true, mainMenu};
    case LeaveMainMenu:
        return PaneStep{false, mainMenu};
    case EnterNewProject:
        return PaneStep{true, newProject};
    case LeaveNewProject:
        return PaneStep{false, newProject};
    case EnterNewSchema:
    case EnterEditSchema:
        return PaneStep{true, schemaPage};
    case LeaveSchemaPage:
        return PaneStep{false, schemaPage};
    case EnterSavedProjects:
        return PaneStep{true, savedProjects};
    case LeaveSavedProjects:
        return PaneStep{false, savedProjects};
    case EnterFieldAssignmentFirst:
    case EnterPreviousField:
    case EnterNextField:
        return PaneStep{true, fieldAssignment};
    case LeaveFieldAssignment:
        return PaneStep{false, fieldAssignment};
    case EnterSavedSchemas:
        return PaneStep{true, savedSchemas};
    case LeaveSavedSchemas:
        return PaneStep{false, savedSchemas};
    case EnterBatchLayout:
        return PaneStep{true, batchLayout};
    case LeaveBatchLayout:
        return PaneStep{false, batchLayout};
    case EnterProject:
        return PaneStep{true, project};
    case LeaveProject:
        return PaneStep{false, project};
    case EnterBrowser:
        return PaneStep{true, browser};
    case LeaveBrowser:
        return PaneStep{false, browser};
    default:
        return std::nullopt;
    }
}

// Panes that use the same widget fields (list arrows and rows, tag rows, the add and key
// buttons, the schema titles) and so must never be shown together.
bool shareWidgets(Pane a, Pane b) {
    // Two panes clash when any one of these sets holds both. For example, savedSchemas and
    // schemaPage share the list arrows, which is why SelectSchema leaves saved schemas before
    // entering edit schema.
    const std::vector<std::set<Pane>> sharing = {
        {savedProjects, savedSchemas, schemaPage, batchLayout}, // list arrows
        {schemaPage, batchLayout},                              // tag rows, add button
        {schemaPage, fieldAssignment},                          // fieldKeyButton
    };
    return std::ranges::any_of(sharing,
                               [&](const auto& set) { return set.contains(a) && set.contains(b); });
}

TEST(PageMachine, EveryMoveLeavesExactlyOnePageShownAndNeverShowsTwoThatShareWidgets) {
    for (const PageTransition& row : pageTable()) {
        SCOPED_TRACE(testing::Message()
                     << "page " << row.state << ", event " << static_cast<int>(row.event));
        // These two events happen while the batch browser is shown inside PAGE_PROJECT, so the
        // trace starts from the browser pane and not from paneOf(PAGE_PROJECT).
        const bool fromBrowser =
            row.event == E::BrowserLevelUpAtTop || row.event == E::ClosePanelInBrowser;
        std::set<Pane> shown = {fromBrowser ? browser : paneOf(row.state)};
        for (const PageAction action : row.actions) {
            const auto step = paneStep(action);
            if (!step) {
                continue;
            }
            if (step->enter) {
                // Entering a pane that is already shown fails the test, and so does leaving one
                // that is not shown.
                EXPECT_TRUE(shown.insert(step->pane).second) << "entered twice";
            } else {
                EXPECT_EQ(shown.erase(step->pane), 1U) << "left a page not shown";
            }
            // At most two panes at once: the one being left and the one being entered, in either
            // order.
            EXPECT_LE(shown.size(), 2U);
            if (shown.size() == 2) {
                // The set is ordered, so begin and rbegin are its two members.
                EXPECT_FALSE(shareWidgets(*shown.begin(), *shown.rbegin()));
            }
        }
        // ViewBatches stays on PAGE_PROJECT but ends with the browser shown. Traced for main menu
        // with NewProject: {mainMenu}, then after EnterNewProject {mainMenu, newProject}, which
        // share nothing, then after LeaveMainMenu {newProject}, which matches
        // paneOf(PAGE_NEW_PROJECT).
        const Pane expected = row.event == E::ViewBatches ? browser : paneOf(row.next);
        EXPECT_EQ(shown, std::set<Pane>{expected});
    }
}

} // namespace
