// Picture files for the command-line tools, through Qt's image readers and
// writers. The core never sees Qt: pictures arrive as TBitmaps.
#pragma once

#include <string>

#include "platform/Bitmap.h"

namespace fadrix::tools {

// Reads a picture file into `bmp` at its own size; the fourth byte of every
// pixel is 0. On failure returns false and sets `error`.
bool LoadBitmapFile(const std::string& path, TBitmap& bmp, std::string& error);

// Writes RGB (the fourth byte dropped): BMP for a name ending in .bmp, PNG
// for any other. The file appears whole or not at all.
bool SaveBitmapFile(const TBitmap& bmp, const std::string& path, std::string& error);

}  // namespace fadrix::tools
