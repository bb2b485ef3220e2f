// The controls of a filter dialog and the part of its Apply action that the shell's Filter Window
// and the filter's own dialog share: reading the fields and filtering the record's grid.
#pragma once

#include "data/filter/fft_filter.h"

#include <FL/Fl_Window.H>

#include <array>
#include <memory>
#include <string>

class Fl_Check_Button;
class Fl_Float_Input;
class Fl_Text_Buffer;

struct FilterControls {
    Fl_Float_Input* l1Input = nullptr; // cut-off of the high or low pass, low pass of the band
    Fl_Float_Input* l2Input = nullptr; // high-pass cut-off of the band pass
    // "High Pass", "Low Pass", "Band Pass"
    std::array<Fl_Check_Button*, 3> passButtons{};
    const resFile* data = nullptr; // the record whose grid is filtered; not owned
    FilteredHeights output;        // the last filtered grid; each Apply replaces it
    std::string note;              // the type and cut-offs of `output` (filterNoteText)
};

// The "Filter Window": 400 x 400 at (0, 0) with the two cut-off inputs, the three pass buttons,
// "Apply" and "Cancel". It owns the buffer of its title display.
class FilterDialogWindow : public Fl_Window {
  public:
    // Builds the widgets into `controls`; "Apply" calls `apply` with the controls, "Cancel"
    // calls `cancel` (none: no action) with the window. The window is ended, not shown.
    FilterDialogWindow(FilterControls& controls, Fl_Callback* apply, Fl_Callback* cancel);
    ~FilterDialogWindow() override;
    FilterDialogWindow(const FilterDialogWindow&) = delete;
    FilterDialogWindow& operator=(const FilterDialogWindow&) = delete;

  private:
    std::unique_ptr<Fl_Text_Buffer> titleBuffer;
};

// What runFilter did. A run refused for want of a pass type or of a grid says so on standard
// output only; a run that failed after that (memory short, the transforms not planned) carries
// the reason for the user.
struct FilterOutcome {
    enum class Kind { filtered, refused, failed };
    Kind kind = Kind::filtered;
    std::string reason;
};

// Reads the fields (an empty or non-numeric cut-off is 0) and filters `data`'s grid into a new
// `output` and its `note`, writing the progress lines of the Apply action. The memory the output
// and the filter need is checked before either is allocated. When nothing is filtered, `output`
// stays as it was.
FilterOutcome runFilter(FilterControls& controls);
