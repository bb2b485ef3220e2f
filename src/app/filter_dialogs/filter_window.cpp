#include "app/filter_dialogs/filter_window.h"

#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"

#include <FL/fl_ask.H>

FilterControls filterControls;

void buildFilterSettingsWindow() {
    delete filterSettingsWindow;
    filterSettingsWindow = new FilterDialogWindow(filterControls, filterApply_cb, hide_cb);
    filterSettingsWindow->hide();
    filterControls.data = &mainUi.glWindow->res;
}

void filterApply_cb(Fl_Widget*, void* controls) {
    auto& filterData = *static_cast<FilterControls*>(controls);
    const FilterOutcome outcome = runFilter(filterData);
    if (outcome.kind == FilterOutcome::Kind::filtered) {
        mainUi.glWindow->setFilteredHeights(filterData.output);
    } else if (outcome.kind == FilterOutcome::Kind::failed) {
        fl_alert("%s", outcome.reason.c_str());
    }
}
