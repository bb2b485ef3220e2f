// The toolkit buffers its requests to the X server, which carries them out later.
#pragma once

namespace zelvar {

// Returns once the X server has carried out every request sent so far, so that other clients
// (a screenshot) see their result; the events they caused are then queued for the toolkit.
void syncWithDisplay();

} // namespace zelvar
