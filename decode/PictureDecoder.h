// The decoding entry of the helper process (and of its fuzzer): bytes and an
// extension in, pixels out. Nothing here touches the file system.
//
// Before a decoder sees the bytes, cheap structural checks refuse what would
// mislead it: a file that ends before its own structure does (a half-copied
// file is reported, not shown grey at the bottom), an enhanced metafile whose
// header points outside itself, an SVG drawing that refers to other files.
// While decoding, the decoders' warnings are collected; a premature end
// reported by a decoder is an incomplete file too.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <stdexcept>

#include "qt/FitMode.h"

namespace fadrix::decode {

// A picture that cannot be decoded; what() is the reason without the name.
class EDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The file ends before its picture does.
class EIncompleteFile : public EDecodeError {
 public:
  EIncompleteFile() : EDecodeError("the file is incomplete") {}
};

// Decodes `data` as a picture of kind `extension` (lower case, no dot) with
// the picture-file decoders. With a valid `target` a larger picture is
// decoded or drawn at qt::TargetSize (`fit`), keeping its proportions; it is
// never enlarged. The result is premultiplied ARGB32. Raises EDecodeError.
QImage DecodePicture(const QByteArray& data, const QString& extension, QSize target = {},
                     qt::TFitMode fit = qt::TFitMode::fmWithin);

// The structural checks alone (for tests): raises EIncompleteFile or
// EDecodeError, returns when the bytes may go to the decoder.
void CheckPictureData(const QByteArray& data, const QString& extension);

}  // namespace fadrix::decode
