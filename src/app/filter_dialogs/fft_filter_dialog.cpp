/*
 * Builds this dialog's Filter Window over its own controls and sends Apply through runFilter,
 * whose outcome goes unused.
 */
#include "app/filter_dialogs/fft_filter_dialog.h"

FFTFilterDialog::~FFTFilterDialog() {
    delete filterWindow;
}

void FFTFilterDialog::buildFilterWindow() {
    // A rebuild deletes the earlier window first; deleting a null pointer does nothing.
    delete filterWindow;
    filterWindow = new FilterDialogWindow(controls, apply_cb, nullptr);
    controls.data = &filter;
    filterWindow->show();
}

void FFTFilterDialog::apply_cb(Fl_Widget*, void* controls) {
    applyFilter(*static_cast<FilterControls*>(controls));
}

void FFTFilterDialog::applyFilter(FilterControls& filterControls) {
    runFilter(filterControls);
}
