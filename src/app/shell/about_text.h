#pragma once

// Credits and end-user licence agreement shown in the About window, below the line that names
// the libraries the program is built with (about_libraries.h).
extern const char* const aboutCreditsBody;

// The program's version number, as the About window and --version give it.
extern const char* const programVersion;

// Release date and version number.
extern const char* const aboutVersion;

// How to reach the maker.
extern const char* const aboutContact;
