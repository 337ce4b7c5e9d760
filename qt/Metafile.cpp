#include "qt/Metafile.h"

#include <QRgb>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "qt/ImageBridge.h"
#include "qt/PictureFile.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <gd.h>
}

namespace fadrix::qt {

namespace {

struct TWmfApiDeleter {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// The drawing layer hands its true-colour surface over at the end of the
// play and never frees it; it was allocated the way libwmf's own gd
// allocates (malloc): the pixels in one block, the row table, the image.
void FreeGdSurface(gdImage* image) {
  if (!image) return;
  std::free(image->_tpixels);
  std::free(image->tpixels);
  std::free(image->polyInts);
  std::free(image->style);
  if (image->clip) {
    std::free(image->clip->list);
    std::free(image->clip);
  }
  std::free(image);
}
void ReleaseGdSurface(void* image) { FreeGdSurface(static_cast<gdImage*>(image)); }
struct TGdSurfaceDeleter {
  void operator()(gdImage* image) const { FreeGdSurface(image); }
};
using TGdSurface = std::unique_ptr<gdImage, TGdSurfaceDeleter>;

// gd keeps 7 bits of transparency above the colour (0 opaque, 127 clear);
// it becomes 8 bits of opacity as gd itself writes it out (the top bit
// repeated below), then premultiplied. In place.
void MakePremultiplied(quint32* pixels, qsizetype count) {
  for (qsizetype i = 0; i < count; ++i) {
    const quint32 p = pixels[i];
    const quint32 clear = (p >> 24) & 0x7F;
    if (clear == 0) {
      pixels[i] = p | 0xFF000000u;
      continue;
    }
    const quint32 alpha = 255 - ((clear << 1) + (clear >> 6));
    pixels[i] = qPremultiply((alpha << 24) | (p & 0x00FFFFFFu));
  }
}

}  // namespace

QImage DrawWmf(const QByteArray& data, const QString& name, QSize target, TFitMode fit) {
  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  wmfAPI* raw = nullptr;
  // Errors go to the return codes; libwmf must never print or end the program.
  unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmf_error_t err = wmf_api_create(&raw, flags, &options);
  std::unique_ptr<wmfAPI, TWmfApiDeleter> api(raw);
  if (err != wmf_E_None || !api) FailPicture(name, QStringLiteral("the metafile decoder could not start"));

  // libwmf only reads the buffer, but its interface takes a mutable pointer.
  QByteArray bytes = data;
  if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size())) !=
      wmf_E_None)
    FailPicture(name, QStringLiteral("cannot read the metafile"));

  wmfD_Rect bbox{};
  if (wmf_scan(api.get(), 0, &bbox) != wmf_E_None) FailPicture(name, QStringLiteral("not a valid Windows metafile"));

  unsigned int width = 0, height = 0;
  if (wmf_display_size(api.get(), &width, &height, 96, 96) != wmf_E_None || width == 0 || height == 0)
    FailPicture(name, QStringLiteral("the picture has no valid size"));
  const auto side = [](unsigned int v) { return int(std::min<unsigned int>(v, INT_MAX)); };
  const QSize own(side(width), side(height));
  CheckPictureSize(name, own);
  // The drawing layer maps the bounding box onto whatever size it is given.
  const QSize drawn = TargetSize(own, target, fit);

  // The drawing layer's own surface is the picture: no file format between.
  wmf_gd_t* gd = WMF_GD_GetData(api.get());
  gd->type = wmf_gd_image;
  gd->bbox = bbox;
  gd->width = unsigned(drawn.width());
  gd->height = unsigned(drawn.height());
  const wmf_error_t played = wmf_play(api.get(), 0, &bbox);
  // Ours from here on, whatever the outcome: the library lets go of it.
  TGdSurface surface(static_cast<gdImage*>(gd->gd_image));
  gd->gd_image = nullptr;
  if (played != wmf_E_None || !surface) FailPicture(name, QStringLiteral("the metafile could not be drawn"));
  int* pixels = wmf_gd_image_pixels(surface.get());
  if (!pixels || !surface->trueColor || surface->sx != drawn.width() || surface->sy != drawn.height() ||
      surface->tpixels[0] != pixels)
    FailPicture(name, QStringLiteral("the metafile could not be drawn"));
  MakePremultiplied(reinterpret_cast<quint32*>(pixels), qsizetype(drawn.width()) * drawn.height());
  gdImage* owner = surface.release();
  return QImage(reinterpret_cast<uchar*>(pixels), drawn.width(), drawn.height(), qsizetype(drawn.width()) * 4,
                QImage::Format_ARGB32_Premultiplied, &ReleaseGdSurface, owner);
}

QByteArray EmfToSvg(const QByteArray& data, const QString& name) {
  // The smallest enhanced metafile is its header record, which carries the
  // signature " EMF" at offset 40; anything else is refused before decoding.
  if (data.size() < 88 || data.mid(40, 4) != QByteArray(" EMF"))
    FailPicture(name, QStringLiteral("not a valid enhanced metafile"));
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("svg");
  options.svgDelimiter = true;
  options.emfplus = true;
  QByteArray bytes = data;
  char* out = nullptr;
  size_t length = 0;
  int ok = emf2svg(bytes.data(), size_t(bytes.size()), &out, &length, &options);
  std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
  if (!ok || !out || length == 0) FailPicture(name, QStringLiteral("the enhanced metafile could not be drawn"));
  return QByteArray(out, qsizetype(length));
}

}  // namespace fadrix::qt
