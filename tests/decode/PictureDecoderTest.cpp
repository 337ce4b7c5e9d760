/*
 * Hands byte arrays straight to DecodePicture and CheckPictureData in the test process, with no
 * helper between. The data comes from the photo folder, from Qt's own writers or from literals,
 * and is then cut short, patched or wrapped in a drawing. OutcomeOf turns the exceptions of a
 * decode into one of three values, so most tables here only name the outcome they expect. The
 * distinction that matters throughout is between a file that is incomplete and one that is refused
 * for good.
 */
#include "decode/PictureDecoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <vector>

namespace fadrix::decode {
namespace {

// A file that cannot be opened is reported but does not stop the test, since ASSERT cannot be used
// in a function that returns a value; the caller then gets an empty array.
QByteArray Photo(const char* name) {
  QFile f(QStringLiteral(FADRIX_PHOTOS_DIR "/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// qRgb keeps the low byte of each part, so red wraps near the right edge: x = 86 gives 258, stored
// as 2.
QByteArray Encoded(const char* format) {
  QImage img(90, 70, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 3, y * 3, (x * y) & 255));
  QBuffer b;
  b.open(QIODevice::WriteOnly);
  EXPECT_TRUE(QImageWriter(&b, format).write(img)) << format;
  return b.data();
}

// The explicit length keeps the bytes after the first zero, where a C string would end.
const QByteArray OnePixelGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                             ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                             35);

enum TOutcome { oDecoded, oIncomplete, oRefused };

// Decodes and throws the picture away, keeping only how it went. The incomplete case is caught
// ahead of the general error so that the two stay apart. `why` is written only on a refusal;
// otherwise it keeps what it held before. Any other exception passes through and fails the test.
TOutcome OutcomeOf(const QByteArray& data, const char* ext, std::string* why = nullptr) {
  try {
    DecodePicture(data, QLatin1String(ext));
    return oDecoded;
  } catch (const EIncompleteFile&) {
    return oIncomplete;
  } catch (const EDecodeError& e) {
    if (why) *why = e.what();
    return oRefused;
  }
}

// A file cut short is reported as incomplete, not shown grey at the bottom;
// the same file whole decodes.
TEST(PictureDecoder, HalfCopiedFilesAreIncomplete) {
  struct Case {
    const char* Name;
    const char* Ext;
    QByteArray Whole;
    double Kept;
  } const cases[] = {
      {"jpeg", "jpg", Photo("Sunrise.jpg"), 0.6},     {"jpeg, header only", "jpg", Photo("Sunrise.jpg"), 0.02},
      {"bmp", "bmp", Photo("Tiles.bmp"), 0.6},        {"png", "png", Photo("Waves.png"), 0.6},
      {"gif", "gif", OnePixelGif, 0.7},               {"ico", "ico", Photo("Flower.ico"), 0.6},
      {"wmf", "wmf", Photo("House.wmf"), 0.6},        {"emf", "emf", Photo("Kite.emf"), 0.6},
      {"tiff", "tiff", Encoded("tiff"), 0.6},        {"webp", "webp", Encoded("webp"), 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The whole file has to decode first, or a failure of its shortened copy would prove nothing.
    EXPECT_EQ(OutcomeOf(c.Whole, c.Ext), oDecoded);
    // The product is rounded down: the 35 bytes of the GIF times 0.7 make 24.5, so 24 are kept.
    const QByteArray half = c.Whole.left(qsizetype(c.Whole.size() * c.Kept));
    std::string why;
    const TOutcome o = OutcomeOf(half, c.Ext, &why);
    // A header cut short may also read as not a picture at all; never as one.
    EXPECT_NE(o, oDecoded);
    // Only the copy kept to 2 percent falls below this; so little may be left of it that either
    // failure is acceptable.
    if (c.Kept > 0.5) {
      EXPECT_EQ(o, oIncomplete) << why;
    }
  }
}

// Takes the bytes as they lie in memory, which gives little-endian order on a little-endian
// machine: 10 becomes 0a 00 00 00. The array copies them, so it does not depend on `v` afterwards.
QByteArray Le32(quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }

// The EMF library follows the header's offsets without checking them.
TEST(PictureDecoder, EnhancedMetafileHeadersPointingOutsideAreRefused) {
  const QByteArray kite = Photo("Kite.emf");
  struct TPatch {
    int Offset;
    quint32 Value;
  };
  // Offset 0 holds the record type, 4 the header's size, 60 the length of the description and 64
  // where it starts. Each case breaks one rule and keeps clear of the others: 1 << 30 is a
  // multiple of 4, so only the file's length speaks against it, while 90 leaves a remainder of 2.
  struct Case {
    const char* Name;
    std::vector<TPatch> Patches;
    const char* Error;
  } const cases[] = {
      {"description past the end", {{60, 10}, {64, 100000}}, "the metafile's header is damaged"},
      {"description longer than the header", {{60, 100000}, {64, 88}}, "the metafile's header is damaged"},
      {"description over the header's fields", {{60, 10}, {64, 8}}, "the metafile's header is damaged"},
      {"header larger than the file", {{4, 1u << 30}}, "the file is incomplete"},
      {"header size not a multiple of 4", {{4, 90}}, "not a valid enhanced metafile"},
      {"not a header record", {{0, 2}}, "not a valid enhanced metafile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray bad = kite;
    // Four bytes replace four, so the file keeps its length and nothing but the patched field
    // differs from the good picture.
    for (const TPatch& p : c.Patches) bad.replace(p.Offset, 4, Le32(p.Value));
    try {
      // Called directly, so the error has to come from the check itself, before anything is drawn.
      CheckPictureData(bad, QStringLiteral("emf"));
      ADD_FAILURE() << "accepted";
    } catch (const EDecodeError& e) {
      EXPECT_STREQ(e.what(), c.Error);
    }
  }
}

TEST(PictureDecoder, DrawingsMayNotReachForOtherFiles) {
  // Leaves the svg element open for each case to fill and close. The rectangle `r` is there for
  // the reference that stays within the drawing.
  const QByteArray head = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "width='20' height='10'><defs><rect id='r' width='5' height='5'/></defs>";
  // A reference passes if it starts with # or carries its data along. The leading space in '
  // other.png' must not hide that it names a file.
  struct Case {
    const char* Name;
    QByteArray Body;
    TOutcome Outcome;
  } const cases[] = {
      {"image file", "<image width='5' height='5' xlink:href='/tmp/pipe'/>", oRefused},
      {"image url", "<image width='5' height='5' xlink:href='file:///etc/passwd'/>", oRefused},
      {"plain href", "<image width='5' height='5' href=' other.png'/>", oRefused},
      {"use of another file", "<use xlink:href='other.svg#r'/>", oRefused},
      {"use within", "<use xlink:href='#r'/>", oDecoded},
      {"embedded image",
       "<image width='1' height='1' xlink:href='data:image/gif;base64," + OnePixelGif.toBase64() + "'/>", oDecoded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string why;
    EXPECT_EQ(OutcomeOf(head + c.Body + "</svg>", "svg", &why), c.Outcome);
    if (c.Outcome == oRefused) {
      EXPECT_EQ(why, "the drawing refers to another file");
    }
  }
  std::string why;
  // An external entity would bring in a file's content as text, with no href to give it away, so
  // the document type has to be examined as well.
  EXPECT_EQ(OutcomeOf("<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY pipe SYSTEM '/tmp/pipe'>]>" + head +
                          "<text>&pipe;</text></svg>",
                      "svg", &why),
            oRefused);
  EXPECT_EQ(why, "the drawing refers to another file");
  // Ends in the middle of a tag and refers to nothing outside, so it counts as cut short, not as
  // refused.
  EXPECT_EQ(OutcomeOf(head + "<rect width='3'", "svg"), oIncomplete);
}

// Found by the fuzzer: with this header the JPEG reader reports a pixel
// layout it never set; the picture is refused, the layout never used.
TEST(PictureDecoder, AJpegHeaderWithoutLayoutIsRefused) {
  // The fifth byte is zero, so without the length only four bytes would arrive.
  const QByteArray jpeg(
      "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x24\x2e\x27\x20\x22\x2c\x23\x1c\x1c\x28"
      "\x37\x29\x2c\x30\x31\x34\x34\x34\x1f\x27\x39\x3d\x38\x02\x03\x00\x04\x11\x05\x12\x00\x00\x00"
      "\x06\x13\x51\x61\x07\x22\x71\x14\x32\x81\x91\xa1\x08\x23\x42\xb1\xc1\x54\x55\x56\x57\x58\x59"
      "\x5a\x63\x64\x65\x66\x67\x68\x69\x6a\x73\x74\x75\x76\x63\xc3\xf9\xdd\x4d\x0f\xff\xd9",
      90);
  EXPECT_EQ(OutcomeOf(jpeg, "jpg"), oRefused);
}

TEST(PictureDecoder, EmptyAndUnknownAreRefusedWithAReason) {
  std::string why;
  EXPECT_EQ(OutcomeOf({}, "png", &why), oRefused);
  EXPECT_EQ(why, "the file is empty");
  EXPECT_EQ(OutcomeOf("abc", "xyz", &why), oRefused);
  EXPECT_EQ(why, "unknown picture file extension");
  // Only the refusal is fixed here; the wording for data that does not fit its extension is left
  // open.
  EXPECT_EQ(OutcomeOf("abc", "png", &why), oRefused);
}

}  // namespace
}  // namespace fadrix::decode
