#pragma once

// "File/Save Copy as...": writes a byte-for-byte copy of the open result under a name the user
// chooses in a save chooser that starts in the result's folder and offers the result's name
// with "-copy.res" (startChooser); ".res" is appended
// unless the name ends in it. Replacing a file is asked about under the name written, and a copy
// replaces it only once complete. When nothing is saved (no result open, a refused or failed
// copy) the user is told why in a message.
void saveCopy();
