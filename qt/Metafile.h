// The two metafile kinds, drawn by their maintained libraries.
#pragma once

#include <QByteArray>
#include <QString>

namespace fadrix::qt {

// A Windows metafile (WMF) drawn by libwmf at 96 dpi, as PNG data.
// Raises EPictureError naming `name` when the data is not a metafile.
QByteArray WmfToPng(const QByteArray& data, const QString& name);
// SVG text of an enhanced metafile (EMF, libemf2svg).
QByteArray EmfToSvg(const QByteArray& data, const QString& name);

}  // namespace fadrix::qt
