// Decoded pixels as a QImage without copying them: the image reads the
// helper's mapping and keeps it alive; writing to it detaches (copies), as
// the mapping is read-only.
#pragma once

#include <QImage>
#include <memory>

#include "decode/DecodeClient.h"

namespace fadrix::decode {

inline QImage ImageOf(std::shared_ptr<const TDecodedPixels> pixels) {
  if (!pixels) return {};
  const TDecodedPixels& p = *pixels;
  auto* keep = new std::shared_ptr<const TDecodedPixels>(std::move(pixels));
  return QImage(
      p.Bits(), p.Width(), p.Height(), p.Stride(), QImage::Format_ARGB32_Premultiplied,
      [](void* k) { delete static_cast<std::shared_ptr<const TDecodedPixels>*>(k); }, keep);
}

}  // namespace fadrix::decode
