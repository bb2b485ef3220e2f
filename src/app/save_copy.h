#pragma once

// "File/Save Copy as...": writes a byte-for-byte copy of the open result under a name the user
// chooses in a save chooser that starts in the user's "Saved Files" folder. ".res" is always
// appended to the chosen name.
void saveCopy();
