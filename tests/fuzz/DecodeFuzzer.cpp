// libFuzzer target over the helper's decoding entry, every picture kind.
// The first byte picks the kind, its high bit one of two target sizes; the
// rest is the file. Pictures are always decoded to fit a target, so that a
// header claiming a huge drawing costs a small one: the parsers see the same
// bytes, and the helper's deadline bounds the native-size case.
#include <QGuiApplication>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>

#include "decode/PictureDecoder.h"

namespace {

const char* const Kinds[] = {"bmp", "ico", "emf", "wmf", "jpeg", "jpg", "png", "gif", "webp", "tif", "tiff", "svg"};
constexpr unsigned KindCount = sizeof Kinds / sizeof Kinds[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static QGuiApplication app(*argc, *argv);
  // The loader sets the readers' ceiling on first use; a lower one here
  // keeps each run fast (the helper's own limits bound the real thing).
  try {
    fadrix::decode::DecodePicture("x", QStringLiteral("png"));
  } catch (const std::exception&) {
  }
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const QString kind = QLatin1String(Kinds[(data[0] & 0x7F) % KindCount]);
  const QSize target = (data[0] & 0x80) ? QSize(24, 16) : QSize(512, 512);
  // Both ways of meeting the target, without changing what the corpus's
  // first byte means.
  const auto fit = (size & 1) ? fadrix::qt::TFitMode::fmCover : fadrix::qt::TFitMode::fmWithin;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  try {
    const QImage image = fadrix::decode::DecodePicture(bytes, kind, target, fit);
    if (image.format() != QImage::Format_ARGB32_Premultiplied) std::abort();
  } catch (const fadrix::decode::EDecodeError&) {
  }
  return 0;
}
