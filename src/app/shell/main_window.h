#pragma once

// Builds the main window with its menu bar, logo and tool column, and the windows created with
// it (console, About, Filter Window). Every window is left hidden; main shows the main window.
void buildMainWindow();
