// PNG pictures (libpng) made in memory, for the exported picture and the clipboard.
#pragma once

#include "platform/rgb_image.h"

#include <optional>
#include <string>

namespace zelvar {

// The picture as the bytes of an 8-bit RGB PNG file, rows from the top; nothing for a picture
// that is empty or whose pixels do not match its size, or when the encoder fails.
std::optional<std::string> pngBytes(const RgbImage& image);

} // namespace zelvar
