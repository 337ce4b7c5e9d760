// fadrix-make-hostile FOLDER: fills FOLDER with pictures meant to hurt a
// slideshow (links to a FIFO and to /dev/zero, decompression bombs, huge and
// damaged metafiles, SVG drawings that stall or reach for other files,
// half-copied files, names that are not UTF-8) and a few good pictures.
// What each one is: the table in main().
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

void Put16(QByteArray& b, quint16 v) { b.append(reinterpret_cast<const char*>(&v), 2); }
void Put32(QByteArray& b, quint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); }
void PutBe32(QByteArray& b, quint32 v) {
  v = qToBigEndian(v);
  b.append(reinterpret_cast<const char*>(&v), 4);
}

void PngChunk(QByteArray& out, const char* type, const QByteArray& data) {
  PutBe32(out, quint32(data.size()));
  QByteArray body = QByteArray(type, 4) + data;
  out += body;
  PutBe32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

// 16000 x 16000 grey pixels, all zero: under a megabyte on disk, 256
// megapixels (the largest picture allowed) once decoded.
QByteArray PngBomb() {
  const quint32 side = 16000;
  QByteArray out("\x89PNG\r\n\x1a\n", 8), ihdr;
  PutBe32(ihdr, side);
  PutBe32(ihdr, side);
  ihdr += QByteArray("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
  PngChunk(out, "IHDR", ihdr);
  z_stream z{};
  deflateInit(&z, 9);
  const QByteArray row(side + 1, '\0');  // filter byte + pixels
  QByteArray compressed;
  char buffer[1 << 16];
  for (quint32 y = 0; y <= side; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
    z.avail_in = y < side ? uInt(row.size()) : 0;
    const int flush = y < side ? Z_NO_FLUSH : Z_FINISH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      compressed.append(buffer, int(sizeof buffer - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  PngChunk(out, "IDAT", compressed);
  PngChunk(out, "IEND", {});
  return out;
}

// A GIF of `w` x `h` with one picture of `iw` x `ih` pixels, drawn from a
// 128-colour palette. The codes are written without compression (a clear code
// every 120 pixels keeps them 8 bits wide), so no encoder is needed.
QByteArray Gif(int w, int h, int iw, int ih) {
  QByteArray g("GIF89a");
  Put16(g, quint16(w));
  Put16(g, quint16(h));
  g += char(0x80 | 6);  // global table of 128 colours
  g += '\0';
  g += '\0';
  for (int i = 0; i < 128; ++i) {
    g += char(i * 2);
    g += char(255 - i * 2);
    g += char((i * 37) & 255);
  }
  g += ',';
  Put16(g, 0);
  Put16(g, 0);
  Put16(g, quint16(iw));
  Put16(g, quint16(ih));
  g += '\0';
  g += char(7);  // code size
  QByteArray codes;
  for (int i = 0; i < iw * ih; ++i) {
    if (i % 120 == 0) codes += char(128);  // clear
    codes += char(((i % iw) / 4 + (i / iw) / 4) & 127);
  }
  codes += char(129);  // end of information
  for (qsizetype at = 0; at < codes.size(); at += 255) {
    const QByteArray part = codes.mid(at, 255);
    g += char(part.size());
    g += part;
  }
  g += '\0';
  g += ';';
  return g;
}

// 35 bytes: a logical screen of 16000 x 16000 pixels around one pixel.
QByteArray TinyGifBomb() {
  return QByteArray("GIF89a\x80\x3e\x80\x3e\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                    ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                    35);
}

// A WMF of about 100 bytes whose placeable header claims 16000 x 16000 pixels.
QByteArray WmfClaimingHugeSize() {
  QByteArray w;
  Put32(w, 0x9AC6CDD7u);
  Put16(w, 0);  // handle
  Put16(w, 0);
  Put16(w, 0);
  Put16(w, 16000);
  Put16(w, 16000);  // bounds in units of 1/96 inch
  Put16(w, 96);
  Put32(w, 0);
  quint16 sum = 0;
  for (int i = 0; i < 20; i += 2) sum ^= qFromLittleEndian<quint16>(w.constData() + i);
  Put16(w, sum);
  QByteArray records;
  auto record = [&](quint16 function, std::initializer_list<quint16> params) {
    Put32(records, quint32(3 + params.size()));
    Put16(records, function);
    for (quint16 p : params) Put16(records, p);
  };
  record(0x020B, {0, 0});          // SetWindowOrg
  record(0x020C, {16000, 16000});  // SetWindowExt
  record(0x041B, {16000, 16000, 0, 0});  // Rectangle
  record(0x041B, {8000, 8000, 100, 100});
  record(0x041B, {15000, 15000, 10, 10});
  record(0x0000, {});  // end
  const quint32 words = quint32((18 + records.size()) / 2);
  Put16(w, 1);  // in memory
  Put16(w, 9);
  Put16(w, 0x0300);
  Put32(w, words);
  Put16(w, 0);
  Put32(w, 7);
  Put16(w, 0);
  w += records;
  return w;
}

// An enhanced-metafile header of `headerSize` bytes; the caller appends records.
QByteArray EmfHeader(int width, int height, quint32 records, quint32 fileBytes, quint32 nDescription = 0,
                     quint32 offDescription = 0) {
  QByteArray e;
  Put32(e, 1);
  Put32(e, 88);
  for (quint32 v : {0u, 0u, quint32(width - 1), quint32(height - 1)}) Put32(e, v);
  for (quint32 v : {0u, 0u, quint32(width * 26), quint32(height * 26)}) Put32(e, v);  // 0.01 mm
  e += " EMF";
  Put32(e, 0x10000);
  Put32(e, fileBytes);
  Put32(e, records);
  Put16(e, 1);
  Put16(e, 0);
  Put32(e, nDescription);
  Put32(e, offDescription);
  Put32(e, 0);
  for (quint32 v : {1920u, 1080u, 508u, 286u}) Put32(e, v);
  return e;
}

void EmfEof(QByteArray& e) {
  for (quint32 v : {14u, 20u, 0u, 16u, 20u}) Put32(e, v);
}

// 2.6 million rectangles: 62 MB of drawing commands.
QByteArray EmfManyRectangles() {
  const quint32 count = 2600000;
  const quint32 bytes = 88 + count * 24 + 20;
  QByteArray e = EmfHeader(2000, 2000, count + 2, bytes);
  e.reserve(bytes);
  for (quint32 i = 0; i < count; ++i) {
    const quint32 x = (i * 7) % 1990, y = (i * 13) % 1990;
    for (quint32 v : {43u, 24u, x, y, x + 10, y + 10}) Put32(e, v);
  }
  EmfEof(e);
  return e;
}

// A header whose description lies past the end of the file (108 bytes).
QByteArray EmfDescriptionPastEnd() {
  QByteArray e = EmfHeader(100, 100, 2, 108, 200, 4000);
  EmfEof(e);
  return e;
}

QByteArray SvgManyStops() {
  QByteArray s = "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='600'><defs>"
                 "<linearGradient id='g'>";
  for (int i = 0; i < 200000; ++i)
    s += "<stop offset='" + QByteArray::number(i / 200000.0) + "' stop-color='#" +
         QByteArray::number(0x100000 + (i * 2654435761u) % 0xEFFFFF, 16) + "'/>";
  s += "</linearGradient></defs><rect width='800' height='600' fill='url(#g)'/></svg>";
  return s;
}

QByteArray SvgImageAt(const QByteArray& path) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
         "width='200' height='100'><image width='200' height='100' xlink:href='" +
         path + "'/></svg>";
}

QImage Sample(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, QColor(250, 180, 60));
  g.setColorAt(1, QColor(40, 60, 160));
  p.fillRect(img.rect(), g);
  p.setBrush(QColor(220, 40, 60));
  p.drawEllipse(QRect(w / 4, h / 4, w / 2, h / 2));
  return img;
}

QByteArray Encoded(const QImage& img, const char* format) {
  QBuffer b;
  b.open(QIODevice::WriteOnly);
  img.save(&b, format, 90);
  return b.data();
}

// By the bytes of the name: Qt would turn a name that is not UTF-8 into another.
bool Write(const QByteArray& path, const QByteArray& bytes) {
  FILE* f = std::fopen(path.constData(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fadrix-make-hostile FOLDER\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const QByteArray dir = QByteArray(argv[1]) + '/';
  QDir().mkpath(QFile::decodeName(dir + "targets"));
  const QByteArray pipe = dir + "targets/pipe";
  unlink(pipe.constData());
  if (mkfifo(pipe.constData(), 0600) != 0) std::perror("mkfifo");
  auto link = [&](const QByteArray& target, const QByteArray& name) {
    unlink((dir + name).constData());
    if (symlink(target.constData(), (dir + name).constData()) != 0) std::perror(name.constData());
  };
  link(pipe, "fifo link.jpg");
  link("/dev/zero", "zero.emf");
  link("/dev/zero", "zero.wmf");

  const QByteArray jpeg = Encoded(Sample(800, 600), "jpeg"), bmp = Encoded(Sample(300, 200), "bmp");
  const QByteArray gif = Gif(120, 90, 120, 90);
  struct Fixture {
    QByteArray Name, Bytes;
  } const fixtures[] = {
      {"huge claim.wmf", WmfClaimingHugeSize()},
      {"bomb.png", PngBomb()},
      {"tiny bomb.gif", TinyGifBomb()},
      {"rectangles.emf", EmfManyRectangles()},
      {"description past end.emf", EmfDescriptionPastEnd()},
      {"stops.svg", SvgManyStops()},
      {"image pipe.svg", SvgImageAt(pipe)},
      {"half.jpg", jpeg.left(jpeg.size() * 6 / 10)},
      {"half.bmp", bmp.left(bmp.size() * 6 / 10)},
      {"half.gif", gif.left(gif.size() * 6 / 10)},
      // Good pictures, two of them under names that are not UTF-8.
      {"good.jpg", jpeg},
      {"good.bmp", bmp},
      {"good.gif", gif},
      {"caf\xe9 latin1.png", Encoded(Sample(64, 48), "png")},
      {"bad \xff\xfe bytes.jpg", jpeg},
  };
  for (const Fixture& f : fixtures)
    if (!Write(dir + f.Name, f.Bytes)) {
      std::fprintf(stderr, "cannot write %s\n", f.Name.constData());
      return 1;
    }
  return 0;
}
