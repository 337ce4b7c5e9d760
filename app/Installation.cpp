/*
 * Finds the Photos folder when no folder is given, trying the one beside the executable before the
 * installed one.
 */
#include "app/Installation.h"

#include <QDir>
#include <QFileInfo>

#ifndef FADRIX_INSTALLED_PHOTOS
#define FADRIX_INSTALLED_PHOTOS "../share/fadrix/Photos"
#endif

namespace fadrix::app {

QString InstalledPhotosFolder() { return QStringLiteral(FADRIX_INSTALLED_PHOTOS); }

QString DefaultPhotosFolder(const QString& executableDir) {
  const QDir dir(executableDir);
  const QString beside = dir.filePath(QStringLiteral("Photos"));
  if (QFileInfo(beside).isDir()) return beside;
  // With the default path, /opt/f/bin gives /opt/f/share/fadrix/Photos once the ".." is resolved.
  const QString installed = QDir::cleanPath(dir.filePath(InstalledPhotosFolder()));
  if (QFileInfo(installed).isDir()) return installed;
  return beside;
}

}  // namespace fadrix::app
