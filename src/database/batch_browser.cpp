// The batch browser's pane, shown in the Project page's state. So far it holds its level-up
// button, which at the top level returns to the Project page.
#include "database/database_panel.h"

#include "database/page_widgets.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

void DatabasePanel::showBatchBrowser() {
    const zelvar::OutsideAnyGroup outside;
    levelUpButton =
        zelvar::iconButton(555, 5, 40, 40, exeDirectory, "Up_arrow.png", zelvar::IconSize::button);
    levelUpButton->callback(browserBack_cb);
    pageWindow->add(levelUpButton);
}

void DatabasePanel::hideBatchBrowser() {
    zelvar::discard(levelUpButton);
    pageWindow->redraw();
}

void browserBack_cb(Fl_Widget*, void*) {
    databasePanel.handle(PageEvent::BrowserLevelUpAtTop);
}
