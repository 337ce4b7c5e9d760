/*
 * Renders single frames of an effect between two pictures, from one list of options or from a file
 * of jobs. The words are parsed into a job; rendering it loads both pictures, lays them on
 * backgrounds of equal size, composes one frame and saves it. The batch loop sends each line
 * through that same pair of functions, so a line takes the same options as a single job.
 */
#include "Frame.h"

#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <memory>

#include "ImageIO.h"
#include "Options.h"
#include "effects/Compose.h"
#include "effects/Effect.h"
#include "platform/Random.h"
#include "qt/PictureFile.h"

namespace fadrix::tools {

TFrameJob ParseFrameJob(const std::vector<std::string>& words) {
  TFrameJob job;
  TArgs args(words);
  while (!args.Done()) {
    std::string opt = args.NextOption();
    if (opt == "--style")
      job.Style = ParseInt(opt, args.Value(opt), 0, EffectCount);
    else if (opt == "--progress")
      job.Progress = ParseInt(opt, args.Value(opt), 0, 100);
    else if (opt == "--old")
      job.Old = args.Value(opt);
    else if (opt == "--new")
      job.New = args.Value(opt);
    else if (opt == "--out")
      job.Out = args.Value(opt);
    else if (opt == "--seed")
      job.Seed = ParseUInt32(opt, args.Value(opt));
    else if (opt == "--handle")
      job.Handle = ParseUInt32(opt, args.Value(opt));
    else if (opt == "--color")
      job.Color = ParseColor(opt, args.Value(opt));
    else
      throw EUsageError("unknown option " + opt);
  }
  // The accepted ranges start at 0, so -1 can only mean that the option was absent. An empty path
  // counts as missing even when it was given as "".
  if (job.Style < 0) throw EUsageError("missing --style");
  if (job.Progress < 0) throw EUsageError("missing --progress");
  if (job.Old.empty()) throw EUsageError("missing --old");
  if (job.New.empty()) throw EUsageError("missing --new");
  if (job.Out.empty()) throw EUsageError("missing --out");
  return job;
}

namespace {

// Far more than the options of one frame with three long paths.
constexpr qint64 MaxBatchLine = 64 * 1024;

// A W x H bitmap filled with `color` and the picture at its own size at (0, 0).
void PlaceOnBackground(TBitmap& target, const TGraphic& picture, int w, int h, std::uint32_t color) {
  target.Canvas().Brush.Color = color;
  target.SetSize(w, h);
  FillRect(target.Canvas().Handle(), {0, 0, w, h}, color);
  target.Canvas().Draw(0, 0, picture);
}

std::unique_ptr<qt::TPictureGraphic> Load(const std::string& path) {
  return qt::LoadPicture(QString::fromStdString(path));
}

}  // namespace

void RenderFrame(const TFrameJob& job) {
  const auto oldFile = Load(job.Old);
  const auto newFile = Load(job.New);
  // The new picture sets the frame size. With a new picture of 200x200, an old one of 300x200
  // loses its right 100 columns, and a smaller one leaves the job's colour showing around it.
  const int w = newFile->Width(), h = newFile->Height();
  TBitmap oldPic, pic, media;
  PlaceOnBackground(oldPic, *oldFile, w, h, job.Color);
  PlaceOnBackground(pic, *newFile, w, h, job.Color);
  if (job.Handle) pic.SetHandle(*job.Handle);
  media.SetSize(w, h);
  // Seeded for each job, so a batch line does not depend on random numbers drawn by the lines
  // before it.
  SetRandSeed(job.Seed);
  ComposeEffectFrame(media, oldPic, pic, job.Style, job.Progress);
  SaveImageFile(FrameImage(media), job.Out);
}

int RunBatch(const std::string& jobsFile) {
  const QString name = QString::fromStdString(jobsFile);
  auto fail = [&](const QString& why) { throw EFileError(jobsFile + ": " + why.toStdString()); };
  if (QFileInfo(name).isDir()) fail(QStringLiteral("is a directory"));
  QFile in(name);
  if (!in.open(QIODevice::ReadOnly)) fail(in.errorString());
  int status = 0, lineNo = 0;
  auto report = [&](const std::string& what) {
    std::cerr << "fadrix-render: " << jobsFile << ":" << lineNo << ": " << what << "\n";
    status = 1;
  };
  while (!in.atEnd()) {
    ++lineNo;
    // The extra byte is for the newline: 65536 bytes and a newline pass, while 65537 bytes without
    // one mark an overlong line.
    QByteArray line = in.readLine(MaxBatchLine + 1);
    if (line.isEmpty() && in.error() != QFileDevice::NoError) fail(in.errorString());
    if (line.size() > MaxBatchLine && !line.endsWith('\n')) {
      // The rest of an overlong line is passed over, not read as jobs.
      while (!in.atEnd() && !in.readLine(MaxBatchLine + 1).endsWith('\n')) {
      }
      report("line longer than " + std::to_string(MaxBatchLine) + " bytes");
      continue;
    }
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // A bad job is reported with its line number and the next line still runs; failures of the
    // jobs file itself are raised outside this block and end the batch.
    try {
      std::vector<std::string> words = ShellWords(line.toStdString());
      if (!words.empty()) RenderFrame(ParseFrameJob(words));
    } catch (const std::exception& e) {
      report(e.what());
    }
  }
  if (in.error() != QFileDevice::NoError) fail(in.errorString());
  return status;
}

}  // namespace fadrix::tools
