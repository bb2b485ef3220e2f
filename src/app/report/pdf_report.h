#pragma once

class Fl_Widget;

// The report button: a one-page PDF report of the open result (date, time, file name, height
// scale, crop range and a picture of the view, with the profile while it is shown), saved under
// a name the user chooses; the picture is also saved as a JPEG in the screenshot folder and put
// on the clipboard. Every step is traced in "debug-report.txt".
void pdfReport_cb(Fl_Widget* widget, void* unused);
