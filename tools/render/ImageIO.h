// Picture files the renderer writes; it reads them through the Qt bridge,
// as the slideshow does. The core never sees Qt: pictures arrive as graphics.
#pragma once

#include <QImage>
#include <string>

#include "platform/Bitmap.h"

namespace fadrix::tools {

// A bitmap as the renderer writes it: at 100 dots an inch (3937 a metre),
// the resolution Qt gives without a screen, so that the files stay the same
// to the byte whatever screen the platform reports.
QImage FrameImage(const TBitmap& bitmap);

// Writes the picture: BMP for a name ending in .bmp, PNG for any other. A
// file appears whole or not at all; a device or a pipe (/dev/stdout) is
// written in place. Raises EFileError "cannot write 'PATH': why".
void SaveImageFile(const QImage& image, const std::string& path);

}  // namespace fadrix::tools
