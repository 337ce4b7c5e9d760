// Draws the sample pictures of the slideshow and its splash picture.
//
//   fadrix-make-pictures PHOTOS-FOLDER SPLASH.jpg SPLASH-2X.jpg
//
// Every picture is painted here from scratch: skies, hills, waves, tiles. The
// raster kinds go through Qt's image writers; the two metafile kinds are
// written record by record by the small writers below (there is no library
// that writes them), each holding a handful of filled shapes.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QString CJKFamily = QStringLiteral("WenQuanYi Micro Hei");

// The families are tried in order, so Chinese characters missing from the first come from the
// second. Sizes are in pixels, which keeps the lettering in proportion to the picture whatever the
// screen's resolution.
QFont Font(int pixelSize, bool bold = false) {
  QFont f(QStringList{QStringLiteral("DejaVu Sans"), CJKFamily});
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

void Caption(QPainter& p, const QRect& r, const QString& text, int size) {
  // The dark, half transparent copy goes down first, two pixels right and below, so that the white
  // text stays readable on bright ground. Text sits on the rectangle's bottom edge, so callers
  // raise that edge to leave a margin: at a height of 768, -h / 20 lifts it by 38 pixels.
  p.setFont(Font(size, true));
  p.setPen(QColor(0, 0, 0, 110));
  p.drawText(r.translated(2, 2), Qt::AlignHCenter | Qt::AlignBottom, text);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, text);
}

QString SizeText(const QImage& img) {
  return QStringLiteral("%1 \u00d7 %2").arg(img.width()).arg(img.height());
}

// A wavy ridge across the picture, filled down to the bottom edge.
void Ridge(QPainter& p, int w, int h, double base, double amp, double freq, double phase, QColor c) {
  // The two sines weigh 0.6 and 0.4, so the crest stays within amp * h of base * h. With base
  // 0.62, amp 0.08 and h 768 it runs between about 415 and 538. Steps of 4 end exactly on the
  // right edge when w is a multiple of 4, as the widths used here are.
  QPainterPath path;
  path.moveTo(0, h);
  for (int x = 0; x <= w; x += 4) {
    double t = double(x) / w;
    double y = base * h - amp * h * (std::sin(t * freq + phase) * 0.6 + std::sin(t * freq * 2.7 + phase * 1.3) * 0.4);
    path.lineTo(x, y);
  }
  path.lineTo(w, h);
  path.closeSubpath();
  p.fillPath(path, c);
}

QImage Sunrise(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(40, 70, 150));
  sky.setColorAt(0.55, QColor(250, 160, 90));
  sky.setColorAt(1, QColor(255, 220, 150));
  p.fillRect(img.rect(), sky);
  QRadialGradient sun(w * 0.68, h * 0.55, h * 0.16);
  sun.setColorAt(0, QColor(255, 250, 220));
  sun.setColorAt(0.6, QColor(255, 210, 120));
  // Alpha 0 at the rim lets the disc melt into the sky instead of ending in a hard edge.
  sun.setColorAt(1, QColor(255, 180, 90, 0));
  p.setBrush(sun);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(w * 0.68, h * 0.55), h * 0.16, h * 0.16);
  // Painted from far to near: each ridge is lower, flatter and darker than the last and covers the
  // foot of the one behind it.
  Ridge(p, w, h, 0.62, 0.08, 7, 0.5, QColor(120, 80, 110));
  Ridge(p, w, h, 0.74, 0.06, 5, 2.0, QColor(70, 60, 90));
  Ridge(p, w, h, 0.86, 0.04, 9, 4.0, QColor(30, 35, 55));
  Caption(p, img.rect().adjusted(0, 0, 0, -h / 20), QStringLiteral("日出 Sunrise \u2022 ") + SizeText(img), h / 18);
  return img;
}

QImage NightTower(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(5, 10, 35));
  sky.setColorAt(1, QColor(40, 50, 110));
  p.fillRect(img.rect(), sky);
  // A fixed seed gives the same stars and windows on each run. Both draw from this one sequence,
  // so another number of stars also changes which windows are lit.
  std::uint32_t seed = 12345;
  // The multiplication wraps at 32 bits by design. The shift drops the lowest bits, which repeat
  // after very few steps in a generator of this kind and would show as a pattern after the %
  // below.
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 8; };
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 160; ++i) {
    int x = int(next() % w), y = int(next() % (h * 2 / 3));
    double r = 0.6 + (next() % 100) / 60.0;
    p.setBrush(QColor(255, 255, 230, 120 + int(next() % 130)));
    p.drawEllipse(QPointF(x, y), r, r);
  }
  // The moon is a bright disc partly covered by a smaller one close to the sky's colour, shifted
  // right and up, which leaves a crescent at the lower left. It comes after the stars so that none
  // shines through.
  p.setBrush(QColor(240, 240, 210));
  p.drawEllipse(QPointF(w * 0.25, h * 0.18), w * 0.08, w * 0.08);
  p.setBrush(QColor(15, 20, 45));
  p.drawEllipse(QPointF(w * 0.28, h * 0.16), w * 0.07, w * 0.07);
  // A tower of lit windows.
  QRect tower(w * 55 / 100, h * 30 / 100, w * 26 / 100, h * 70 / 100);
  p.setBrush(QColor(20, 22, 30));
  p.drawRect(tower);
  p.drawPolygon(QPolygon({QPoint(tower.left(), tower.top()), QPoint(tower.center().x(), tower.top() - h / 10),
                          QPoint(tower.right(), tower.top())}));
  // Windows of 9 x 12 on a grid of 20 x 22. For the 540 pixel wide picture the tower spans 297 to
  // 436, so x runs from 307 to 407 and gives six columns. About two windows in three are lit.
  for (int y = tower.top() + 12; y < tower.bottom() - 10; y += 22)
    for (int x = tower.left() + 10; x < tower.right() - 12; x += 20) {
      p.setBrush((next() % 3) ? QColor(255, 210, 110) : QColor(50, 50, 60));
      p.drawRect(x, y, 9, 12);
    }
  Ridge(p, w, h, 0.93, 0.03, 6, 1.0, QColor(10, 12, 20));
  Caption(p, img.rect().adjusted(0, 0, 0, -h / 30), QStringLiteral("夜 Night \u2022 ") + SizeText(img), w / 16);
  return img;
}

QImage Lake(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, h / 2);
  sky.setColorAt(0, QColor(120, 180, 240));
  sky.setColorAt(1, QColor(220, 240, 255));
  // A new QImage holds undefined pixels, so the two halves must cover it between them: sky and
  // ridges here, the mirrored copy below. That needs an even h.
  p.fillRect(0, 0, w, h / 2, sky);
  // Both ridges have to be painted before the upper half is copied, or the water would not reflect
  // them. The height of h / 2 + 1 carries their fill just past the waterline, where the copy then
  // covers it.
  Ridge(p, w, h / 2 + 1, 0.75, 0.35, 9, 0.3, QColor(90, 120, 140));
  Ridge(p, w, h / 2 + 1, 0.92, 0.15, 13, 1.9, QColor(50, 100, 70));
  // The water mirrors the upper half, darkened and rippled.
  QImage top = img.copy(0, 0, w, h / 2).mirrored(false, true);
  for (int y = 0; y < top.height(); ++y) {
    // The cast cuts towards zero, so rows move by -2 to 2 pixels, in waves of about 18 rows. Row
    // 4, for example, gives 3 * sin(1.4) = 2.96 and moves by 2.
    int shift = int(3 * std::sin(y * 0.35));
    auto* row = reinterpret_cast<QRgb*>(top.scanLine(y));
    // The row is written in place, so the shifted reads need an untouched copy; otherwise they
    // would pick up pixels already darkened.
    std::vector<QRgb> copy(row, row + w);
    for (int x = 0; x < w; ++x) {
      // The clamp repeats the edge pixel where the shift would read outside the row. Red loses
      // most and blue least, which tints the water.
      QRgb c = copy[std::clamp(x + shift, 0, w - 1)];
      row[x] = qRgb(qRed(c) * 6 / 10, qGreen(c) * 7 / 10, qBlue(c) * 9 / 10);
    }
  }
  p.drawImage(0, h / 2, top);
  // Added after the mirroring, so the caption has no reflection.
  Caption(p, img.rect().adjusted(0, 0, 0, -h / 20), QStringLiteral("湖 Lake \u2022 ") + SizeText(img), h / 14);
  return img;
}

QImage Tiles(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  const int s = 40;
  for (int y = 0; y < h; y += s)
    for (int x = 0; x < w; x += s) {
      // k counts 0 to 3 along the diagonals, so direct neighbours differ in both shade and shape:
      // odd tiles get a circle, even ones a square. At 640 x 480 the hue below reaches at most 281
      // + 55 = 336, short of wrapping round.
      int k = (x / s + y / s) % 4;
      QColor c = QColor::fromHsv((x * 300 / w + y * 60 / h) % 360, 150 + 25 * k, 230 - 20 * k);
      p.fillRect(x, y, s, s, c);
      p.setPen(QPen(c.darker(140), 3));
      p.setBrush(Qt::NoBrush);
      if (k % 2)
        p.drawEllipse(x + 8, y + 8, s - 16, s - 16);
      else
        p.drawRect(x + 8, y + 8, s - 16, s - 16);
    }
  // A translucent band under the caption, since white letters would get lost among the bright
  // tiles.
  p.fillRect(0, h - h / 6, w, h / 6, QColor(0, 0, 0, 120));
  Caption(p, img.rect().adjusted(0, 0, 0, -h / 30), QStringLiteral("瓷砖 Tiles \u2022 ") + SizeText(img), h / 14);
  return img;
}

QImage Waves(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sea(0, 0, 0, h);
  sea.setColorAt(0, QColor(230, 245, 250));
  sea.setColorAt(1, QColor(0, 70, 120));
  p.fillRect(img.rect(), sea);
  for (int i = 0; i < 9; ++i) {
    QColor c = QColor::fromHsv(195 + i * 2, 120 + i * 14, 240 - i * 18);
    // Successive crests lie 0.09 of the height apart and swing by at most 0.025 either way, so
    // they never cross. Each wave paints over the lower part of the one before it.
    Ridge(p, w, h, 0.22 + i * 0.09, 0.025, 10 + i, i * 0.8, c);
  }
  Caption(p, img.rect().adjusted(0, 0, 0, -h / 25), QStringLiteral("浪 Waves \u2022 ") + SizeText(img), w / 14);
  return img;
}

QImage Flower(int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  // A new image's pixels are undefined, and what the petals leave free has to be transparent.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(size / 2.0, size / 2.0);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 8; ++i) {
    p.setBrush(QColor::fromHsv(320 + (i % 2) * 15, 170, 250));
    // Each petal is drawn straight up from the centre and the painter turned by 45 degrees, eight
    // times for a full circle. A petal reaches from 0.04 to 0.48 of the size, so it stays inside
    // the picture, and the heart hides the inner ends.
    p.drawEllipse(QPointF(0, -size * 0.26), size * 0.13, size * 0.22);
    p.rotate(45);
  }
  QRadialGradient heart(0, 0, size * 0.14);
  heart.setColorAt(0, QColor(255, 240, 120));
  heart.setColorAt(1, QColor(230, 150, 20));
  p.setBrush(heart);
  p.drawEllipse(QPointF(0, 0), size * 0.14, size * 0.14);
  return img;
}

// ---------------------------------------------------------------- metafiles

struct TShape {
  enum Kind { Rect, Ellipse, Polygon } Kind;
  QColor Fill;
  std::vector<QPoint> Points;  // Rect and Ellipse: top-left and bottom-right
};

// Shapes are painted in list order, later ones over earlier ones: the white triangle must follow
// the red kite whose upper right part it covers. The sun takes its height from w as well, so it
// stays round: at 500 x 700 it spans 350 to 460 across and 42 to 152 down.
std::vector<TShape> KiteScene(int w, int h) {
  std::vector<TShape> s;
  s.push_back({TShape::Rect, QColor(150, 210, 250), {{0, 0}, {w, h * 3 / 4}}});
  s.push_back({TShape::Rect, QColor(90, 170, 70), {{0, h * 3 / 4}, {w, h}}});
  s.push_back({TShape::Ellipse, QColor(255, 220, 60), {{w * 70 / 100, h * 6 / 100}, {w * 92 / 100, h * 6 / 100 + w * 22 / 100}}});
  s.push_back({TShape::Ellipse, QColor(255, 255, 255), {{w * 8 / 100, h * 12 / 100}, {w * 40 / 100, h * 22 / 100}}});
  s.push_back({TShape::Polygon, QColor(220, 40, 60),
               {{w / 2, h * 18 / 100}, {w * 72 / 100, h * 38 / 100}, {w / 2, h * 62 / 100}, {w * 28 / 100, h * 38 / 100}}});
  s.push_back({TShape::Polygon, QColor(250, 250, 250),
               {{w / 2, h * 18 / 100}, {w * 72 / 100, h * 38 / 100}, {w / 2, h * 38 / 100}}});
  s.push_back({TShape::Polygon, QColor(60, 40, 30),
               {{w / 2 - 2, h * 62 / 100}, {w / 2 + 2, h * 62 / 100}, {w * 30 / 100 + 2, h * 95 / 100}, {w * 30 / 100 - 2, h * 95 / 100}}});
  return s;
}

std::vector<TShape> HouseScene(int w, int h) {
  std::vector<TShape> s;
  s.push_back({TShape::Rect, QColor(255, 200, 150), {{0, 0}, {w, h}}});
  s.push_back({TShape::Ellipse, QColor(250, 120, 60), {{w * 60 / 100, h * 10 / 100}, {w * 80 / 100, h * 10 / 100 + w * 20 / 100}}});
  s.push_back({TShape::Rect, QColor(110, 160, 80), {{0, h * 70 / 100}, {w, h}}});
  s.push_back({TShape::Rect, QColor(240, 230, 200), {{w * 25 / 100, h * 45 / 100}, {w * 60 / 100, h * 80 / 100}}});
  // The eaves sit one percent below the top of the wall, so the roof overlaps it without a gap.
  // The peak at 42.5 percent is the middle between the wall's sides at 25 and 60.
  s.push_back({TShape::Polygon, QColor(170, 50, 40), {{w * 20 / 100, h * 46 / 100}, {w * 425 / 1000, h * 25 / 100}, {w * 65 / 100, h * 46 / 100}}});
  s.push_back({TShape::Rect, QColor(110, 70, 40), {{w * 38 / 100, h * 60 / 100}, {w * 47 / 100, h * 80 / 100}}});
  s.push_back({TShape::Rect, QColor(120, 190, 230), {{w * 29 / 100, h * 52 / 100}, {w * 35 / 100, h * 60 / 100}}});
  s.push_back({TShape::Rect, QColor(120, 190, 230), {{w * 50 / 100, h * 52 / 100}, {w * 56 / 100, h * 60 / 100}}});
  s.push_back({TShape::Ellipse, QColor(40, 110, 50), {{w * 72 / 100, h * 45 / 100}, {w * 92 / 100, h * 72 / 100}}});
  return s;
}

// Collects a metafile in memory, lowest byte first whatever the machine's own order. Sizes unknown
// at first are written as zero and filled in by PatchU32, which overwrites four bytes already
// there and adds none.
class TWriter {
 public:
  void U16(unsigned v) { Put(v, 2); }
  void U32(unsigned long v) { Put(v, 4); }
  // The mask keeps the low 16 bits, so -1 becomes FF FF. It also lets an unsigned value above
  // 32767 through unchanged, which the colour words of WriteWmf rely on.
  void I16(int v) { U16(unsigned(v) & 0xFFFF); }
  void I32(long v) { U32(static_cast<unsigned long>(v) & 0xFFFFFFFFul); }
  void Color(const QColor& c) {
    Bytes.push_back(char(c.red()));
    Bytes.push_back(char(c.green()));
    Bytes.push_back(char(c.blue()));
    Bytes.push_back(0);
  }
  void PatchU32(std::size_t at, unsigned long v) {
    for (int i = 0; i < 4; ++i) Bytes[at + i] = char((v >> (8 * i)) & 0xFF);
  }
  std::vector<char> Bytes;

 private:
  void Put(unsigned long v, int n) {
    for (int i = 0; i < n; ++i) Bytes.push_back(char((v >> (8 * i)) & 0xFF));
  }
};

// A placeable Windows metafile at 96 units per inch, so one unit is one pixel.
std::vector<char> WriteWmf(int w, int h, const std::vector<TShape>& shapes) {
  TWriter o;
  o.U32(0x9AC6CDD7);
  o.U16(0);
  o.I16(0), o.I16(0), o.I16(w), o.I16(h);
  o.U16(96);
  o.U32(0);
  unsigned sum = 0;
  // The checksum is the XOR of the ten 16-bit words written so far, so it must come after all of
  // them. The cast to uint8_t stops bytes above 127 from spreading their sign bit where char is
  // signed.
  for (int i = 0; i < 10; ++i)
    sum ^= unsigned(std::uint8_t(o.Bytes[2 * i])) | (unsigned(std::uint8_t(o.Bytes[2 * i + 1])) << 8);
  o.U16(sum);
  // Sizes inside the metafile count from here, past the 22 bytes of the placeable header. The
  // patches at the end go to offset 6, after three 16-bit fields, and to offset 12.
  const std::size_t header = o.Bytes.size();
  o.U16(1), o.U16(9), o.U16(0x0300);
  o.U32(0);  // file size in words, patched below
  o.U16(2);  // at most two objects at a time
  o.U32(0);  // largest record, patched below
  o.U16(0);
  unsigned long maxRecord = 0;
  auto record = [&](unsigned fn, const std::vector<int>& params) {
    // Record sizes count 16-bit words, including two for the size itself and one for the function.
    // The roof of HouseScene has three points, so 7 parameters and 10 words, the largest record of
    // that picture.
    unsigned long words = 3 + params.size();
    maxRecord = std::max(maxRecord, words);
    o.U32(words);
    o.U16(fn);
    for (int v : params) o.I16(v);
  };
  record(0x020B, {0, 0});  // SetWindowOrg(y, x)
  record(0x020C, {h, w});  // SetWindowExt(y, x)
  record(0x02FA, {5, 0, 0, 0, 0});  // CreatePenIndirect: PS_NULL
  record(0x012D, {0});
  for (const TShape& s : shapes) {
    const QColor& c = s.Fill;
    // The colour is split over two words, so the bytes come out as red, green, blue, zero. The pen
    // holds slot 0, hence each brush is object 1, and its slot is given back at the end of each
    // round, which keeps to the two objects announced in the header.
    record(0x02FC, {0, c.red() | (c.green() << 8), c.blue(), 0});  // CreateBrushIndirect: solid
    record(0x012D, {1});
    if (s.Kind == TShape::Polygon) {
      std::vector<int> params{int(s.Points.size())};
      for (const QPoint& pt : s.Points) params.push_back(pt.x()), params.push_back(pt.y());
      record(0x0324, params);
    } else {
      const QPoint &a = s.Points[0], &b = s.Points[1];
      // Corners go in backwards, bottom, right, top, left, whereas the polygon above lists its
      // points as x, y.
      record(s.Kind == TShape::Rect ? 0x041B : 0x0418, {b.y(), b.x(), a.y(), a.x()});
    }
    record(0x01F0, {1});
  }
  record(0x01F0, {0});
  record(0x0000, {});
  // Only possible once the last record is written. Each record is a whole number of words, so the
  // division leaves no remainder.
  o.PatchU32(header + 6, (o.Bytes.size() - header) / 2);
  o.PatchU32(header + 12, maxRecord);
  return o.Bytes;
}

// An enhanced metafile with a 96 dpi reference device.
std::vector<char> WriteEmf(int w, int h, const std::vector<TShape>& shapes) {
  TWriter o;
  unsigned long records = 0;
  // Starts a record with its type and an empty size, and returns the offset of its first byte,
  // which end needs to work out the length. Each begin also counts towards the total stored in the
  // header.
  auto begin = [&](unsigned long type) {
    ++records;
    o.U32(type);
    std::size_t at = o.Bytes.size();
    o.U32(0);
    return at - 4;
  };
  // Pads to a multiple of four, as the format requires, before measuring, so the stored size
  // includes the padding. A polygon of four points takes 8 + 16 + 4 + 16 = 44 bytes.
  auto end = [&](std::size_t at) {
    while (o.Bytes.size() % 4) o.Bytes.push_back(0);
    o.PatchU32(at + 4, o.Bytes.size() - at);
  };
  // 1920 pixels over 508 mm make 96 to the inch. The frame below is in hundredths of a millimetre:
  // a width of 500 becomes 500 * 508 * 100 / 1920 = 13229, or 132.29 mm.
  const int devW = 1920, devH = 1080, mmW = 508, mmH = 286;
  std::size_t at = begin(1);  // EMR_HEADER
  o.I32(0), o.I32(0), o.I32(w), o.I32(h);
  o.I32(0), o.I32(0), o.I32(long(w) * mmW * 100 / devW), o.I32(long(h) * mmH * 100 / devH);
  o.U32(0x464D4520);
  o.U32(0x10000);
  const std::size_t bytesAt = o.Bytes.size();
  o.U32(0), o.U32(0);  // size and record count, patched below
  o.U16(3), o.U16(0);
  o.U32(0), o.U32(0), o.U32(0);
  o.I32(devW), o.I32(devH), o.I32(mmW), o.I32(mmH);
  end(at);
  // The comma runs its parts from left to right, so at is set before end reads it. The pen stays
  // selected for the whole picture and leaves the shapes without outlines.
  at = begin(37), o.U32(0x80000008), end(at);  // SelectObject(NULL_PEN)
  for (const TShape& s : shapes) {
    // Object numbers start at 1, as an enhanced metafile keeps 0 for itself; the brush can take 1
    // again in each round because it is deleted at the end of the last.
    at = begin(39), o.U32(1), o.U32(0), o.Color(s.Fill), o.U32(0), end(at);  // CreateBrushIndirect
    at = begin(37), o.U32(1), end(at);
    if (s.Kind == TShape::Polygon) {
      // The box starts inside out, so the first point sets all four sides; this holds for points
      // within the picture. The red kite at 500 x 700 gives 140, 126, 360, 434.
      int l = w, t = h, r = 0, b = 0;
      for (const QPoint& p : s.Points) l = std::min(l, p.x()), t = std::min(t, p.y()), r = std::max(r, p.x()), b = std::max(b, p.y());
      at = begin(86);  // EMR_POLYGON16
      o.I32(l), o.I32(t), o.I32(r), o.I32(b);
      o.U32(s.Points.size());
      for (const QPoint& p : s.Points) o.I16(p.x()), o.I16(p.y());
      end(at);
    } else {
      at = begin(s.Kind == TShape::Rect ? 43 : 42);
      // Left, top, right, bottom as 32-bit values, the opposite order to the one in WriteWmf.
      o.I32(s.Points[0].x()), o.I32(s.Points[0].y()), o.I32(s.Points[1].x()), o.I32(s.Points[1].y());
      end(at);
    }
    // The stock brush has to replace ours before the deletion, since an object still selected must
    // not be deleted.
    at = begin(37), o.U32(0x80000000), end(at);  // SelectObject(WHITE_BRUSH) frees ours
    at = begin(40), o.U32(1), end(at);
  }
  // The last field repeats the length of this record, 8 + 12 = 20 bytes, so a reader can find it
  // from the end of the file.
  at = begin(14), o.U32(0), o.U32(16), o.U32(20), end(at);  // EMR_EOF
  // Both totals include the header and the closing record. KiteScene's seven shapes take five
  // records each, which makes 35 + 3 = 38.
  o.PatchU32(bytesAt, o.Bytes.size());
  o.PatchU32(bytesAt + 4, records);
  return o.Bytes;
}

// ---------------------------------------------------------------- splash

// The title at 450 x 260, drawn with `scale` device pixels to a pixel.
QImage Splash(int scale) {
  const int w = 450, h = 260;
  QImage img(w * scale, h * scale, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // From here on coordinates and font sizes are in the 450 x 260 layout. The double size is
  // therefore drawn afresh with sharp edges, not enlarged from pixels.
  p.scale(scale, scale);
  QLinearGradient bg(0, 0, w, h);
  bg.setColorAt(0, QColor(20, 30, 70));
  bg.setColorAt(1, QColor(90, 20, 80));
  p.fillRect(QRect(0, 0, w, h), bg);
  // Three tilted picture cards, each cut by a different transition pattern.
  const QColor cards[] = {QColor(250, 170, 70), QColor(80, 190, 230), QColor(240, 90, 120)};
  for (int i = 0; i < 3; ++i) {
    // Saved and restored for each card, or its shift, tilt and clip would add to those of the next
    // one and cut the title text below.
    p.save();
    p.translate(300 + i * 36, 70 + i * 42);
    p.rotate(-12 + i * 12);
    QRect card(-60, -40, 120, 80);
    p.fillRect(card.adjusted(-5, -5, 5, 5), QColor(250, 250, 245));
    p.fillRect(card, cards[i].darker(160));
    // Set after the white frame, which lies outside the card. The patterns depend on it: the
    // circle's radius of 44 exceeds half the card's height of 40, and the pies reach far beyond.
    p.setClipRect(card);
    p.setPen(Qt::NoPen);
    p.setBrush(cards[i]);
    // Eight bars of 9 with gaps of 7, a disc, or six wedges. Pie angles count sixteenths of a
    // degree, so 480 is a wedge of 30 degrees and 960 a step of 60.
    if (i == 0)
      for (int x = card.left(); x < card.right(); x += 16) p.drawRect(x, card.top(), 9, card.height());
    else if (i == 1)
      p.drawEllipse(card.center(), 44, 44);
    else
      for (int k = 0; k < 6; ++k) p.drawPie(QRect(-90, -90, 180, 180), k * 960, 480);
    p.restore();
  }
  p.setPen(QColor(255, 255, 255));
  p.setFont(Font(54, true));
  p.drawText(QRect(24, 40, 260, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Fadrix"));
  p.setFont(QFont(CJKFamily, 30));
  p.setPen(QColor(255, 220, 120));
  p.drawText(QRect(26, 112, 260, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("相册特效"));
  p.setFont(Font(15));
  p.setPen(QColor(220, 225, 255));
  p.drawText(QRect(28, 160, 260, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TFadrix Demo \u2022 176 transitions"));
  p.fillRect(28, 196, 200, 3, QColor(255, 220, 120));
  p.setFont(Font(11));
  p.setPen(QColor(180, 185, 220));
  p.drawText(QRect(28, 206, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("A picture slideshow for Linux"));
  return img;
}

bool Save(const QImage& img, const QString& path, const QByteArray& format, bool progressive = false) {
  // The format is passed by name and does not hang on the spelling of the file's suffix, which
  // varies among the samples.
  QImageWriter writer(path, format);
  if (format == "jpeg") {
    writer.setQuality(88);
    writer.setProgressiveScanWrite(progressive);
  }
  if (!writer.write(img)) {
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
  }
  return true;
}

bool SaveBytes(const std::vector<char>& bytes, const QString& path) {
  QFile f(path);
  // True only if the file opened and took every byte; unlike Save, a failure prints nothing.
  return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need the application object. It also removes Qt's own options from argc, so the count is
  // checked after it.
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: fadrix-make-pictures PHOTOS-FOLDER SPLASH.jpg SPLASH-2X.jpg\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);
  auto at = [&](const char* name) { return dir + QLatin1Char('/') + QLatin1String(name); };
  bool ok = true;
  // &= still makes each call after a failure, so one bad file does not hold up the rest; the exit
  // code then reports it.
  ok &= Save(Sunrise(1024, 768), at("Sunrise.jpg"), "jpeg");
  ok &= Save(NightTower(540, 860), at("Night tower.jpeg"), "jpeg");
  ok &= Save(Lake(1600, 640), at("lake panorama.JPG"), "jpeg");
  ok &= Save(Tiles(640, 480), at("Tiles.bmp"), "bmp");
  ok &= Save(Flower(256), at("Flower.ico"), "ico");
  ok &= Save(Waves(480, 800), at("Waves.png"), "png");
  ok &= Save(Sunrise(320, 200), at("small sunrise.png"), "png");
  // The scene and the writer must get the same size, since the shapes are already placed in those
  // pixels.
  ok &= SaveBytes(WriteWmf(800, 560, HouseScene(800, 560)), at("House.wmf"));
  ok &= SaveBytes(WriteEmf(500, 700, KiteScene(500, 700)), at("Kite.emf"));
  ok &= Save(Splash(1), QString::fromLocal8Bit(argv[2]), "jpeg", true);
  ok &= Save(Splash(2), QString::fromLocal8Bit(argv[3]), "jpeg", true);
  return ok ? 0 : 1;
}
