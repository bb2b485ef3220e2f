// The two pages that are a column of buttons: the main menu and the Project page of the open
// project. Each builds its widgets into the panel's window when entered and removes them when
// left.
#pragma once

#include <string>

class Fl_Button;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Window;

class MainMenuPage {
  public:
    void build(Fl_Window& window);
    void discard();

    Fl_Button* newProjectButton = nullptr;
    Fl_Button* openProjectButton = nullptr;
    Fl_Button* exportProjectsButton = nullptr;
    Fl_Button* newSchemaButton = nullptr;
    Fl_Button* modifySchemasButton = nullptr;
};

class ProjectPage {
  public:
    ProjectPage();

    // The page of the project `name`.
    void build(Fl_Window& window, const std::string& name);
    void discard();

    Fl_Text_Display* projectTitle = nullptr;
    Fl_Button* newBatchButton = nullptr;
    Fl_Button* viewBatchesButton = nullptr;
    Fl_Button* closeProjectButton = nullptr;
    Fl_Button* exportProjectButton = nullptr;
    Fl_Button* editTagsButton = nullptr;
    Fl_Button* deleteProjectButton = nullptr;
    // Why the store did not do what was asked.
    Fl_Text_Display* errorLine = nullptr;

  private:
    Fl_Text_Buffer* titleBuffer;
    Fl_Text_Buffer* errorBuffer;
};
