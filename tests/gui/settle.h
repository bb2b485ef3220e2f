// Waiting for the toolkit and the X server in GUI tests.
#pragma once

namespace shelltest {

// Returns once every damaged window is drawn, the X server has carried out every request and
// nothing is left to handle: shows, hides and redraws have happened, and the events they caused
// have been handled.
void settle();

} // namespace shelltest
