// Picture files, for the slideshow and the tools alike. Files are listed by
// extension but decoded by content: a PNG named .jpg is read as PNG, a
// metafile is told by its header. The extension decides only where the
// content is not recognised.
//
// Every decoder below is a maintained library: Qt's image readers (libjpeg-turbo
// for JPEG), libwmf for WMF and libemf2svg for EMF, both through Qt's SVG
// renderer. A picture is decoded completely when it is loaded, so drawing it
// later cannot fail. Nothing larger than MaxPicturePixels is decoded: the size
// a file's header claims is checked before any pixel buffer is allocated.
// Every failure is an EPictureError "NAME: why".
//
// Text in SVG and EMF pictures needs a QGuiApplication (fonts); anything else
// decodes without one. Decoding may run on any thread.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

#include "qt/FitMode.h"
#include "qt/ImageBridge.h"
#include "qt/PictureGraphic.h"

namespace fadrix::qt {

// Lower-case extensions without dot that the decoders read, in mask order:
// the classic kinds, then every other format Qt's installed plugins read.
const QStringList& PictureExtensions();
// "*.bmp;*.ico;..." built from PictureExtensions().
QString PictureFileMask();
// The same patterns as a list, for directory listings and file dialogs.
QStringList PictureNameFilters();

// A size the screen needs and how the picture meets it (see TFitMode).
struct TPictureTarget {
  QSize Size;  // empty or invalid: the picture's own size
  TFitMode Fit = TFitMode::fmWithin;
  bool operator==(const TPictureTarget&) const = default;
};

// The size a picture of `size` is decoded at for `target`: `size` itself
// without a target or when it needs no shrinking; otherwise the size in
// proportion (sides rounded down, each at least 1) that just fits within the
// target, or that just covers it on both sides.
QSize TargetSize(QSize size, QSize target, TFitMode fit);

// The one entry for a picture in memory or on a device (a file, a pipe's
// descriptor wrapped in a QFile): `extension` must be a known one and picks
// the decoder when the content does not tell (or the device cannot be
// peeked at without reading it), `name` is
// used in messages. With a valid `target` a larger picture is decoded, or a
// drawing drawn, at TargetSize (`fit`); the pixel limit still holds for the
// picture's own size. Raises EPictureError.
QImage DecodePicture(QIODevice& device, const QString& extension, const QString& name, QSize target = {},
                     TFitMode fit = TFitMode::fmWithin);
QImage DecodePicture(const QByteArray& data, const QString& extension, const QString& name, QSize target = {},
                     TFitMode fit = TFitMode::fmWithin);
// A file with a known extension; `path` names it in messages.
QImage DecodePictureFile(const QString& path, QSize target = {});

// The same, as graphics for TPicture.
std::unique_ptr<TPictureGraphic> LoadPicture(const QString& path);
std::unique_ptr<TPictureGraphic> LoadPictureData(const QByteArray& data, const QString& extension,
                                                 const QString& name);

// One frame of an animated picture and how long it stays, in ms.
struct TAnimationFrame {
  QImage Image;
  int DelayMs = 0;
  int Index = 0;  // within its loop: 0 for the first frame
};

// The frames of an animated picture (GIF, WebP, MNG ...), decoded one at a
// time, so that one frame is held at most. Each frame is checked as a
// picture is (the pixel limit) and has the first one's size. Use it from one
// thread at a time; any thread will do.
class TFrameSource {
 public:
  virtual ~TFrameSource() = default;
  // The next frame, the first to begin with; after the last one the first
  // again while the picture loops. False when none follows: the end, a frame
  // that cannot be read or of another size.
  virtual bool Next(TAnimationFrame& frame) = 0;
  // After Next said false: why, when the frames broke off rather than ended
  // (empty for the end of the picture).
  virtual QString Error() const { return {}; }
};

// A loop of more frames starts again after this many.
inline constexpr int MaxAnimationFrames = 10000;
// Shorter delays are taken as 100 ms, as browsers do: old files say 0 and
// mean "as the viewer likes".
inline constexpr int MinAnimationDelayMs = 20;

// The frames of the picture file at `path` (kind by content, as
// DecodePictureFile reads it); null when it is a still picture or cannot be
// read. Never raises.
std::unique_ptr<TFrameSource> OpenAnimation(const QString& path);
std::unique_ptr<TFrameSource> OpenAnimationData(const QByteArray& data, const QString& extension);

// Makes TPicture::LoadFromFile read files with LoadPicture.
void InstallPictureLoader();

}  // namespace fadrix::qt
