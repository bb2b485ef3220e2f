#pragma once

// Builds the main window with its menu bar, logo and tool column, and the windows created with
// it (console, About, Filter Window). Every window is left hidden; main shows the main window.
void buildMainWindow();
// Deletes the windows buildMainWindow built, and every widget in them, and leaves the main
// window's parts as they were before it was built: a shell of its own for each test.
void destroyMainWindow();
