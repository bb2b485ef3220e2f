// Lines on standard output by which a watcher (the end-to-end tests) follows the event loop.
// Whoever sends the program input cannot tell from outside when it has been handled and its
// result drawn; a sync request, queued behind that input, makes the program say so.
#pragma once

// Writes "Idle after sync N" each time the event loop, after having handled events, has drawn
// every damaged window (the full frame after a motion of the view included), the X server has
// carried out every request, and nothing is pending. N is
// the number of the last sync request received, 0 before any. A sync request is a client message
// of type "ZELVAR_SYNC" to any window of the program, the number in its first value. An echo
// request, of type "ZELVAR_ECHO", is answered with "Echo N" as soon as the loop handles it, even
// while the view draws a frame in slices: how long the program leaves events waiting shows from
// outside.
void startLoopSignals();
