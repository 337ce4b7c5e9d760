#include "qt/Metafile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "qt/ImageBridge.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace fadrix::qt {

namespace {

struct TWmfApiDeleter {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

}  // namespace

QByteArray WmfToPng(const QByteArray& data, const QString& name) {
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
  CheckPictureSize(name, QSize(side(width), side(height)));

  // The drawing layer writes a PNG stream to a FILE; an anonymous memory
  // file keeps it off the disk.
  int fd = memfd_create("fadrix-wmf", MFD_CLOEXEC);
  if (fd < 0) FailPicture(name, QStringLiteral("out of memory"));
  std::unique_ptr<FILE, decltype(&std::fclose)> out(fdopen(fd, "w+b"), &std::fclose);
  if (!out) {
    close(fd);
    FailPicture(name, QStringLiteral("out of memory"));
  }
  wmf_gd_t* gd = WMF_GD_GetData(api.get());
  gd->type = wmf_gd_png;
  gd->file = out.get();
  gd->flags |= WMF_GD_OUTPUT_FILE;
  gd->bbox = bbox;
  gd->width = width;
  gd->height = height;
  if (wmf_play(api.get(), 0, &bbox) != wmf_E_None) FailPicture(name, QStringLiteral("the metafile could not be drawn"));
  api.reset();  // closes the drawing layer, which writes the picture

  std::fflush(out.get());
  long length = std::ftell(out.get());
  if (length <= 0) FailPicture(name, QStringLiteral("the metafile could not be drawn"));
  std::rewind(out.get());
  QByteArray png(qsizetype(length), Qt::Uninitialized);
  if (std::fread(png.data(), 1, std::size_t(length), out.get()) != std::size_t(length))
    FailPicture(name, QStringLiteral("the metafile could not be drawn"));
  return png;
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
