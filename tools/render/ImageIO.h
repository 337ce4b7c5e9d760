// Picture files the renderer writes; it reads them through the Qt bridge,
// as the slideshow does. The core never sees Qt: pictures arrive as graphics.
#pragma once

#include <string>

#include "platform/Bitmap.h"

namespace fadrix::tools {

// Writes RGB (the fourth byte dropped): BMP for a name ending in .bmp, PNG
// for any other. The file appears whole or not at all. On failure returns
// false and sets `error`.
bool SaveBitmapFile(const TBitmap& bmp, const std::string& path, std::string& error);

}  // namespace fadrix::tools
