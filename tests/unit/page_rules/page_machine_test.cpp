// The database panel's page table: each (page, event) pair listed once and moved as listed, every
// page reachable and left for the main menu, and no move that shows two pages at once or leaves
// the panel without a page.
#include "app/page_rules/page_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

using enum PageAction;
using E = PageEvent;

// The pages a page's moves lead to.
std::set<int32_t> nextPages(DatabasePage page) {
    std::set<int32_t> next;
    for (const PageTransition& row : pageTable()) {
        if (row.state == page) {
            next.insert(row.next);
        }
    }
    return next;
}

// The pages reachable from `start` by moves of the table, `start` among them.
std::set<int32_t> reachableFrom(DatabasePage start) {
    std::set<int32_t> reached = {start};
    std::vector<DatabasePage> pending = {start};
    while (!pending.empty()) {
        const DatabasePage page = pending.back();
        pending.pop_back();
        for (const int32_t next : nextPages(page)) {
            if (reached.insert(next).second) {
                pending.push_back(static_cast<DatabasePage>(next));
            }
        }
    }
    return reached;
}

TEST(PageMachine, EachPageAndEventIsListedOnceAndMovesAsTheTableSays) {
    std::set<std::pair<int, int>> pairs;
    for (const PageTransition& row : pageTable()) {
        SCOPED_TRACE(testing::Message()
                     << "page " << row.state << ", event " << static_cast<int>(row.event));
        EXPECT_TRUE(pairs.emplace(row.state, static_cast<int>(row.event)).second);
        EXPECT_GE(row.next, 0);
        EXPECT_LT(row.next, databasePageCount);
        const PageStep step = pageStep(row.state, row.event);
        EXPECT_EQ(step.actions, row.actions);
        EXPECT_EQ(step.next, row.next);
    }
    // A pair that is not listed changes nothing.
    for (int32_t page = 0; page < databasePageCount; ++page) {
        for (int event = 0; event < pageEventCount; ++event) {
            if (!pairs.contains({page, event})) {
                const PageStep step =
                    pageStep(static_cast<DatabasePage>(page), static_cast<PageEvent>(event));
                EXPECT_TRUE(step.actions.empty()) << "page " << page << ", event " << event;
                EXPECT_EQ(step.next, page);
            }
        }
    }
}

TEST(PageMachine, EveryPageIsReachedFromTheMainMenuAndLeadsBackToIt) {
    std::set<int32_t> every;
    for (int32_t page = 0; page < databasePageCount; ++page) {
        every.insert(page);
    }
    EXPECT_EQ(reachableFrom(PAGE_MAIN_MENU), every);
    for (int32_t page = 0; page < databasePageCount; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        EXPECT_TRUE(reachableFrom(static_cast<DatabasePage>(page)).contains(PAGE_MAIN_MENU));
        // Closing the window goes straight to the main menu and gives the details back.
        const PageStep closed = pageStep(static_cast<DatabasePage>(page), PageEvent::ClosePanel);
        EXPECT_EQ(closed.next, PAGE_MAIN_MENU);
        EXPECT_EQ(std::ranges::count(closed.actions, ShowDetailsPanel), 1);
    }
}

TEST(PageMachine, AStateOutsideThePagesChangesNothing) {
    for (const PageEvent event : {E::Back, E::NewProject, E::ConfirmDelete}) {
        const PageStep step = pageStep(static_cast<DatabasePage>(42), event);
        EXPECT_TRUE(step.actions.empty());
        EXPECT_EQ(step.next, 42);
    }
}

// What a page shows, for the check that a move never shows two pages at once: the batch
// browser is a pane of its own in the Project page's state.
enum Pane {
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
    return mainMenu;
}

struct PaneStep {
    bool enter;
    Pane pane;
};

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
        const bool fromBrowser =
            row.event == E::BrowserLevelUpAtTop || row.event == E::ClosePanelInBrowser;
        std::set<Pane> shown = {fromBrowser ? browser : paneOf(row.state)};
        for (const PageAction action : row.actions) {
            const auto step = paneStep(action);
            if (!step) {
                continue;
            }
            if (step->enter) {
                EXPECT_TRUE(shown.insert(step->pane).second) << "entered twice";
            } else {
                EXPECT_EQ(shown.erase(step->pane), 1U) << "left a page not shown";
            }
            EXPECT_LE(shown.size(), 2U);
            if (shown.size() == 2) {
                EXPECT_FALSE(shareWidgets(*shown.begin(), *shown.rbegin()));
            }
        }
        const Pane expected = row.event == E::ViewBatches ? browser : paneOf(row.next);
        EXPECT_EQ(shown, std::set<Pane>{expected});
    }
}

} // namespace
