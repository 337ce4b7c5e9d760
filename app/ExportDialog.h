// Writing the show to a video from the application: the export runs on a
// thread of its own while a progress dialog, which can cancel it, keeps the
// window alive.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "media/ShowExport.h"

class QWidget;

namespace fadrix::app {

struct TExportOutcome {
  enum TKind { okDone, okCancelled, okFailed } Kind = okFailed;
  QString Error;                  // okFailed: why
  QStringList Skipped;            // pictures left out: "NAME: why"
};

// Exports `pictures` (full paths) to `out` with `settings`, showing a
// cancellable progress dialog over `parent` until the file is complete or
// gone. Returns when the export thread has ended; the generator's seed is
// as it was before. Cancelling or failing leaves no file.
TExportOutcome ExportShow(QWidget* parent, const media::TExportSettings& settings,
                          const std::vector<std::string>& pictures, const QString& out);

// Asks where to write, suggesting `folder`'s name; empty when the user
// declines.
QString AskExportFile(QWidget* parent, const QString& folder);

// Tells the user how the export ended (a warning for a failure, the pictures
// left out); nothing for a plain success or a cancel.
void ReportExport(QWidget* parent, const TExportOutcome& outcome);

}  // namespace fadrix::app
