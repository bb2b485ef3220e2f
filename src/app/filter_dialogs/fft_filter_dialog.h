// The band filter's own dialog: the same "Filter Window" as the shell's, filtering the filter
// object's own record into its controls' output and doing nothing with the result. Nothing in
// the program opens it.
#pragma once

#include "app/filter_dialogs/filter_controls.h"

class Fl_Widget;

class FFTFilterDialog {
  public:
    explicit FFTFilterDialog(FFTFilter& filter) : filter(filter) {}
    ~FFTFilterDialog();
    FFTFilterDialog(const FFTFilterDialog&) = delete;
    FFTFilterDialog& operator=(const FFTFilterDialog&) = delete;

    // Builds and shows the dialog, replacing one built before; its "Cancel" has no action.
    void buildFilterWindow();
    // The dialog's "Apply": applyFilter with the controls.
    static void apply_cb(Fl_Widget* widget, void* controls);
    // Filters the controls' record into a new output (runFilter); nothing after that.
    static void applyFilter(FilterControls& filterControls);

    FilterControls controls;
    FilterDialogWindow* filterWindow = nullptr;

  private:
    FFTFilter& filter;
};
