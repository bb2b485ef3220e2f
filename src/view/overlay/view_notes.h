// Short lines the view shows under the file name in its upper left corner: the filter in use,
// a file just saved.
#pragma once

#include "view/overlay/overlay_layout.h"

#include <string>
#include <vector>

namespace zelvar {

// The lines placed one under the other below the file name, empty lines left out.
std::vector<PlacedText> noteLabels(const std::vector<std::string>& lines);

} // namespace zelvar
