/*
 * Builds and fills the Saved Projects or Saved Schemas list in the panel's window. `build` creates
 * a title, six row buttons each over a black framed box, two arrows and an error line, with rows
 * and arrows hidden; `showRows` labels and shows the rows and arrows for a list position;
 * `discard` removes the widgets. The constructor's buffers stay between builds, and `showRows`
 * needs `build` first, since it reaches the window through the title.
 */
#include "app/pages/list_page.h"

#include "app/page_rules/list_window.h"
#include "app/pages/page_widgets.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

using zelvar::IconSize;

ListPage::ListPage()
    : titleBuffer(new Fl_Text_Buffer(0, 1024)), errorBuffer(new Fl_Text_Buffer(0, 1024)) {}

void ListPage::build(Fl_Window& window, const std::string& folder, const char* titleText,
                     int titleWidth, Fl_Callback* select, Fl_Callback* scroll, int upStep,
                     const std::optional<std::string>& fault) {
    // Held for the whole build; the widgets made here join the window only through the explicit
    // add calls below.
    const zelvar::OutsideAnyGroup outside;
    title = zelvar::pageTitle(titleWidth, titleBuffer, titleText);
    window.add(title);
    // The arrows frame the rows: up at y 60 to 110, down at 480, and row k at y = 120 + 60k, so
    // the six rows span 120 to 470.
    listUpButton = zelvar::iconButton(50, 60, 500, 50, folder, "proj_up.png", IconSize::own);
    listUpButton->callback(scroll, zelvar::userCode(upStep));
    listDownButton = zelvar::iconButton(50, 480, 500, 50, folder, "proj_down.png", IconSize::own);
    // The down arrow gets the negated step, so each page sets which sign means up.
    listDownButton->callback(scroll, zelvar::userCode(-upStep));
    for (int k = 0; k < listRowCount; ++k) {
        const int y = 120 + 60 * k;
        // Boxes are added before the buttons, so each boxless button draws over its black frame.
        listRowBoxes[k] = new Fl_Box(FL_DOWN_BOX, 50, y, 500, 50, nullptr);
        listRowBoxes[k]->color(FL_BLACK);
        listRowBoxes[k]->hide();
        window.add(listRowBoxes[k]);
    }
    for (int k = 0; k < listRowCount; ++k) {
        auto* row = new Fl_Button(50, 120 + 60 * k, 500, 50);
        // A placeholder until `showRows` copies in a name.
        row->copy_label(("Label " + std::to_string(k + 1)).c_str());
        row->labelcolor(FL_WHITE);
        row->box(FL_NO_BOX);
        row->clear_visible_focus();
        row->callback(select, zelvar::userCode(k));
        row->hide();
        listRowButtons[k] = row;
        window.add(row);
    }
    listUpButton->hide();
    listDownButton->hide();
    errorLine = zelvar::errorLine(errorBuffer);
    // Lies over the first row, which an unreadable list leaves hidden, so the fault text meets no
    // name.
    errorLine->resize(50, 120, 500, 30);
    if (fault) {
        zelvar::showError(errorLine, *fault);
    }
    zelvar::addInOrder(&window, {listUpButton, listDownButton, errorLine});
}

void ListPage::discard() {
    zelvar::discard(title);
    for (int k = 0; k < listRowCount; ++k) {
        zelvar::discard(listRowBoxes[k]);
        zelvar::discard(listRowButtons[k]);
    }
    zelvar::discard(listUpButton);
    zelvar::discard(listDownButton);
    zelvar::discard(errorLine);
}

void ListPage::showRows(const std::vector<std::string>& names, int32_t offset) {
    const zelvar::ListWindow window{offset, names.size(), listRowCount};
    for (int k = 0; k < listRowCount; ++k) {
        zelvar::setShown(listRowButtons[k], window.rowShown(k));
        zelvar::setShown(listRowBoxes[k], window.rowShown(k));
        if (window.rowShown(k)) {
            // Only rows with an entry get a label; `entry(k)` gives the row's index into `names`.
            listRowButtons[k]->copy_label(names[window.entry(k)].c_str());
        }
    }
    zelvar::setShown(listUpButton, window.towardStartShown());
    zelvar::setShown(listDownButton, window.towardEndShown());
    // Redraws through the title's window, which exists only after `build`.
    title->window()->redraw();
}
