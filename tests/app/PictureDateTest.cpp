// The date a picture was taken, from Exif bytes built here by hand: the good
// forms in both byte orders, and damaged ones that must give no date.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/PictureDate.h"

namespace fadrix::app {
namespace {

void Put16(QByteArray& b, quint32 v, bool big) {
  if (big) b.append(char(v >> 8)).append(char(v));
  else b.append(char(v)).append(char(v >> 8));
}
void Put32(QByteArray& b, quint32 v, bool big) {
  if (big) { Put16(b, v >> 16, big); Put16(b, v & 0xFFFF, big); }
  else { Put16(b, v & 0xFFFF, big); Put16(b, v >> 16, big); }
}

// A TIFF block: IFD0 with one Exif pointer, the Exif IFD with one
// DateTimeOriginal entry, then the text.
QByteArray Tiff(bool big, const QByteArray& date, quint32 dateOffsetShift = 0) {
  QByteArray t = big ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
  Put32(t, 8, big);                  // IFD0 at 8
  Put16(t, 1, big);                  // one entry
  Put16(t, 0x8769, big); Put16(t, 4, big); Put32(t, 1, big); Put32(t, 26, big);
  Put32(t, 0, big);                  // no next IFD; t.size() == 26
  Put16(t, 1, big);
  Put16(t, 0x9003, big); Put16(t, 2, big); Put32(t, 20, big); Put32(t, 44 + dateOffsetShift, big);
  Put32(t, 0, big);                  // t.size() == 44
  t.append(date).append('\0');
  return t;
}

QByteArray Jpeg(const QByteArray& tiff) {
  QByteArray j("\xFF\xD8", 2);
  j.append("\xFF\xE0\x00\x04xx", 6);  // an APP0 before it
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  j.append("\xFF\xE1", 2).append(char((body.size() + 2) >> 8)).append(char(body.size() + 2));
  j.append(body);
  j.append("\xFF\xDA\x00\x02", 4);
  return j;
}

TEST(PictureDate, ExifDateTimeOriginalOrNothing) {
  const QDateTime taken(QDate(2019, 7, 14), QTime(16, 30, 5));
  QByteArray truncated = Jpeg(Tiff(true, "2019:07:14 16:30:05"));
  truncated.chop(30);
  // The Exif pointer's value, in IFD0's first entry, points far outside.
  QByteArray farPointer = Jpeg(Tiff(false, "2019:07:14 16:30:05"));
  for (int i = 0; i < 4; ++i) farPointer[2 + 6 + 4 + 6 + 8 + 2 + 8 + i] = char(0xF0);
  struct Case {
    const char* Name;
    QByteArray Bytes;
    std::optional<QDateTime> Expected;
  } const cases[] = {
      {"big-endian", Jpeg(Tiff(true, "2019:07:14 16:30:05")), taken},
      {"little-endian", Jpeg(Tiff(false, "2019:07:14 16:30:05")), taken},
      {"not a JPEG", QByteArray("\x89PNG\r\n\x1a\n", 8), std::nullopt},
      {"empty", QByteArray(), std::nullopt},
      {"cut short", truncated, std::nullopt},
      {"text offset outside", Jpeg(Tiff(true, "2019:07:14 16:30:05", 100000)), std::nullopt},
      {"Exif pointer outside", farPointer, std::nullopt},
      {"not a date", Jpeg(Tiff(true, "yesterday, at tea   ")), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ExifDateTaken(c.Bytes), c.Expected);
  }
}

TEST(PictureDate, FileTimeWithoutExif) {
  QTemporaryDir dir;
  const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6));
  QFile f(dir.filePath("p.png"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not exif");
  f.flush();
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  f.close();
  EXPECT_EQ(PictureDateTaken(f.fileName()), when);
  QFile j(dir.filePath("j.jpg"));
  ASSERT_TRUE(j.open(QIODevice::WriteOnly));
  j.write(Jpeg(Tiff(false, "2019:07:14 16:30:05")));
  j.close();
  EXPECT_EQ(PictureDateTaken(j.fileName()), QDateTime(QDate(2019, 7, 14), QTime(16, 30, 5)));
  // A FIFO with a picture's name is not waited on; it has no date.
  const QString fifo = dir.filePath("pipe.jpg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(PictureDateTaken(fifo).isValid());
  EXPECT_FALSE(PictureDateTaken(dir.filePath("missing.jpg")).isValid());
}

}  // namespace
}  // namespace fadrix::app
