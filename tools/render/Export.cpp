/*
 * Turns the words after --export into settings and writes a slideshow of pictures to a video file.
 * ParseExportJob checks what can be checked before any work starts, including the output format
 * against the frame size. RunExport then lists the pictures, lets the show push its frames through
 * a sink into the writer, and reports progress on stderr. The progress callback also carries
 * Ctrl-C: the signal handler only sets a flag, and the callback's answer tells the show whether to
 * go on.
 */
#include "Export.h"

#include <QDir>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "Options.h"
#include "qt/PictureFile.h"

namespace fadrix::tools {

namespace {

// Only the range is checked here; whether the sides must be even depends on the output format,
// which ParseExportJob tests after all options are read.
void ParseSize(const std::string& text, media::TExportSettings& s) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw EUsageError("invalid size '" + text + "' for --size (WxH)");
  s.Width = ParseInt("--size", text.substr(0, x), 1, 16384);
  s.Height = ParseInt("--size", text.substr(x + 1), 1, 16384);
}

void ParseStyles(const std::string& text, media::TExportSettings& s) {
  if (text == "in-order") {
    s.Choice = scInOrder;
    return;
  }
  if (text == "random") {
    s.Choice = scRandom;
    return;
  }
  std::size_t from = 0;
  for (;;) {
    const auto comma = text.find(',', from);
    // For the last item comma is npos, and substr cuts the huge length down to the rest of the
    // text.
    s.Styles.push_back(TShowStyle(ParseInt("--styles", text.substr(from, comma - from), 0, EffectCount)));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
}

// Takes the whole text or nothing: "1.5" passes, while "2s" fails because stod used only one
// character.
double ParseSeconds(const std::string& option, const std::string& text) {
  std::size_t used = 0;
  double v = -1;
  try {
    v = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Empty text has used equal to its size, both 0, and is refused only because v is still -1.
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (used != text.size() || !(v >= 0 && v <= 3600))
    throw EUsageError(option + " must be 0 ... 3600 seconds, not '" + text + "'");
  return v;
}

// The picture files of a folder by the extensions the loader reads, in name
// order without regard to letter case.
std::vector<std::string> ListFolder(const std::string& folder) {
  QDir dir(QString::fromStdString(folder));
  if (!dir.exists()) throw EFileError("cannot open the folder '" + folder + "': it does not exist");
  const QStringList names =
      dir.entryList(qt::PictureNameFilters(), QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  std::vector<std::string> paths;
  for (const QString& name : names) paths.push_back(dir.filePath(name).toStdString());
  // An empty folder ends the run here, so the show never starts on an empty list from --from.
  if (paths.empty()) throw EFileError("the folder '" + folder + "' holds no picture");
  return paths;
}

// The slideshow's decoders, through the Qt bridge.
std::unique_ptr<TGraphic> LoadGraphic(const std::string& path) { return qt::LoadPicture(QString::fromStdString(path)); }

// "[#####.....]  45%  120/270 frames  0:03 left", redrawn in place.
class TProgressBar {
 public:
  void Show(long long done, long long total, bool last) {
    const auto now = std::chrono::steady_clock::now();
    // At most ten redraws a second; the last call is exempt so the bar ends on the final count.
    if (!last && now - FShown < std::chrono::milliseconds(100)) return;
    FShown = now;
    const double elapsed = std::chrono::duration<double>(now - FStart).count();
    const int width = 30;
    // 120 of 270 frames give 30 * 120 / 270 = 13 marks. A total of 0 counts as finished and draws
    // a full bar.
    const int filled = total > 0 ? int(width * done / total) : width;
    std::string bar(std::size_t(filled), '#');
    bar.append(std::size_t(width - filled), '.');
    // Assumes the remaining frames take as long as the average so far: 2.4 seconds for 120 of 270
    // leaves 2.4 * 150 / 120 = 3 seconds. Before the first frame there is no average, so 0 is
    // shown.
    const long long left = done > 0 ? (long long)(elapsed * double(total - done) / double(done) + 0.5) : 0;
    // The carriage return draws over the previous bar. The space at the end wipes the character
    // left over when the time gets one digit shorter.
    std::fprintf(stderr, "\r[%s] %3d%%  %lld/%lld frames  %lld:%02lld left ", bar.c_str(),
                 total > 0 ? int(100 * done / total) : 100, done, total, left / 60, left % 60);
    if (last) std::fputc('\n', stderr);
    std::fflush(stderr);
  }

 private:
  // Time counts from the bar's construction, so work done before the first frame is part of the
  // estimate.
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point FShown{};
};

// A signal handler may do very little, so it only sets this flag; OnProgress reads it between
// frames.
volatile std::sig_atomic_t GInterrupted = 0;
extern "C" void OnInterrupt(int) { GInterrupted = 1; }

}  // namespace

TExportJob ParseExportJob(const std::vector<std::string>& args) {
  TExportJob job;
  media::TExportSettings& s = job.Settings;
  bool styleGiven = false;
  if (args.empty() || args[0].rfind("--", 0) == 0) throw EUsageError("--export needs the file to write");
  job.Out = args[0];
  // --pictures takes every word up to the next option; the rest are pairs.
  std::vector<std::string> rest;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--pictures") {
      rest.push_back(args[i]);
      continue;
    }
    if (!job.Pictures.empty()) throw EUsageError("--pictures given twice");
    while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) job.Pictures.push_back(args[++i]);
    // Reached with an empty list when the next word is already an option, as in "--pictures --fps
    // 30".
    if (job.Pictures.empty()) throw EUsageError("--pictures needs at least one picture");
  }
  TArgs a(rest);
  while (!a.Done()) {
    const std::string o = a.NextOption();
    if (o == "--from") {
      job.Folder = a.Value(o);
    } else if (o == "--style" || o == "--styles") {
      // One flag serves both options, so repeating either or mixing them is refused.
      if (styleGiven) throw EUsageError("give either --style or --styles, once");
      styleGiven = true;
      if (o == "--style") {
        s.Choice = scFixed;
        s.Style = TShowStyle(ParseInt(o, a.Value(o), 0, EffectCount));
      } else {
        ParseStyles(a.Value(o), s);
      }
    } else if (o == "--step") s.Step = ParseInt(o, a.Value(o), 0, 65535);
    else if (o == "--fps") s.Fps = ParseInt(o, a.Value(o), 1, 120);
    else if (o == "--hold") s.HoldSeconds = ParseSeconds(o, a.Value(o));
    else if (o == "--size") ParseSize(a.Value(o), s);
    else if (o == "--proportional") s.Proportional = true;
    else if (o == "--center") s.Center = true;
    else if (o == "--stretch") s.Stretch = true;
    else if (o == "--fit") s.ComposeAtDisplaySize = true;
    else if (o == "--color") s.Color = ParseColor(o, a.Value(o));
    else if (o == "--frame-width") s.FrameWidth = ParseInt(o, a.Value(o), 0, 4096);
    else if (o == "--frame-color") s.FrameColor = ParseColor(o, a.Value(o));
    else if (o == "--seed") s.Seed = ParseUInt32(o, a.Value(o));
    else throw EUsageError("unknown option " + o + " for --export");
  }
  // Equal when both sources or neither are given; exactly one is wanted.
  if (job.Folder.empty() == job.Pictures.empty()) throw EUsageError("--export needs either --from FOLDER or --pictures");
  try {
    const media::TMediaFormat format = media::FormatForPath(job.Out);
    // Comes after the option loop so that it sees the final size, whatever the order of the
    // options; 1280x721 fails for a format that needs even sides.
    if (media::NeedsEvenSize(format) && (s.Width % 2 || s.Height % 2))
      throw EUsageError("--size must be even in both directions for " + job.Out);
  } catch (const media::EMediaError& e) {
    throw EUsageError(e.what());
  }
  return job;
}

int RunExport(const TExportJob& job) {
  const std::vector<std::string> pictures = job.Folder.empty() ? job.Pictures : ListFolder(job.Folder);
  media::TShowExport show(job.Settings, pictures, LoadGraphic);
  TProgressBar bar;
  // Cleared before the handler goes in, so an interrupt from an earlier run cannot stop this one.
  GInterrupted = 0;
  auto previous = std::signal(SIGINT, OnInterrupt);
  show.OnSkip = [&](const std::string& path, const std::string& reason) {
    // The bridge's messages name the picture first.
    const std::string why = reason.rfind(path + ": ", 0) == 0 ? reason.substr(path.size() + 2) : reason;
    std::fprintf(stderr, "\rfadrix-render: skipped '%s': %s\n", path.c_str(), why.c_str());
  };
  // Returning false is how an interrupt reaches show.Run. The call with done equal to total forces
  // the last redraw and its line break.
  show.OnProgress = [&](long long done, long long total) {
    bar.Show(done, total, done == total);
    return GInterrupted == 0;
  };
  bool complete = false;
  {
    // The writer lives in this inner block, so it is destroyed before the interrupt message is
    // printed.
    media::TVideoWriter writer(job.Out, job.Settings.Width, job.Settings.Height, job.Settings.Fps);
    media::TVideoSink sink(writer);
    try {
      complete = show.Run(sink);
    } catch (...) {
      std::signal(SIGINT, previous);
      // Moves off the progress line, so the error reported by the caller starts on a line of its
      // own.
      std::fputc('\n', stderr);
      throw;
    }
    // An interrupted run leaves the block without Finish.
    if (complete) writer.Finish();
  }
  std::signal(SIGINT, previous);
  if (!complete) {
    std::fprintf(stderr, "\nfadrix-render: interrupted; nothing written\n");
    // The shell's convention for a process ended by a signal: 128 plus SIGINT's 2.
    return 130;
  }
  return 0;
}

}  // namespace fadrix::tools
