// Paints camera-size JPEGs for measuring the slideshow with large pictures.
//
//   fadrix-make-large-pictures FOLDER [--count N] [--size WxH] [--quality Q]
//
// Writes N pictures (default 12) of W x H pixels (default 6000 x 4000, 24
// megapixels) as FOLDER/large-NN.jpg at quality Q (default 90). Each is a
// different sky, a few ridges and a fine grain over all of it, so that the
// files are about as large and as slow to decode as a camera's. A picture
// that is already there with the size asked for is kept.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: fadrix-make-large-pictures FOLDER [--count N] [--size WxH] [--quality Q]\n");
  return 2;
}

QImage Paint(int index, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double hue = std::fmod(index * 0.137, 1.0);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor::fromHsvF(float(hue), 0.55f, 0.95f));
  sky.setColorAt(1, QColor::fromHsvF(float(std::fmod(hue + 0.08, 1.0)), 0.25f, 1.0f));
  p.fillRect(img.rect(), sky);
  QRadialGradient sun(w * (0.2 + 0.06 * (index % 10)), h * 0.25, h * 0.2);
  sun.setColorAt(0, QColor(255, 250, 220, 230));
  sun.setColorAt(1, QColor(255, 250, 220, 0));
  p.fillRect(img.rect(), sun);
  for (int r = 0; r < 4; ++r) {
    QPainterPath path;
    path.moveTo(0, h);
    const double base = 0.45 + 0.13 * r, amp = 0.08 / (r + 1), freq = 3 + r * 2.3 + index * 0.7;
    for (int x = 0; x <= w; x += 8) {
      const double t = double(x) / w;
      path.lineTo(x, base * h - amp * h * (std::sin(t * freq + index) * 0.6 + std::sin(t * freq * 2.7 + r) * 0.4));
    }
    path.lineTo(w, h);
    path.closeSubpath();
    p.fillPath(path, QColor::fromHsvF(float(std::fmod(hue + 0.3 + 0.05 * r, 1.0)), 0.5f, float(0.7 - 0.15 * r)));
  }
  p.end();
  // A camera's grain: what makes its files large and their decoding slow.
  std::uint32_t seed = 0x9e3779b9u * std::uint32_t(index + 1);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int d = int(seed >> 27) - 16;
      const QRgb c = row[x];
      auto at = [d](int v) { return v + d < 0 ? 0 : v + d > 255 ? 255 : v + d; };
      row[x] = qRgb(at(qRed(c)), at(qGreen(c)), at(qBlue(c)));
    }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  // Painting into images needs no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments().mid(1);
  QString folder;
  int count = 12, width = 6000, height = 4000, quality = 90;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--count") && hasValue) {
      count = args[++i].toInt();
    } else if (a == QLatin1String("--size") && hasValue) {
      const QStringList wh = args[++i].split(QLatin1Char('x'));
      if (wh.size() != 2) return Usage();
      width = wh[0].toInt();
      height = wh[1].toInt();
    } else if (a == QLatin1String("--quality") && hasValue) {
      quality = args[++i].toInt();
    } else if (folder.isEmpty() && !a.startsWith(QLatin1String("--"))) {
      folder = a;
    } else {
      return Usage();
    }
  }
  if (folder.isEmpty() || count <= 0 || count > 1000 || width <= 0 || height <= 0 || width > 20000 ||
      height > 20000 || quality < 1 || quality > 100)
    return Usage();
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder));
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    const QString path = QStringLiteral("%1/large-%2.jpg").arg(folder).arg(i + 1, 2, 10, QLatin1Char('0'));
    if (QImageReader(path).size() == QSize(width, height)) continue;
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(Paint(i, width, height))) {
      std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
      return 1;
    }
  }
  return 0;
}
