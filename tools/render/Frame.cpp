#include "Frame.h"

#include <fstream>
#include <iostream>

#include "ImageIO.h"
#include "Options.h"
#include "effects/Compose.h"
#include "effects/Effect.h"
#include "platform/Random.h"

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
  if (job.Style < 0) throw EUsageError("missing --style");
  if (job.Progress < 0) throw EUsageError("missing --progress");
  if (job.Old.empty()) throw EUsageError("missing --old");
  if (job.New.empty()) throw EUsageError("missing --new");
  if (job.Out.empty()) throw EUsageError("missing --out");
  return job;
}

namespace {

// A W x H bitmap filled with `color` and the picture at its own size at (0, 0).
void PlaceOnBackground(TBitmap& target, const TBitmap& picture, int w, int h, std::uint32_t color) {
  target.Canvas().Brush.Color = color;
  target.SetSize(w, h);
  FillRect(target.Canvas().Handle(), {0, 0, w, h}, color);
  target.Canvas().Draw(0, 0, picture);
}

void Load(const std::string& path, TBitmap& bmp) {
  std::string error;
  if (!LoadBitmapFile(path, bmp, error)) throw EFileError(error);
}

}  // namespace

void RenderFrame(const TFrameJob& job) {
  TBitmap oldFile, newFile;
  Load(job.Old, oldFile);
  Load(job.New, newFile);
  const int w = newFile.Width(), h = newFile.Height();
  TBitmap oldPic, pic, media;
  PlaceOnBackground(oldPic, oldFile, w, h, job.Color);
  PlaceOnBackground(pic, newFile, w, h, job.Color);
  if (job.Handle) pic.SetHandle(*job.Handle);
  media.SetSize(w, h);
  SetRandSeed(job.Seed);
  ComposeEffectFrame(media, oldPic, pic, job.Style, job.Progress);
  std::string error;
  if (!SaveBitmapFile(media, job.Out, error)) throw EFileError(error);
}

int RunBatch(const std::string& jobsFile) {
  std::ifstream in(jobsFile);
  if (!in) throw EFileError("cannot read '" + jobsFile + "'");
  int status = 0, lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    try {
      RenderFrame(ParseFrameJob(words));
    } catch (const std::exception& e) {
      std::cerr << "fadrix-render: " << jobsFile << ":" << lineNo << ": " << e.what() << "\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace fadrix::tools
