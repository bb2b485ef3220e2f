// The pages that list saved names six rows at a time: Saved Projects and Saved Schemas. The
// page builds its widgets into the panel's window when entered and removes them when left.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Fl_Box;
class Fl_Button;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Window;
class Fl_Widget;
using Fl_Callback = void(Fl_Widget*, void*);

class ListPage {
  public:
    static constexpr int listRowCount = 6;

    ListPage();

    // The page titled `title`, `titleWidth` wide. A row calls `select` with its row (0 to 5),
    // the up arrow calls `scroll` with `upStep` and the down arrow with −`upStep`. A list that
    // could not be read says why (`fault`).
    void build(Fl_Window& window, const std::string& folder, const char* title, int titleWidth,
               Fl_Callback* select, Fl_Callback* scroll, int upStep,
               const std::optional<std::string>& fault);
    void discard();

    // The rows' labels and visibility for the names from `offset` on.
    void showRows(const std::vector<std::string>& names, int32_t offset);

    Fl_Text_Display* title = nullptr;
    std::array<Fl_Box*, listRowCount> listRowBoxes{};
    std::array<Fl_Button*, listRowCount> listRowButtons{};
    Fl_Button* listUpButton = nullptr;
    Fl_Button* listDownButton = nullptr;
    // Over the first row, which a list that cannot be read leaves empty.
    Fl_Text_Display* errorLine = nullptr;

  private:
    Fl_Text_Buffer* titleBuffer;
    Fl_Text_Buffer* errorBuffer;
};
