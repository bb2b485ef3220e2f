#pragma once

// Credits and end-user licence agreement shown in the About window.
extern const char* const aboutCredits;

// Release date and version number.
extern const char* const aboutVersion;

// How to reach the maker.
extern const char* const aboutContact;
