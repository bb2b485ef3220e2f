#pragma once

// "File/Save Copy as...": writes a byte-for-byte copy of the open result under a name the user
// chooses in a save chooser that starts in the user's "Saved Files" folder, made when missing,
// and offers the name "Untitled"; ".res" is appended unless the name ends in it. Replacing a
// file is asked about under the name written, and a copy replaces it only once complete. When
// nothing is saved (no result open, a refused or failed copy) the user is told why in a
// message.
void saveCopy();
