// The two metafile kinds, drawn by their maintained libraries.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "qt/FitMode.h"

namespace fadrix::qt {

// A Windows metafile (WMF) drawn by libwmf into memory: at 96 dpi, or at
// TargetSize of that for `target`. The picture is the drawing surface itself,
// premultiplied ARGB32. Raises EPictureError naming `name` when the data is
// not a metafile.
QImage DrawWmf(const QByteArray& data, const QString& name, QSize target = {}, TFitMode fit = TFitMode::fmWithin);
// SVG text of an enhanced metafile (EMF, libemf2svg).
QByteArray EmfToSvg(const QByteArray& data, const QString& name);

}  // namespace fadrix::qt
