// Waiting for the toolkit and the X server in GUI tests.
#pragma once

namespace shelltest {

// Runs the event loop until nothing is pending, so shows, hides and redraws have happened.
void settle();

} // namespace shelltest
