// The slideshow's picture files: the Qt bridge's decoders and conversions,
// named in the application's namespace.
#pragma once

#include "qt/ImageBridge.h"
#include "qt/PictureFile.h"
#include "qt/PictureGraphic.h"

namespace fadrix::app {

using qt::BitmapFromImage;
using qt::EPictureError;
using qt::ImageFromBitmap;
using qt::InstallPictureLoader;
using qt::LoadPicture;
using qt::LoadPictureData;
using qt::MaxPicturePixels;
using qt::PictureExtensions;
using qt::PictureFileMask;
using qt::PictureNameFilters;
using qt::TFitMode;
using qt::TPictureGraphic;
using qt::TPictureTarget;

}  // namespace fadrix::app
