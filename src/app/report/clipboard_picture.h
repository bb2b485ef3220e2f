// The captured picture on the clipboard, for whoever pastes it: as image/bmp (the toolkit's own
// offer) and as image/png, which most programs on the desktop paste.
#pragma once

#include "platform/rgb_image.h"

// Puts the picture on the clipboard in both forms, replacing what it held.
void offerOnClipboard(const zelvar::RgbImage& picture);
