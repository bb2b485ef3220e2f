// Where the reset control places the eye, so the whole surface shows whatever its size.
#pragma once

#include "view/camera/camera_math.h"

namespace zelvar {

// The eye's distance and the pan from which a grid, seen straight from above, fills the part of
// the view left of the colour key, centred there, with room around it for its rulers and their
// labels.
struct Framing {
    float distance = 1.0f;
    glm::vec2 pan{0.0f};
};
Framing frameGrid(int gridColumns, int gridRows, Viewport viewport);

} // namespace zelvar
