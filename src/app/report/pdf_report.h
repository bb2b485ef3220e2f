#pragma once

class Fl_Widget;

// The report button: a one-page PDF report of what the view shows (date, time, file name, height
// scale, crop range, a picture of the view with the profile while it is shown, and the part and
// its statistics while a result is open), saved under a name the user chooses. The picture is
// saved as a JPEG in the screenshot folder and put on the clipboard before the chooser opens,
// and stays there when the chooser is cancelled. Every step is traced in "debug-report.txt".
void pdfReport_cb(Fl_Widget* widget, void* unused);
