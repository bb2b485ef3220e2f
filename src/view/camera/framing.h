// How far the reset control places the eye, so the whole surface shows whatever its size.
#pragma once

#include "view/camera/camera_math.h"

namespace zelvar {

// The eye distance from which a grid of these columns and rows, seen straight from above, fits
// the view with room around it for its rulers and their labels, and clear of the colour key at
// the view's right.
float framingDistance(int gridColumns, int gridRows, Viewport viewport);

} // namespace zelvar
