// The database panel: one 600 × 532 window that shows one page at a time (main menu, projects,
// schemas, batch layout, batch browser). A page is built into the window when it is entered and
// torn down when it is left; the text buffers behind its displays stay. The moves between pages
// are the table of page_rules/page_machine.h: each page is a class that owns its widgets, the
// pressed widget sends an event, and the panel runs the steps the table gives.
#pragma once

#include "app/page_rules/browser_rules.h"
#include "app/page_rules/page_machine.h"
#include "app/pages/browser_pane.h"
#include "app/pages/list_page.h"
#include "app/pages/menu_pages.h"
#include "app/pages/new_project_pages.h"
#include "app/pages/page_event.h"
#include "app/pages/tag_list_page.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Fl_Button;
class Fl_Text_Display;
class Fl_Widget;
class Fl_Window;

class DatabasePanel {
  public:
    // Creates the pages' text buffers; no widget.
    DatabasePanel() = default;

    // Creates the hidden panel window and enters the main menu. The caller shows the window.
    void buildPanelWindow();
    // Shows the panel as a window of its own over the main window's view, building it the first
    // time. Closing that window (its close button or Escape) runs `close`.
    void open();
    // Leaves the page shown the way its own way out does, enters the main menu, on which the
    // next opening finds the panel, and hides the window.
    void close();

    // Runs the move of the page table for the event on the page shown. `argument` is the
    // pressed widget's number: a row, a direction, or an index into the listed names. A step
    // whose store operation fails ends the move on the page shown, which says why.
    void handle(PageEvent event, int argument = 0);

    // Batch browser: takes a move's new position and does what it asks for.
    void browse(const zelvar::BrowserStep& step);

    // Batch browser.
    std::vector<std::string> resFileNames;

    std::vector<std::string> projectNames;
    std::vector<std::string> schemaNames;
    Fl_Window* pageWindow = nullptr;
    // The back button of every page but the main menu and the Project page; it lies above them.
    Fl_Button* backButton = nullptr;

    // The pages, each owning its widgets while it is shown. The schema pages and the batch
    // layout page share one layout, as do the two saved-name lists.
    MainMenuPage mainMenu;
    NewProjectPage newProject;
    FieldAssignmentPage fieldAssignment;
    ListPage savedList;
    TagListPage tagList;
    ProjectPage projectPage;
    BrowserPane browser;

    // The executable's folder; the icons are read from its resources.
    std::string exeDirectory;

    // The tag list of the schema or layout page shown, newest first.
    std::vector<std::string> editedFields;
    std::vector<std::string> schemaChoices;
    std::vector<std::string> attachedFields;
    std::vector<std::string> fieldValues;
    std::string projectName;
    bool schemaAttached = false;
    bool editMode = false;
    // The Edit Schema page could not read the schema's fields: it saves nothing over them.
    bool editedFieldsUnread = false;
    std::string attachedSchema;
    int32_t fieldIndex = 0;
    int32_t stepsBack = 0;
    std::string oldSchemaName;
    // The message of the input the page refused last, for its error line.
    std::string inputError;
    // Why the store operation of the move running failed: the move stops on the page shown,
    // which says why on its error line.
    std::optional<std::string> storeFault;
    // Why the list of the Saved Projects or Saved Schemas page could not be read.
    std::optional<std::string> listFault;

  private:
    void run(PageAction action, int argument);
    // Each page's entering and leaving: the page builds or removes its widgets, the panel sets
    // the state, the back button and the keyboard.
    void showMainMenu();
    void hideMainMenu();
    void showNewProjectPage();
    void hideNewProjectPage();
    void showFieldAssignmentPage(int32_t index);
    void hideFieldAssignmentPage();
    void showSavedProjectsPage();
    void showSavedSchemasPage();
    void hideSavedList();
    void showProjectPage();
    void hideProjectPage();
    void showNewSchemaPage();
    void showEditSchemaPage(int32_t index);
    void hideSchemaPage();
    void showBatchLayoutPage();
    void hideBatchLayoutPage();
    void showBatchBrowser();
    void hideBatchBrowser();

    void showSchemaChoices();
    void refreshProjectRows();
    void refreshSchemaRows();
    void loadSchemaForEdit(const std::string& name);
    // Reloads the batch columns (emptied first: the summary appends) and fills the rows.
    void loadBatches();
    void clearBatchColumns();
    // Reloads the measurement columns for the batch and shows them.
    void loadCounts(const std::string& batch);
    // Lists the chosen measurement's result files and shows them.
    void loadResFiles();
    void showBrowserTitle();
    // The error line of the page shown; null when it has none.
    Fl_Text_Display* shownErrorLine() const;
    // Shows the chosen result file in the view, after the checks of the open action.
    void openListedFile();
    void listProjects();
    void openProject(int row);
    void toggleAttachedSchema();
    void chooseSchema(int choice);
    void scrollSchemaChoices(int step);
    void scrollProjects(int step);
    void scrollSchemas(int step);
    void storeFieldValue();
    void discardAssignment();
    void enterField(int32_t index);
    void addTag();
    void deleteTag(int row);
    void scrollTags(int step);
    // Shows the tag rows and arrows for the tag list and its window.
    void showTagWindow();
    // Removes the page with the tag list; the next one starts at the top of its list.
    void discardTagPage();
    void showInputError();
    void storeSchema();
    void replaceSchema();
    void storeLayout();
    void deleteSchema(int index);
};

extern DatabasePanel databasePanel;

// The page shown, a DatabasePage value, and the first entry shown by each list.
extern int32_t pageState;
extern int32_t projectOffset;
extern int32_t schemaOffset;
extern int32_t schemaChoiceOffset;
extern int32_t tagOffset;
// The batch browser's level (a BrowserLevel), the first batch and measurement shown, and the
// batch, measurement and file chosen last.
extern int32_t browserLevel;
extern int32_t batchOffset;
extern int32_t countOffset;
extern int32_t selectedBatch;
extern int32_t selectedCount;
extern int32_t selectedFile;

// The menu's way to the panel: opens the one panel.
void openDatabasePanel();
