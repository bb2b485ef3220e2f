// The pages with a name and a tag list: New Schema, Edit Schema (with its delete button and
// confirmation) and New Batch Layout. They differ in their texts and the name of their add
// button's callback only. The page builds its widgets into the panel's window when entered and
// removes them when left.
#pragma once

#include "app/pages/page_event.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Fl_Button;
class Fl_Input;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Window;

class TagListPage {
  public:
    static constexpr int tagRowCount = 6;

    // The texts of one of the pages, and its add button's callback.
    struct Texts {
        const char* title;
        int titleWidth;
        const char* nameLabel;
        const char* tagLabel;
        const char* save;
        Fl_Callback* add;
    };
    static constexpr Texts newSchema{
        "New Schema", 480, "Schema Name:", "Field: ", "Save Schema", addSchemaField_cb};
    static constexpr Texts editSchema{
        "Edit Schema", 450, "Schema Name:", "Field: ", "Save Schema", addSchemaField_cb};
    static constexpr Texts newLayout{
        "New Batch Layout", 450, "Layout Name:", "Tag: ", "Save Layout", addLayoutTag_cb};

    TagListPage();

    void build(Fl_Window& window, const std::string& folder, const Texts& texts);
    // Edit Schema's delete button, which asks to delete the schema at `index` of the names.
    void addDeleteButton(const std::string& folder, int index);
    // Removes the page, its confirmation and delete button included.
    void discard();

    // The tag rows' texts for the tags from `offset` on.
    void refreshTagRows(const std::vector<std::string>& tags, int32_t offset);
    // The tag rows, their delete buttons and the arrows for the tags from `offset` on.
    void showTagWindow(const std::vector<std::string>& tags, int32_t offset);

    // The delete confirmation for the schema at `index`, a child window of the page; a second
    // one is not opened while one is.
    void openConfirmation(int index);
    void closeConfirmation();

    Fl_Text_Display* title = nullptr;
    Fl_Text_Display* nameLabel = nullptr;
    Fl_Input* nameInput = nullptr;
    Fl_Text_Display* tagLabel = nullptr;
    Fl_Input* tagInput = nullptr;
    Fl_Button* addTagButton = nullptr;
    std::array<Fl_Text_Display*, tagRowCount> tagRowDisplays{};
    std::array<Fl_Button*, tagRowCount> deleteTagButtons{};
    Fl_Button* listUpButton = nullptr;
    Fl_Button* listDownButton = nullptr;
    Fl_Text_Display* errorLine = nullptr;
    Fl_Button* saveButton = nullptr;
    // The transparent key buttons over the two inputs.
    Fl_Button* nameKeyButton = nullptr;
    Fl_Button* tagKeyButton = nullptr;
    // Edit Schema only.
    Fl_Button* deleteSchemaButton = nullptr;
    Fl_Window* confirmWindow = nullptr;
    Fl_Text_Display* confirmText = nullptr;
    Fl_Button* confirmButton = nullptr;
    Fl_Button* cancelButton = nullptr;

  private:
    void buildTagRows(const std::string& folder);

    Fl_Window* pageWindow = nullptr;
    Fl_Text_Buffer* titleBuffer;
    Fl_Text_Buffer* nameLabelBuffer;
    Fl_Text_Buffer* tagLabelBuffer;
    Fl_Text_Buffer* errorBuffer;
    Fl_Text_Buffer* confirmTextBuffer;
    std::array<Fl_Text_Buffer*, tagRowCount> tagRowBuffers{};
};
