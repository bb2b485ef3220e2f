// The folder and name every file chooser of the program starts with, and the folder it
// remembers from the last choice.
#pragma once

#include <string>

class Fl_Native_File_Chooser;

// Starts the chooser in `folder` (unless empty), offering the file name `name` (unless empty).
void startChooserAt(Fl_Native_File_Chooser& chooser, const std::string& folder,
                    const std::string& name);

// Starts the chooser in the open result's folder, else the folder last chosen in, else the demo
// folder beside the program; with an `ending` (".pdf") it offers the result's name with it.
void startChooser(Fl_Native_File_Chooser& chooser, const std::string& openResult,
                  const char* ending = nullptr);

// The folder the chooser's file lies in becomes the one the next chooser starts in.
void rememberChosen(const Fl_Native_File_Chooser& chooser);
