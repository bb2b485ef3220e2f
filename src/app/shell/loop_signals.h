// Lines on standard output by which a watcher (the end-to-end tests) follows the event loop.
// Whoever sends the program input cannot tell from outside when it has been handled and its
// result drawn; a sync request, queued behind that input, makes the program say so.
#pragma once

// Writes "Idle after sync N" each time the event loop, after having handled events, has drawn
// every damaged window, the X server has carried out every request, and nothing is pending. N is
// the number of the last sync request received, 0 before any. A sync request is a client message
// of type "ZELVAR_SYNC" to any window of the program, the number in its first value.
void startLoopSignals();
