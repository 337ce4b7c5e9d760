/*
 * Exports a slide show to a video on a worker thread while a nested event loop keeps the progress
 * dialog alive. ExportShow starts Work and polls the atomics in TShared: progress and completion
 * come from the worker, the cancel request goes to it. The outcome is handed over once, under the
 * mutex, before completion is signalled. AskExportFile and ReportExport are the separate steps for
 * choosing the target and showing the result.
 */
#include "app/ExportDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "app/MainForm.h"
#include "app/Picture.h"
#include "decode/DecodeClient.h"
#include "decode/DecodedImage.h"
#include "platform/Random.h"

namespace fadrix::app {

namespace {

// The context of this file's texts.
class TExportDialog {
  Q_DECLARE_TR_FUNCTIONS(TExportDialog)
};

// What the export thread shares with the dialog.
struct TShared {
  std::atomic<long long> Done{0}, Total{0};
  std::atomic<bool> Cancel{false}, Finished{false};
  std::mutex Mutex;  // guards the rest
  TExportOutcome Outcome;
};

void Work(TShared& shared, const media::TExportSettings& settings, const std::vector<std::string>& pictures,
          const QString& out) {
  // Filled without locking, as shared.Outcome is written only at the end. The callbacks below hold
  // references to this and to the client, so both are declared before the show.
  TExportOutcome outcome;
  // Decoded by a helper of the export's own, as the show's pictures are.
  decode::TDecodeOptions options = decode::DefaultOptions();
  options.RecentSeconds = 0;  // nothing is shown live: no waiting for files still changing
  decode::TDecodeClient client(options);
  try {
    media::TShowExport show(settings, pictures, [&client](const std::string& path) -> std::unique_ptr<TGraphic> {
      decode::TDecodeResult r = client.DecodeFile(QFile::encodeName(QString::fromStdString(path)));
      if (r.Status != decode::TDecodeStatus::dsDecoded) throw EFadrixError(r.Reason.toStdString());
      return std::make_unique<qt::TPictureGraphic>(decode::ImageOf(std::move(r.Pixels)));
    });
    shared.Total = show.TotalFrames();
    show.OnProgress = [&](long long done, long long total) {
      shared.Done = done;
      shared.Total = total;
      // Returning false asks the show to stop; a false result from Run is then recorded as a
      // cancel.
      return !shared.Cancel.load();
    };
    show.OnSkip = [&](const std::string& path, const std::string& reason) {
      const QString name = QFileInfo(QString::fromStdString(path)).fileName();
      QString why = QString::fromStdString(reason);
      // The loader's messages name the file first.
      for (const QString& prefix : {QString::fromStdString(path) + QStringLiteral(": "), name + QStringLiteral(": ")})
        if (why.startsWith(prefix)) why = why.mid(prefix.size());
      // With path "/p/a.jpg" and reason "/p/a.jpg: bad data" the entry is "a.jpg: bad data", not
      // the name twice.
      outcome.Skipped << name + QStringLiteral(": ") + why;
    };
    media::TVideoWriter writer(out.toStdString(), settings.Width, settings.Height, settings.Fps);
    media::TVideoSink sink(writer);
    if (show.Run(sink)) {
      writer.Finish();
      outcome.Kind = TExportOutcome::okDone;
    } else {
      writer.Abandon();
      outcome.Kind = TExportOutcome::okCancelled;
    }
  } catch (const std::exception& e) {
    // Pictures skipped before the failure stay in the outcome beside the error.
    outcome.Kind = TExportOutcome::okFailed;
    outcome.Error = QString::fromUtf8(e.what());
  }
  std::lock_guard lock(shared.Mutex);
  shared.Outcome = std::move(outcome);
}

}  // namespace

TExportOutcome ExportShow(QWidget* parent, const media::TExportSettings& settings,
                          const std::vector<std::string>& pictures, const QString& out) {
  // The export draws from the process-wide generator; the show's sequence
  // goes on afterwards as if it had not run.
  TRandSeedSaver seed;
  TShared shared;
  QProgressDialog dialog(TExportDialog::tr("正在导出..."), TExportDialog::tr("取消"), 0, 100, parent);
  dialog.setWindowTitle(TExportDialog::tr("导出"));
  dialog.setWindowModality(Qt::WindowModal);
  // Reaching the maximum would otherwise reset and hide the dialog while the writer is still
  // finishing the file.
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(0);
  dialog.setValue(0);

  std::thread worker([&] {
    Work(shared, settings, pictures, out);
    // Set only after Work has stored the outcome, so whoever sees it finds the result in place.
    shared.Finished = true;
  });
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The exchange lets this happen once; later ticks leave the label alone because Cancel is set.
    if (dialog.wasCanceled() && !shared.Cancel.exchange(true)) dialog.setLabelText(TExportDialog::tr("正在取消..."));
    const long long total = shared.Total.load(), done = shared.Done.load();
    if (total > 0 && !shared.Cancel.load()) {
      // Thousandths of the whole: 45 of 180 frames gives 250. Total stays 0 until the worker has
      // counted the frames, hence the test above.
      dialog.setValue(int(1000 * done / total));
      dialog.setLabelText(TExportDialog::tr("正在导出... %1 / %2 帧").arg(done).arg(total));
    }
    if (shared.Finished.load()) loop.quit();
  });
  dialog.setRange(0, 1000);
  poll.start(50);
  loop.exec();
  // The worker uses locals of this function by reference, so it must end before they go.
  worker.join();
  std::lock_guard lock(shared.Mutex);
  return shared.Outcome;
}

QString AskExportFile(QWidget* parent, const QString& folder) {
  // Beside the folder, not in it: the next listing would take it for a picture.
  QDir dir(folder);
  // Taken before cdUp moves dir to the parent: "/home/trip" suggests "/home/trip.mp4". Without a
  // parent the bare name is suggested.
  const QString name = dir.dirName() + QStringLiteral(".mp4");
  const QString suggested = dir.cdUp() ? dir.filePath(name) : name;
  return QFileDialog::getSaveFileName(parent, TExportDialog::tr("导出幻灯片"), suggested,
                                      TExportDialog::tr("视频和动画图片 (*.mp4 *.webm *.gif *.webp *.apng)"));
}

void ReportExport(QWidget* parent, const TExportOutcome& outcome) {
  if (outcome.Kind == TExportOutcome::okFailed) {
    QMessageBox::warning(parent, QString::fromUtf8(ApplicationTitle), TExportDialog::tr("导出失败:\n%1").arg(outcome.Error));
    return;
  }
  // A cancelled run can have skipped pictures too, so the kind is tested as well as the list.
  if (outcome.Kind == TExportOutcome::okDone && !outcome.Skipped.isEmpty())
    QMessageBox::information(parent, QString::fromUtf8(ApplicationTitle),
                             TExportDialog::tr("导出完成, 以下图片无法读取, 已跳过:\n%1").arg(outcome.Skipped.join(QLatin1Char('\n'))));
}

}  // namespace fadrix::app
