// fadrix-render-icon SVG OUTDIR SIZE...: draws the SVG at each size into
// OUTDIR/SIZExSIZE/NAME.png, NAME being the SVG's base name.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Returns 2 for bad arguments and 1 when reading or writing fails. Sizes are handled in order, so
// icons written before a bad size remain.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: fadrix-render-icon SVG OUTDIR SIZE...\n");
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "fadrix-render-icon: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  // Drops the last suffix alone: "a.b.svg" gives "a.b".
  const QString name = QFileInfo(args[1]).completeBaseName();
  for (const QString& arg : args.mid(3)) {
    bool ok = false;
    const int size = arg.toInt(&ok);
    if (!ok || size < 1 || size > 4096) {
      std::fprintf(stderr, "fadrix-render-icon: bad size %s\n", qPrintable(arg));
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the drawing leaves gaps.
    image.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image is saved.
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      // Without a target rectangle the drawing fills the whole square, so one that is not square
      // is stretched.
      svg.render(&p);
    }
    const QString dir = QStringLiteral("%1/%2x%2").arg(args[2]).arg(size);
    const QString out = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!QDir().mkpath(dir) || !image.save(out, "PNG")) {
      std::fprintf(stderr, "fadrix-render-icon: cannot write %s\n", qPrintable(out));
      return 1;
    }
  }
  return 0;
}
