#include "app/filter_dialogs/filter_window.h"

#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"

FilterControls filterControls;

void buildFilterSettingsWindow() {
    delete filterSettingsWindow;
    filterSettingsWindow = new FilterDialogWindow(filterControls, filterApply_cb, hide_cb);
    filterSettingsWindow->hide();
    filterControls.data = &mainUi.glWindow->res;
}

void filterApply_cb(Fl_Widget*, void* controls) {
    auto& filterData = *static_cast<FilterControls*>(controls);
    if (runFilter(filterData)) {
        mainUi.glWindow->setFilteredHeights(filterData.output);
    }
}
