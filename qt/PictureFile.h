// Picture files: decoding by extension, for the slideshow and the tools alike.
//
// Every decoder below is a maintained library: Qt's image readers (libjpeg-turbo
// for JPEG), libwmf for WMF and libemf2svg for EMF, both through Qt's SVG
// renderer. A picture is decoded completely when it is loaded, so drawing it
// later cannot fail. Nothing larger than MaxPicturePixels is decoded: the size
// a file's header claims is checked before any pixel buffer is allocated.
// Every failure is an EPictureError "NAME: why".
//
// Text in SVG and EMF pictures needs a QGuiApplication (fonts); anything else
// decodes without one. Decoding may run on any thread.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

#include "qt/ImageBridge.h"
#include "qt/PictureGraphic.h"

namespace fadrix::qt {

// Lower-case extensions without dot that the decoders read, in mask order.
const QStringList& PictureExtensions();
// "*.bmp;*.ico;..." built from PictureExtensions().
QString PictureFileMask();
// The same patterns as a list, for directory listings and file dialogs.
QStringList PictureNameFilters();

// The one entry for a picture in memory or on a device (a file, a pipe's
// descriptor wrapped in a QFile): `extension` picks the decoder, `name` is
// used in messages. With a valid `target` the picture is scaled to fit within
// it, keeping its proportions and never enlarged; the pixel limit still holds
// for the picture's own size. Raises EPictureError.
QImage DecodePicture(QIODevice& device, const QString& extension, const QString& name, QSize target = {});
QImage DecodePicture(const QByteArray& data, const QString& extension, const QString& name, QSize target = {});
// A file, by its extension; `path` names it in messages.
QImage DecodePictureFile(const QString& path, QSize target = {});

// The same, as graphics for TPicture.
std::unique_ptr<TPictureGraphic> LoadPicture(const QString& path);
std::unique_ptr<TPictureGraphic> LoadPictureData(const QByteArray& data, const QString& extension,
                                                 const QString& name);

// Makes TPicture::LoadFromFile read files with LoadPicture.
void InstallPictureLoader();

}  // namespace fadrix::qt
