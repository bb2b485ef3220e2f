// The database panel: one 600 × 532 window that shows one page at a time (main menu, projects,
// schemas, batch layout, batch browser). A page is built into the window when it is entered and
// torn down when it is left; the text buffers behind its displays stay. The moves between pages
// are the table of database/page_machine.h: the callbacks turn the pressed widget into an event
// and the panel runs the steps the table gives.
#pragma once

#include "app/page_rules/browser_rules.h"
#include "app/page_rules/page_machine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Fl_Box;
class Fl_Button;
class Fl_Input;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Widget;
class Fl_Window;

class DatabasePanel {
  public:
    static constexpr int listRowCount = 6;
    static constexpr int tagRowCount = 6;
    static constexpr int schemaChoiceCount = 5;
    static constexpr int browserRowCount = 5;
    static constexpr int browserCellCount = 23;
    static constexpr int resultCellCount = 16;
    static constexpr int resultValueCount = 8;
    // Where each kind of browser cell starts in batchCellBuffers and batchCellDisplays: five
    // cells a kind, one per row, then the title and the two band headers.
    static constexpr int nameCells = 0;
    static constexpr int countCells = 5;
    static constexpr int dateCells = 10;
    static constexpr int titleCell = 15;
    static constexpr int algorithmCells = 16;
    static constexpr int bandHeaderCells = 21;

    // Creates the text buffers; no widget.
    DatabasePanel();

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

    void showMainMenu();
    void hideMainMenu();
    void showNewProjectPage();
    void hideNewProjectPage();
    void showSchemaChoices();
    void showFieldAssignmentPage(int32_t index);
    void hideFieldAssignmentPage();
    void showSavedProjectsPage();
    void hideSavedProjectsPage();
    void refreshProjectRows();
    void showProjectPage();
    void hideProjectPage();
    void showNewSchemaPage();
    void showEditSchemaPage(int32_t index);
    void hideSchemaPage();
    void loadSchemaForEdit(const std::string& name);
    void refreshTagRows();
    void showSavedSchemasPage();
    void hideSavedSchemasPage();
    void refreshSchemaRows();
    void showBatchLayoutPage();
    void hideBatchLayoutPage();
    void showBatchBrowser();
    void hideBatchBrowser();

    // Batch browser: takes a move's new position and does what it asks for.
    void browse(const zelvar::BrowserStep& step);
    // Reloads the batch columns (emptied first: the summary appends) and fills the rows.
    void loadBatches();
    void clearBatchColumns();
    // Reloads the measurement columns for the batch and shows them.
    void loadCounts(const std::string& batch);
    // Lists the chosen measurement's result files and shows them.
    void loadResFiles();
    void createBatchRowBuffers();
    // The title, the cells of the five rows and the band headers, every cell "------------".
    void buildBatchRows();
    // Hides every cell of the last n rows (1 to 5); any other n hides the algorithm and date
    // cells of all rows.
    void hideLastRows(int n);
    // Shows the first n rows (1 to 5) with the cells their level shows.
    void showRows(int n);
    void fillBatchRows();
    void showCounts();
    void fillCountRows();
    void showResFiles();
    void fillResFileRows();
    // The result cells of row `row` (1 to 5) for a row of "EC_RM_O_ROUGH"; none for another.
    void showAlgorithmResults(std::string_view algorithm, int row);
    void showORoughResults(int row);
    // Removes the result cells of every row.
    void clearResults();

    // Batch browser.
    std::string blankLabel;
    std::vector<std::string> resFileNames;

    std::vector<std::string> projectNames;
    std::vector<std::string> schemaNames;
    Fl_Window* pageWindow = nullptr;
    // The delete confirmation of the Edit Schema page, a child window of the panel while open.
    Fl_Window* confirmWindow = nullptr;

    // Batch browser: row cells, their displays, which rows show result cells.
    std::array<Fl_Text_Buffer*, browserCellCount> batchCellBuffers{};
    std::array<Fl_Text_Display*, browserCellCount> batchCellDisplays{};
    std::array<bool, browserRowCount> resultShown{};
    bool batchBuffersCreated = false;

    bool backButtonCreated = false;

    // Batch browser: result cells per row, their value buffers and the shared label buffers.
    std::array<std::array<Fl_Text_Display*, browserRowCount>, resultCellCount> resultDisplays{};
    std::array<std::array<Fl_Text_Buffer*, browserRowCount>, resultValueCount> resultValueBuffers{};
    std::array<Fl_Text_Buffer*, 4> resultLabelBuffers{};

    Fl_Text_Buffer* fieldLabelBuffer;
    Fl_Text_Buffer* projectNameLabelBuffer;
    Fl_Text_Buffer* schemaTitleBuffer;
    Fl_Text_Buffer* schemaNameLabelBuffer;
    Fl_Text_Buffer* savedProjectsTitleBuffer;
    Fl_Text_Buffer* newProjectTitleBuffer;
    std::array<Fl_Text_Buffer*, tagRowCount> tagRowBuffers{};
    Fl_Text_Buffer* schemaErrorBuffer;
    Fl_Text_Buffer* attachedSchemaBuffer;
    Fl_Text_Buffer* fieldPromptBuffer;
    Fl_Text_Buffer* fieldAssignmentTitleBuffer;
    Fl_Text_Buffer* projectTitleBuffer;
    Fl_Text_Buffer* savedSchemasTitleBuffer;
    Fl_Text_Buffer* confirmTextBuffer;
    Fl_Text_Buffer* layoutTitleBuffer;
    Fl_Text_Buffer* layoutNameLabelBuffer;
    Fl_Text_Buffer* tagLabelBuffer;
    Fl_Text_Buffer* layoutErrorBuffer;
    // The New Project page's error line, for a name the store refuses.
    Fl_Text_Buffer* projectErrorBuffer;
    // The error lines of the Field Assignment page, the Project page, the two list pages and the
    // batch browser: why the store did not do what was asked.
    Fl_Text_Buffer* fieldErrorBuffer;
    Fl_Text_Buffer* projectPageErrorBuffer;
    Fl_Text_Buffer* listErrorBuffer;
    Fl_Text_Buffer* browserErrorBuffer;

    // The executable's folder; the icons are read from its resources.
    std::string exeDirectory;

    // Batch browser: row buttons, paging arrows, level-up button.
    std::array<Fl_Button*, browserRowCount> batchRowButtons{};
    Fl_Button* navUpButton = nullptr;
    Fl_Button* navDownButton = nullptr;
    Fl_Button* levelUpButton = nullptr;

    Fl_Button* newProjectButton = nullptr;
    Fl_Button* openProjectButton = nullptr;
    Fl_Button* exportProjectsButton = nullptr;
    Fl_Button* saveProjectButton = nullptr;
    Fl_Button* viewBatchesButton = nullptr;
    Fl_Button* closeProjectButton = nullptr;
    Fl_Button* deleteProjectButton = nullptr;
    Fl_Button* editTagsButton = nullptr;
    Fl_Button* exportProjectButton = nullptr;
    Fl_Button* backButton = nullptr;
    Fl_Button* newBatchButton = nullptr;
    Fl_Button* newSchemaButton = nullptr;
    Fl_Button* attachSchemaButton = nullptr;
    Fl_Button* addTagButton = nullptr;
    Fl_Button* listUpButton = nullptr;
    Fl_Button* listDownButton = nullptr;
    std::array<Fl_Button*, listRowCount> listRowButtons{};
    Fl_Button* saveSchemaButton = nullptr;
    std::array<Fl_Button*, tagRowCount> deleteTagButtons{};
    Fl_Button* modifySchemasButton = nullptr;
    std::array<Fl_Button*, schemaChoiceCount> schemaChoiceButtons{};
    Fl_Button* choiceUpButton = nullptr;
    Fl_Button* choiceDownButton = nullptr;
    Fl_Button* schemaNameKeyButton = nullptr;
    Fl_Button* fieldKeyButton = nullptr;
    Fl_Button* nextButton = nullptr;
    Fl_Button* prevButton = nullptr;
    Fl_Button* deleteSchemaButton = nullptr;
    Fl_Button* confirmButton = nullptr;
    Fl_Button* cancelButton = nullptr;
    Fl_Button* layoutNameKeyButton = nullptr;
    Fl_Button* tagKeyButton = nullptr;
    Fl_Button* saveLayoutButton = nullptr;

    // Batch browser: the frames of the rows.
    std::array<Fl_Box*, browserRowCount> batchRowBoxes{};

    std::array<Fl_Box*, listRowCount> listRowBoxes{};
    Fl_Text_Display* projectNameLabel = nullptr;
    Fl_Text_Display* schemaTitle = nullptr;
    Fl_Text_Display* schemaNameLabel = nullptr;
    Fl_Text_Display* savedProjectsTitle = nullptr;
    Fl_Text_Display* newProjectTitle = nullptr;
    Fl_Text_Display* fieldLabel = nullptr;
    std::array<Fl_Text_Display*, tagRowCount> tagRowDisplays{};
    Fl_Text_Display* schemaErrorDisplay = nullptr;
    Fl_Text_Display* attachedSchemaDisplay = nullptr;
    Fl_Text_Display* fieldPrompt = nullptr;
    Fl_Text_Display* fieldAssignmentTitle = nullptr;
    Fl_Text_Display* projectTitle = nullptr;
    Fl_Text_Display* savedSchemasTitle = nullptr;
    Fl_Text_Display* confirmText = nullptr;
    Fl_Text_Display* layoutTitle = nullptr;
    Fl_Text_Display* layoutNameLabel = nullptr;
    Fl_Text_Display* tagLabel = nullptr;
    Fl_Text_Display* layoutErrorDisplay = nullptr;
    Fl_Text_Display* projectErrorDisplay = nullptr;
    Fl_Text_Display* fieldErrorDisplay = nullptr;
    Fl_Text_Display* projectPageErrorDisplay = nullptr;
    Fl_Text_Display* listErrorDisplay = nullptr;
    Fl_Text_Display* browserErrorDisplay = nullptr;
    Fl_Input* projectNameInput = nullptr;
    Fl_Input* schemaNameInput = nullptr;
    Fl_Input* fieldNameInput = nullptr;
    Fl_Input* fieldValueInput = nullptr;
    Fl_Input* layoutNameInput = nullptr;
    Fl_Input* tagInput = nullptr;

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
    Fl_Text_Buffer* browserTitleBuffer() const { return batchCellBuffers[titleCell]; }
    // The cell of row `row` (1 to 5) among the five cells of a kind starting at `first`.
    Fl_Text_Display* rowCell(int first, int row) const {
        return batchCellDisplays[first + row - 1];
    }
    Fl_Text_Buffer* rowBuffer(int first, int row) const {
        return batchCellBuffers[first + row - 1];
    }
    void showBrowserTitle();
    // The browser's error line shows the fault, or goes when there is none.
    void showBrowserFault(const std::optional<std::string>& fault);
    // The error line of the page shown; null when it has none.
    Fl_Text_Display* shownErrorLine() const;
    void writeResultValues(int row, const std::array<std::string, resultValueCount>& values);
    void destroyResultCells(int row);
    // Shows the chosen result file in the view, after the checks of the open action.
    void openListedFile();
    void run(PageAction action, int argument);
    void listProjects();
    void openProject(int row);
    void toggleAttachedSchema();
    void chooseSchema(int choice);
    void scrollSchemaChoices(int step);
    void scrollProjects(int step);
    void scrollSchemas(int step);
    void createProject();
    void createProjectWithMetadata();
    void deleteProjectFile();
    void storeFieldValue();
    void discardAssignment();
    void enterField(int32_t index);
    void addTag();
    void deleteTag(int row);
    void scrollTags(int step);
    // Shows the tag rows and arrows for the tag list and its window.
    void showTagWindow();
    void showInputError();
    void storeSchema();
    void replaceSchema();
    void storeLayout();
    void openConfirmation(int index);
    void closeConfirmation();
    void deleteSchema(int index);
    // The widgets and texts of a page with a tag list: New Schema, Edit Schema, New Batch
    // Layout. They differ in their fields, texts and callbacks only.
    struct TagPage {
        Fl_Text_Display*& title;
        Fl_Text_Buffer* titleBuffer;
        const char* titleText;
        int titleWidth;
        Fl_Text_Display*& nameLabel;
        Fl_Text_Buffer* nameLabelBuffer;
        const char* nameLabelText;
        Fl_Input*& nameInput;
        Fl_Text_Display*& tagLabel;
        Fl_Text_Buffer* tagLabelBuffer;
        const char* tagLabelText;
        Fl_Input*& tagInput;
        void (*addTag)(Fl_Widget*, void*);
        Fl_Text_Display*& errorLine;
        Fl_Text_Buffer* errorBuffer;
        Fl_Button*& saveButton;
        const char* saveLabel;
        void (*save)(Fl_Widget*, void*);
        Fl_Button*& nameKeyButton;
        Fl_Button*& tagKeyButton;
    };
    TagPage schemaPage(const char* title, int titleWidth);
    TagPage layoutPage();
    void buildTagPage(const TagPage& page);
    void discardTagPage(const TagPage& page);
    // The tag rows, their delete buttons and the arrows of the tag-list pages.
    void buildTagRows();
    void discardTagRows();
    void buildListRows(void (*select)(Fl_Widget*, void*), void (*scroll)(Fl_Widget*, void*),
                       int upStep);
    void discardListRows();
    // The list rows' labels and visibility for the names from `offset` on.
    void showListRows(const std::vector<std::string>& names, int32_t offset);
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

// Callbacks; the integer user data they take is named in parentheses.
void pageBack_cb(Fl_Widget* widget, void* data);
// The panel window's own callback: its close button and Escape.
void closePanel_cb(Fl_Widget* widget, void* data);
void newProject_cb(Fl_Widget* widget, void* data);
void openExistingProject_cb(Fl_Widget* widget, void* data);
void newSchema_cb(Fl_Widget* widget, void* data);
void modifySchemas_cb(Fl_Widget* widget, void* data);
// "Export Projects" on the main menu and "Export Project" on the Project page: nothing yet.
void exportProjects_cb(Fl_Widget* widget, void* data);
void exportProject_cb(Fl_Widget* widget, void* data);
void attachSchema_cb(Fl_Widget* widget, void* data);
void chooseSchema_cb(Fl_Widget* widget, void* data);        // (choice 1 to 5)
void scrollSchemaChoices_cb(Fl_Widget* widget, void* data); // (−1 up, +1 down)
// Also the keyboard's Enter on the New Project page.
void saveProject_cb(Fl_Widget* widget, void* data);
// (−1 "Prev", +1 "Next" or "Finish"); also the keyboard's Enter on the Field Assignment page.
void fieldAssignmentStep_cb(Fl_Widget* widget, void* data);
void scrollProjects_cb(Fl_Widget* widget, void* data); // (−1 up, +1 down)
void selectProject_cb(Fl_Widget* widget, void* data);  // (row 0 to 5)
void viewBatches_cb(Fl_Widget* widget, void* data);
void editTags_cb(Fl_Widget* widget, void* data);
void newBatch_cb(Fl_Widget* widget, void* data);
void closeProject_cb(Fl_Widget* widget, void* data); // (0 close, 1 delete)
void addSchemaField_cb(Fl_Widget* widget, void* data);
void addLayoutTag_cb(Fl_Widget* widget, void* data);
void deleteTag_cb(Fl_Widget* widget, void* data);  // (row 1 to 6)
void scrollTags_cb(Fl_Widget* widget, void* data); // (+1 up, −1 down)
// Saves the list of the schema or batch layout page shown; also the keyboard's Enter there.
void saveSchema_cb(Fl_Widget* widget, void* data);
void saveLayout_cb(Fl_Widget* widget, void* data);
void scrollSchemas_cb(Fl_Widget* widget, void* data);       // (+1 up, −1 down)
void selectSchema_cb(Fl_Widget* widget, void* data);        // (row 0 to 5)
void confirmDeleteSchema_cb(Fl_Widget* widget, void* data); // (index into schemaNames)
void cancelDeleteSchema_cb(Fl_Widget* widget, void* data);
void deleteSchema_cb(Fl_Widget* widget, void* data); // (index into schemaNames)
// The batch browser's rows (row 1 to 5), arrows (−1 up, +1 down) and level-up button.
void batchRow_cb(Fl_Widget* widget, void* data);
void browserNav_cb(Fl_Widget* widget, void* data);
// Pages the browser's level; only the direction is read.
void navigateBrowser(void* data, Fl_Widget* widget, int direction);
void browserBack_cb(Fl_Widget* widget, void* data);
