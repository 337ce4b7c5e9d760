// When a picture was taken: the EXIF DateTimeOriginal of a JPEG, else the
// file's modification time.
//
// The EXIF reader reads at most the file's first 64 KB and checks every
// offset against what it read, so a damaged or hostile file gives no date,
// never a read out of bounds.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace fadrix::app {

// How much of a file the date reader looks at.
inline constexpr qsizetype PictureDateReadLimit = 64 * 1024;

// DateTimeOriginal from the APP1 Exif segment of JPEG bytes (local time, as
// cameras write it); nothing when absent or malformed.
std::optional<QDateTime> ExifDateTaken(const QByteArray& head);

// ExifDateTaken of the file's head, else its modification time; an invalid
// QDateTime when it is no regular file or cannot be read at all.
QDateTime PictureDateTaken(const QString& path);

}  // namespace fadrix::app
