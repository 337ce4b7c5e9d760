#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include "qt/PictureFile.h"
#include "support/AnimatedGif.h"
#include "support/TestSupport.h"
#include "support/QtFiles.h"

namespace fadrix::qt {
namespace {

QString PhotosDir() { return QStringLiteral(FADRIX_PHOTOS_DIR); }

using test::ReadAll;
using test::WriteAll;

// The PNG chunk checksum, so that an edited header still reads as valid.
quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc ^= quint8(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QString ErrorOf(const QString& path) {
  try {
    LoadPicture(path);
  } catch (const EPictureError& e) {
    return QString::fromStdString(e.what());
  }
  return {};
}

TEST(PictureFiles, EveryBundledPictureLoadsAtItsSize) {
  struct Case {
    const char* Name;
    int Width, Height;
  } const cases[] = {
      {"Sunrise.jpg", 1024, 768},      {"Night tower.jpeg", 540, 860}, {"lake panorama.JPG", 1600, 640},
      {"Tiles.bmp", 640, 480},         {"Flower.ico", 256, 256},       {"Waves.png", 480, 800},
      {"small sunrise.png", 320, 200}, {"House.wmf", 800, 560},        {"Kite.emf", 500, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto g = LoadPicture(PhotosDir() + QLatin1Char('/') + QLatin1String(c.Name));
    EXPECT_EQ(g->Width(), c.Width);
    EXPECT_EQ(g->Height(), c.Height);
  }
}

TEST(PictureFiles, MaskCoversTheClassicKindsAndIsBuiltFromTheList) {
  for (const char* ext : {"bmp", "ico", "emf", "wmf", "jpeg", "jpg", "png", "gif", "svg"})
    EXPECT_TRUE(PictureExtensions().contains(QLatin1String(ext))) << ext;
  EXPECT_TRUE(PictureFileMask().startsWith(QLatin1String("*.bmp;*.ico;*.emf;*.wmf;*.jpeg;*.jpg")));
  EXPECT_EQ(PictureFileMask().split(QLatin1Char(';')).size(), PictureExtensions().size());
}

// The kinds beyond the classic ones, written by Qt and read back.
TEST(PictureFiles, ModernKindsLoad) {
  QTemporaryDir dir;
  QImage img(30, 20, QImage::Format_RGB32);
  img.fill(qRgb(10, 200, 30));
  for (const char* ext : {"webp", "tif", "tiff", "jpeg"}) {
    SCOPED_TRACE(ext);
    const QString path = dir.filePath(QStringLiteral("p.") + QLatin1String(ext));
    QByteArray format = QByteArray(ext) == "tif" ? "tiff" : QByteArray(ext);
    ASSERT_TRUE(img.save(path, format.constData()));
    auto g = LoadPicture(path);
    EXPECT_EQ(g->Width(), 30);
    EXPECT_EQ(g->Height(), 20);
  }
  // Qt writes no GIF: a one-pixel picture by hand.
  const QString gif = dir.filePath(QStringLiteral("p.gif"));
  WriteAll(gif, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                           ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                           35));
  EXPECT_EQ(LoadPicture(gif)->Bitmap().Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  const QString svg = dir.filePath(QStringLiteral("p.svg"));
  WriteAll(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='25'>"
                "<rect width='40' height='25' fill='#0a0'/></svg>");
  auto g = LoadPicture(svg);
  EXPECT_EQ(g->Width(), 40);
  EXPECT_EQ(g->Height(), 25);
  EXPECT_FALSE(g->HasAlpha());
}

// A metafile's shapes land where the file put them: the house picture has a
// sky colour at the top left and grass at the bottom.
TEST(PictureFiles, MetafilesDrawTheirShapes) {
  auto wmf = LoadPicture(PhotosDir() + QStringLiteral("/House.wmf"));
  EXPECT_EQ(wmf->Bitmap().Pixel(5, 5) & 0xFFFFFF, 0xFFC896u);      // 255, 200, 150
  EXPECT_EQ(wmf->Bitmap().Pixel(5, 550) & 0xFFFFFF, 0x6EA050u);    // 110, 160, 80
  auto emf = LoadPicture(PhotosDir() + QStringLiteral("/Kite.emf"));
  EXPECT_EQ(emf->Bitmap().Pixel(5, 690) & 0xFFFFFF, 0x5AAA46u);    // 90, 170, 70
  EXPECT_EQ(emf->Bitmap().Pixel(250, 300) & 0xFFFFFF, 0xDC283Cu);  // the kite, 220, 40, 60
}

// Each kind of damage gives an error that names the file; nothing is returned.
TEST(PictureFiles, BrokenFilesAreRefusedWithTheirName) {
  QTemporaryDir dir;
  const QByteArray jpeg = ReadAll(PhotosDir() + QStringLiteral("/Sunrise.jpg"));
  struct Case {
    const char* Name;
    QByteArray Bytes;
  } const cases[] = {
      {"empty.jpg", {}},
      {"text.png", "this is not a picture"},
      {"cut.jpg", jpeg.left(200)},
      {"noise.bmp", QByteArray(300, '\x5a')},
      {"garbage.wmf", QByteArray(300, '\x11')},
      {"garbage.emf", QByteArray(300, '\x22')},
      {"short.emf", QByteArray(20, '\x01')},
      {"broken.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = dir.filePath(QLatin1String(c.Name));
    WriteAll(path, c.Bytes);
    QString error = ErrorOf(path);
    EXPECT_TRUE(error.contains(QLatin1String(c.Name))) << error.toStdString();
  }
  EXPECT_TRUE(ErrorOf(dir.filePath(QStringLiteral("missing.png"))).contains(QLatin1String("missing.png")));
}

// A header that claims more than 256 megapixels is refused before decoding,
// so the test passes without the gigabytes such a picture would need.
TEST(PictureFiles, HugeHeadersAreRefusedBeforeDecoding) {
  QTemporaryDir dir;
  QByteArray png = ReadAll(PhotosDir() + QStringLiteral("/small sunrise.png"));
  qToBigEndian<quint32>(20000, png.data() + 16);  // IHDR width
  qToBigEndian<quint32>(20000, png.data() + 20);  // IHDR height
  qToBigEndian<quint32>(Crc32(png.mid(12, 17)), png.data() + 29);
  WriteAll(dir.filePath(QStringLiteral("huge.png")), png);

  QByteArray bmp = ReadAll(PhotosDir() + QStringLiteral("/Tiles.bmp"));
  qToLittleEndian<qint32>(16384, bmp.data() + 18);  // just within what Qt's reader accepts
  qToLittleEndian<qint32>(16000, bmp.data() + 22);
  WriteAll(dir.filePath(QStringLiteral("huge.bmp")), bmp);

  WriteAll(dir.filePath(QStringLiteral("huge.svg")),
           "<svg xmlns='http://www.w3.org/2000/svg' width='40000' height='40000'><rect width='10' height='10'/></svg>");

  QByteArray wmf = ReadAll(PhotosDir() + QStringLiteral("/House.wmf"));
  qToLittleEndian<qint16>(32000, wmf.data() + 10);  // placeable bounds: right, bottom
  qToLittleEndian<qint16>(32000, wmf.data() + 12);
  qToLittleEndian<quint16>(1, wmf.data() + 14);     // one unit per inch: 96 pixels each
  WriteAll(dir.filePath(QStringLiteral("huge.wmf")), wmf);

  QByteArray jpeg = ReadAll(PhotosDir() + QStringLiteral("/Sunrise.jpg"));
  const qsizetype sof = jpeg.indexOf("\xFF\xC0");
  ASSERT_GT(sof, 0);
  qToBigEndian<quint16>(60000, jpeg.data() + sof + 5);  // height
  qToBigEndian<quint16>(60000, jpeg.data() + sof + 7);  // width
  WriteAll(dir.filePath(QStringLiteral("huge.jpg")), jpeg);

  QByteArray emf = ReadAll(PhotosDir() + QStringLiteral("/Kite.emf"));
  qToLittleEndian<qint32>(40000, emf.data() + 16);  // bounds: right, bottom
  qToLittleEndian<qint32>(40000, emf.data() + 20);
  qToLittleEndian<qint32>(1000000, emf.data() + 32);  // frame, in 0.01 mm
  qToLittleEndian<qint32>(1000000, emf.data() + 36);
  WriteAll(dir.filePath(QStringLiteral("huge.emf")), emf);

  for (const char* name : {"huge.png", "huge.bmp", "huge.svg", "huge.wmf", "huge.jpg", "huge.emf"}) {
    QString error = ErrorOf(dir.filePath(QLatin1String(name)));
    EXPECT_TRUE(error.contains(QLatin1String("too large"))) << name << ": " << error.toStdString();
  }
}

// What is wrong is what the message says, not a decoder's guess.
TEST(PictureFiles, MessagesSayWhatIsWrong) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
  WriteAll(dir.filePath(QStringLiteral("nan.svg")),
           "<svg xmlns='http://www.w3.org/2000/svg' width='NaN' height='20'><rect width='5' height='5'/></svg>");
  WriteAll(dir.filePath(QStringLiteral("zero.svg")),
           "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='20'><rect width='5' height='5'/></svg>");
  struct Case {
    QString Path;
    const char* Says;
  } const cases[] = {
      {dir.path(), "is a directory"},
      {dir.filePath(QStringLiteral("folder.png")), "is a directory"},
      {dir.filePath(QStringLiteral("nan.svg")), "the picture has no valid size"},
      {dir.filePath(QStringLiteral("zero.svg")), "the picture has no valid size"},
      {dir.filePath(QStringLiteral("missing.png")), "No such file or directory"},
  };
  for (const Case& c : cases) {
    const QString error = ErrorOf(c.Path);
    EXPECT_TRUE(error.startsWith(c.Path + QStringLiteral(": "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.Says))) << c.Says << ": " << error.toStdString();
  }
}

// The content decides, the name only where the content says nothing: each
// file below carries another kind's extension and still shows its picture.
TEST(PictureFiles, ContentDecidesTheKindNotTheName) {
  QTemporaryDir dir;
  QImage img(30, 20, QImage::Format_RGB32);
  img.fill(qRgb(10, 200, 30));
  auto encoded = [&](const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buffer, format)) << format;
    return bytes;
  };
  const QByteArray wmf = ReadAll(PhotosDir() + QStringLiteral("/House.wmf"));
  QByteArray standardWmf = wmf.mid(22);  // the same drawing without its placeable header
  const QByteArray emf = ReadAll(PhotosDir() + QStringLiteral("/Kite.emf"));
  struct Case {
    const char* Name;
    QByteArray Bytes;
    int Width, Height;
  } const cases[] = {
      {"png named.jpg", encoded("png"), 30, 20},
      {"jpeg named.png", encoded("jpeg"), 30, 20},
      {"bmp named.gif", encoded("bmp"), 30, 20},
      {"tiff named.jpeg", encoded("tiff"), 30, 20},
      {"webp named.bmp", encoded("webp"), 30, 20},
      {"placeable wmf named.bmp", wmf, 800, 560},
      {"emf named.bmp", emf, 500, 700},
      {"emf named.wmf", emf, 500, 700},
      {"wmf named.emf", wmf, 800, 560},
      {"svg named.png", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='25'/>", 40, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = dir.filePath(QLatin1String(c.Name));
    WriteAll(path, c.Bytes);
    std::unique_ptr<TPictureGraphic> g;
    ASSERT_NO_THROW(g = LoadPicture(path)) << ErrorOf(path).toStdString();
    EXPECT_EQ(g->Width(), c.Width);
    EXPECT_EQ(g->Height(), c.Height);
    if (c.Width == 30 && QByteArray(c.Name).startsWith("png")) {
      EXPECT_EQ(g->Bitmap().Pixel(3, 3) & 0xFFFFFF, 0x0AC81Eu);
    }
  }
  // A standard metafile header (no placeable key) is told by content too;
  // libwmf then wants the bounds it cannot find, or draws it.
  WriteAll(dir.filePath(QStringLiteral("standard.bmp")), standardWmf);
  const QString error = ErrorOf(dir.filePath(QStringLiteral("standard.bmp")));
  EXPECT_FALSE(error.contains(QLatin1String("BMP"))) << error.toStdString();
}

// The listing takes every format of Qt's installed plugins (HEIC and AVIF
// among them where a plugin reads them), and the classic ones stay first.
TEST(PictureFiles, EveryInstalledReaderIsListed) {
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    EXPECT_TRUE(PictureExtensions().contains(QString::fromLatin1(format).toLower())) << format.constData();
  for (const char* format : {"heic", "heif", "avif"})
    EXPECT_EQ(PictureExtensions().contains(QLatin1String(format)),
              QImageReader::supportedImageFormats().contains(format))
        << format;
  EXPECT_EQ(PictureExtensions().size(), QSet<QString>(PictureExtensions().begin(), PictureExtensions().end()).size());
}

QByteArray Gif(int w, int h, const std::vector<test::TGifFrame>& frames, bool loop = true) {
  const std::string bytes = test::AnimatedGif(w, h, frames, loop);
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Frames come one at a time in their order with their delays, the first
// again after the last while the file loops; a still picture has none.
TEST(PictureAnimation, FramesComeInOrderWithTheirDelays) {
  const QByteArray gif = Gif(5, 4, {{0xFF0000, 10}, {0x00FF00, 20}, {0x0000FF, 0}});
  auto frames = OpenAnimationData(gif, QStringLiteral("png"));  // named otherwise: the content counts
  ASSERT_TRUE(frames);
  std::vector<std::pair<QRgb, int>> seen;
  TAnimationFrame frame;
  for (int i = 0; i < 7 && frames->Next(frame); ++i) {
    EXPECT_EQ(frame.Image.size(), QSize(5, 4));
    seen.emplace_back(frame.Image.pixel(2, 2) & 0xFFFFFF, frame.DelayMs);
  }
  const std::vector<std::pair<QRgb, int>> expected = {{0xFF0000, 100}, {0x00FF00, 200}, {0x0000FF, 100},
                                                      {0xFF0000, 100}, {0x00FF00, 200}, {0x0000FF, 100},
                                                      {0xFF0000, 100}};
  EXPECT_EQ(seen, expected);
  // The first picture the still decoder gives is the first frame.
  EXPECT_EQ(DecodePicture(gif, QStringLiteral("gif"), QStringLiteral("a.gif")).pixel(2, 2) & 0xFFFFFF, 0xFF0000u);

  struct Still {
    const char* Name;
    QByteArray Bytes;
  } const stills[] = {
      {"one frame", Gif(5, 4, {{0xFF0000, 10}})},
      {"png", ReadAll(PhotosDir() + QStringLiteral("/Waves.png"))},
      {"wmf", ReadAll(PhotosDir() + QStringLiteral("/House.wmf"))},
      {"garbage", QByteArray(100, '\x33')},
  };
  for (const Still& c : stills) EXPECT_FALSE(OpenAnimationData(c.Bytes, QStringLiteral("gif"))) << c.Name;
}

// A file that does not loop plays once; a frame cut off ends the frames
// without an error.
TEST(PictureAnimation, PlaysOnceWithoutLoopAndStopsAtDamage) {
  auto once = OpenAnimationData(Gif(3, 3, {{0xFF0000, 5}, {0x00FF00, 5}}, false), QStringLiteral("gif"));
  ASSERT_TRUE(once);
  TAnimationFrame frame;
  int count = 0;
  while (count < 10 && once->Next(frame)) ++count;
  EXPECT_GE(count, 2);
  EXPECT_LE(count, 4) << "at most one repeat where Qt counts the first play as a loop";

  // Cut in its last frame: what can be read plays, whole frames only.
  QByteArray cut = Gif(3, 3, {{0xFF0000, 5}, {0x00FF00, 5}, {0x0000FF, 5}});
  cut.chop(12);
  if (auto damaged = OpenAnimationData(cut, QStringLiteral("gif"))) {
    for (count = 0; count < 20 && damaged->Next(frame); ++count) {
      EXPECT_EQ(frame.Image.size(), QSize(3, 3));
      const QRgb c = frame.Image.pixel(1, 1) & 0xFFFFFF;
      EXPECT_TRUE(c == 0xFF0000 || c == 0x00FF00 || c == 0x0000FF) << std::hex << c;
    }
  }
}

// A picture of 16 bits a channel is read at any size within the limit and
// handed on at 8 bits a channel, as every other picture.
TEST(PictureFiles, SixteenBitPicturesAreReadWithinTheLimit) {
  QTemporaryDir dir;
  QImage deep(40, 30, QImage::Format_RGBX64);
  deep.fill(QColor::fromRgba64(qRgba64(0x1010, 0x8080, 0xF0F0, 0xFFFF)));
  const QString path = dir.filePath(QStringLiteral("deep.png"));
  ASSERT_TRUE(deep.save(path, "png"));
  const QImage image = DecodePictureFile(path);
  EXPECT_EQ(image.depth(), 32);
  EXPECT_EQ(image.pixel(3, 3), qRgb(0x10, 0x80, 0xF0));
  EXPECT_FALSE(LoadPicture(path)->HasAlpha());
  // The decoders' own ceiling lets the largest such picture through.
  EXPECT_GE(qint64(QImageReader::allocationLimit()) * 1024 * 1024, MaxPicturePixels * 8);
}

// A target size shrinks the picture to fit within it or to cover it,
// proportions kept, upright photos included, metafiles and drawings drawn
// at that size; smaller pictures keep their size.
TEST(PictureFiles, TargetSizeFitsThePictureWithin) {
  QTemporaryDir dir;
  QImage wide(400, 200, QImage::Format_RGB32);
  wide.fill(Qt::darkCyan);
  const QString png = dir.filePath(QStringLiteral("wide.png"));
  ASSERT_TRUE(wide.save(png, "png"));
  const QString turned = dir.filePath(QStringLiteral("turned.jpg"));
  QImageWriter writer(turned, "jpeg");
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(wide));  // stands 200 x 400
  const QString svg = dir.filePath(QStringLiteral("wide.svg"));
  WriteAll(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='200'><rect width='400' height='200'/></svg>");
  const QString wmf = PhotosDir() + QStringLiteral("/House.wmf");  // 800 x 560
  const QString emf = PhotosDir() + QStringLiteral("/Kite.emf");   // 500 x 700
  constexpr auto Within = TFitMode::fmWithin, Cover = TFitMode::fmCover;
  struct Case {
    QString Path;
    QSize Target;
    TFitMode Fit;
    QSize Expected;
  } const cases[] = {
      {png, QSize(100, 100), Within, QSize(100, 50)},  {png, QSize(1000, 1000), Within, QSize(400, 200)},
      {png, QSize(), Within, QSize(400, 200)},         {turned, QSize(100, 100), Within, QSize(50, 100)},
      {svg, QSize(50, 100), Within, QSize(50, 25)},    {wmf, QSize(80, 80), Within, QSize(80, 56)},
      {png, QSize(100, 100), Cover, QSize(200, 100)},  {png, QSize(100, 300), Cover, QSize(400, 200)},
      {turned, QSize(30, 100), Cover, QSize(50, 100)}, {svg, QSize(50, 60), Cover, QSize(120, 60)},
      {wmf, QSize(80, 80), Cover, QSize(114, 80)},     {emf, QSize(100, 100), Cover, QSize(100, 140)},
      {emf, QSize(100, 100), Within, QSize(71, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path.toStdString() + (c.Fit == Cover ? " cover" : " within"));
    QFile file(c.Path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(DecodePicture(file, QFileInfo(c.Path).suffix(), c.Path, c.Target, c.Fit).size(), c.Expected);
  }
}

// The size a picture is decoded at: fitted within the target or covering
// it, in proportion, never enlarged, never empty.
TEST(PictureFiles, TargetSizeFitsWithinOrCovers) {
  constexpr int Big = 2147483647;
  const QSize screen(1920, 1080);
  struct Case {
    QSize Size, Target;
    TFitMode Fit;
    QSize Expected;
  } const cases[] = {
      // A 24-megapixel photo on a full-HD screen.
      {{6000, 4000}, screen, TFitMode::fmWithin, {1620, 1080}},
      {{6000, 4000}, screen, TFitMode::fmCover, {1920, 1280}},
      {{4000, 6000}, screen, TFitMode::fmWithin, {720, 1080}},
      {{4000, 6000}, screen, TFitMode::fmCover, {1920, 2880}},
      // Smaller, or as large: as it is.
      {{800, 600}, screen, TFitMode::fmWithin, {800, 600}},
      {{800, 600}, screen, TFitMode::fmCover, {800, 600}},
      {{1920, 1080}, screen, TFitMode::fmCover, {1920, 1080}},
      // Larger on one side only: covering needs every pixel of the other.
      {{3000, 1000}, screen, TFitMode::fmWithin, {1920, 640}},
      {{3000, 1000}, screen, TFitMode::fmCover, {3000, 1000}},
      {{1000, 3000}, screen, TFitMode::fmCover, {1000, 3000}},
      // Odd proportions: the side that must reach the target is rounded down
      // and still reaches it.
      {{1001, 333}, {100, 33}, TFitMode::fmCover, {100, 33}},
      {{1001, 335}, {100, 33}, TFitMode::fmCover, {100, 33}},
      {{333, 1001}, {33, 100}, TFitMode::fmCover, {33, 100}},
      {{1000, 301}, {100, 30}, TFitMode::fmCover, {100, 30}},
      {{1001, 333}, {100, 33}, TFitMode::fmWithin, {99, 33}},
      // Pictures and targets of one pixel.
      {{5000, 1}, screen, TFitMode::fmWithin, {1920, 1}},
      {{5000, 1}, screen, TFitMode::fmCover, {5000, 1}},
      {{1, 1}, screen, TFitMode::fmCover, {1, 1}},
      {{640, 480}, {1, 1}, TFitMode::fmWithin, {1, 1}},
      {{640, 480}, {1, 1}, TFitMode::fmCover, {1, 1}},
      {{640, 480}, {1, 1000}, TFitMode::fmWithin, {1, 1}},
      // Huge claimed sizes: no overflow on the way.
      {{16000, 16000}, screen, TFitMode::fmWithin, {1080, 1080}},
      {{16000, 16000}, screen, TFitMode::fmCover, {1920, 1920}},
      {{Big, Big}, screen, TFitMode::fmCover, {1920, 1920}},
      {{Big, 2}, screen, TFitMode::fmWithin, {1920, 1}},
      {{Big, 2000}, screen, TFitMode::fmCover, {1159641169, 1080}},
      // No target, or an empty one: the picture's own size.
      {{6000, 4000}, {}, TFitMode::fmCover, {6000, 4000}},
      {{6000, 4000}, {0, 1080}, TFitMode::fmWithin, {6000, 4000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1x%2 into %3x%4 %5")
                     .arg(c.Size.width())
                     .arg(c.Size.height())
                     .arg(c.Target.width())
                     .arg(c.Target.height())
                     .arg(c.Fit == TFitMode::fmCover ? "cover" : "within")
                     .toStdString());
    const QSize got = TargetSize(c.Size, c.Target, c.Fit);
    EXPECT_EQ(got, c.Expected);
    EXPECT_LE(got.width(), c.Size.width());
    EXPECT_LE(got.height(), c.Size.height());
    if (got != c.Size && c.Fit == TFitMode::fmCover) {
      EXPECT_GE(got.width(), c.Target.width());
      EXPECT_GE(got.height(), c.Target.height());
    }
    if (got != c.Size && c.Fit == TFitMode::fmWithin) {
      EXPECT_LE(got.width(), c.Target.width());
      EXPECT_LE(got.height(), c.Target.height());
    }
  }
}

// A metafile larger than the target is drawn at the target's size, not
// drawn whole and scaled: its one-pixel lines stay solid, where scaling
// would have thinned them to a blend with the white beneath.
TEST(PictureFiles, MetafilesAreDrawnAtTheTargetSize) {
  const QImage small = DecodePictureFile(PhotosDir() + QStringLiteral("/House.wmf"), QSize(200, 200));
  ASSERT_EQ(small.size(), QSize(200, 140));
  const QImage whole = DecodePictureFile(PhotosDir() + QStringLiteral("/House.wmf"));
  const QImage scaled = whole.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_NE(small.convertToFormat(QImage::Format_RGB32), scaled.convertToFormat(QImage::Format_RGB32));
  // The same picture all the same: the sky at the top left, grass below.
  EXPECT_EQ(small.pixel(2, 2) & 0xFFFFFF, 0xFFC896u);
  EXPECT_EQ(small.pixel(2, 137) & 0xFFFFFF, 0x6EA050u);
}

// EXIF orientation 6 (rotate 90 degrees clockwise) shows a landscape-coded
// photo upright as a portrait.
TEST(PictureFiles, ExifOrientationIsApplied) {
  QTemporaryDir dir;
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::blue);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) img.setPixel(x, y, qRgb(255, 0, 0));  // left quarter red
  const QString path = dir.filePath(QStringLiteral("turned.jpg"));
  QImageWriter writer(path, "jpeg");
  writer.setQuality(100);
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(img));
  auto g = LoadPicture(path);
  ASSERT_EQ(g->Width(), 20);
  ASSERT_EQ(g->Height(), 40);
  std::uint32_t top = g->Bitmap().Pixel(10, 2);  // the red quarter is now at the top
  EXPECT_GT((top >> 16) & 0xFF, 200u);
  EXPECT_LT(top & 0xFF, 60u);
}

// A transparent icon shows what lies beneath it (the control's colour in a
// transition); an opaque picture replaces it.
TEST(PictureFiles, TransparentPartsShowTheCanvasBeneath) {
  QImage img(4, 4, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  img.setPixel(1, 1, qRgba(255, 0, 0, 255));
  img.setPixel(2, 2, qRgba(0, 0, 255, 128));
  TPictureGraphic g(img);
  ASSERT_TRUE(g.HasAlpha());
  TBitmap canvas(6, 6);
  test::FillSolid(canvas, 0xFFFF00);  // yellow
  canvas.Canvas().Draw(1, 1, g);
  EXPECT_EQ(canvas.Pixel(0, 0) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(canvas.Pixel(1, 1) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(canvas.Pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
  std::uint32_t half = canvas.Pixel(3, 3);  // half blue over yellow
  EXPECT_NEAR(int(half & 0xFF), 128, 2);
  EXPECT_NEAR(int((half >> 8) & 0xFF), 127, 2);
  EXPECT_NEAR(int((half >> 16) & 0xFF), 127, 2);

  QImage solid(2, 2, QImage::Format_RGB32);
  solid.fill(qRgb(1, 2, 3));
  TPictureGraphic opaque(solid);
  EXPECT_FALSE(opaque.HasAlpha());
  opaque.Draw(canvas.Canvas(), Bounds(0, 0, 6, 6));
  EXPECT_EQ(canvas.Pixel(5, 5) & 0xFFFFFF, 0x010203u);
}

}  // namespace
}  // namespace fadrix::qt
