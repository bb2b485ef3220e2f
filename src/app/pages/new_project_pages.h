// The pages that make a project: New Project, with its name and optional schema, and Field
// Assignment, one value per field of that schema. Each builds its widgets into the panel's
// window when entered and removes them when left.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Fl_Button;
class Fl_Input;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Window;

class NewProjectPage {
  public:
    static constexpr int schemaChoiceCount = 5;

    NewProjectPage();

    // Icons come from the program folder `folder`.
    void build(Fl_Window& window, const std::string& folder);
    void discard();

    // The choice buttons and arrows for the schema names from `offset` on.
    void showChoices(const std::vector<std::string>& choices, int32_t offset);
    // The choices go, and the attached schema shows with the button to cancel it.
    void showAttached(const std::string& schema);
    // The attached schema goes, and the button attaches one again.
    void hideAttached();

    Fl_Text_Display* newProjectTitle = nullptr;
    Fl_Text_Display* projectNameLabel = nullptr;
    Fl_Button* attachSchemaButton = nullptr;
    Fl_Text_Display* attachedSchemaDisplay = nullptr;
    std::array<Fl_Button*, schemaChoiceCount> schemaChoiceButtons{};
    Fl_Button* choiceUpButton = nullptr;
    Fl_Button* choiceDownButton = nullptr;
    Fl_Button* saveProjectButton = nullptr;
    Fl_Input* projectNameInput = nullptr;
    // Between the name and the attach button: why the store refuses the name.
    Fl_Text_Display* errorLine = nullptr;

  private:
    Fl_Text_Buffer* titleBuffer;
    Fl_Text_Buffer* nameLabelBuffer;
    Fl_Text_Buffer* attachedBuffer;
    Fl_Text_Buffer* errorBuffer;
};

class FieldAssignmentPage {
  public:
    FieldAssignmentPage();

    // The page for `field`, the first of the schema's fields or the last, with the value kept
    // for it, if any.
    void build(Fl_Window& window, const std::string& field, bool first, bool last,
               const std::string* kept);
    void discard();

    Fl_Text_Display* fieldAssignmentTitle = nullptr;
    Fl_Button* prevButton = nullptr;
    Fl_Button* nextButton = nullptr;
    Fl_Text_Display* fieldPrompt = nullptr;
    Fl_Input* fieldValueInput = nullptr;
    Fl_Button* fieldKeyButton = nullptr;
    // Below the value: why the project could not be made.
    Fl_Text_Display* errorLine = nullptr;

  private:
    Fl_Text_Buffer* titleBuffer;
    Fl_Text_Buffer* promptBuffer;
    Fl_Text_Buffer* errorBuffer;
};
