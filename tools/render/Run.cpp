#include "Run.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>

#include "ImageIO.h"
#include "Options.h"
#include "control/Fadrix.h"
#include "control/FrameLog.h"
#include "control/HeadlessWindow.h"

namespace fadrix::tools {

namespace {

void ParseClient(const std::string& text, TRunJob& job) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw EUsageError("invalid size '" + text + "' for --client (WxH)");
  job.ClientW = ParseInt("--client", text.substr(0, x), 1, 16384);
  job.ClientH = ParseInt("--client", text.substr(x + 1), 1, 16384);
}

int ParseBgMode(const std::string& text) {
  const char* const names[] = {"none", "tiled", "stretched", "centered"};
  for (int i = 0; i < 4; ++i)
    if (text == names[i]) return i;
  throw EUsageError("invalid --bg-mode '" + text + "' (none, tiled, stretched or centered)");
}

TBitmap& LoadInto(TPicture& picture, const std::string& path) {
  auto bmp = std::make_unique<TBitmap>();
  std::string error;
  if (!LoadBitmapFile(path, *bmp, error)) throw EFileError(error);
  picture.SetGraphic(std::move(bmp));
  return picture.Bitmap();
}

// Reports the value of each TM_PROGRESS, which the handler would otherwise
// read after the timer thread has moved Progress on.
class TRunFadrix : public TCustomFadrix {
 public:
  using TCustomFadrix::TCustomFadrix;
  int ReportedProgress() const { return FPosted >= 0 ? FPosted : Progress(); }

 protected:
  void WndProc(TMessage& Message) override {
    FPosted = Message.Msg == TM_PROGRESS ? int(Message.WParam) : -1;
    TCustomFadrix::WndProc(Message);
    FPosted = -1;
  }

 private:
  int FPosted = -1;
};

// Copies of the surface after each painted frame, handed from the painting
// thread to the writer.
class TFrameQueue {
 public:
  void Push(const TBitmap& surface) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(surface);
    std::lock_guard lock(FMutex);
    FFrames.push_back(std::move(copy));
  }
  std::unique_ptr<TBitmap> Pop() {
    std::lock_guard lock(FMutex);
    if (FFrames.empty()) return nullptr;
    auto f = std::move(FFrames.front());
    FFrames.pop_front();
    return f;
  }

 private:
  std::mutex FMutex;
  std::deque<std::unique_ptr<TBitmap>> FFrames;
};

void Save(const TBitmap& bmp, const std::filesystem::path& path) {
  std::string error;
  if (!SaveBitmapFile(bmp, path.string(), error)) throw EFileError(error);
}

}  // namespace

TRunJob ParseRunJob(const std::vector<std::string>& args) {
  TRunJob job;
  TArgs a(args);
  while (!a.Done()) {
    const std::string o = a.NextOption();
    if (o == "--new") job.New = a.Value(o);
    else if (o == "--old") job.Old = a.Value(o);
    else if (o == "--out-dir") job.OutDir = a.Value(o);
    else if (o == "--trace") job.Trace = true;
    else if (o == "--frame-log") job.FrameLog = a.Value(o);
    else if (o == "--style") job.Style = ParseInt(o, a.Value(o), 0, EffectCount);
    else if (o == "--step") job.Step = ParseInt(o, a.Value(o), 0, 65535);
    else if (o == "--delay") job.Delay = ParseInt(o, a.Value(o), 0, 65535);
    else if (o == "--reverse") job.Reverse = true;
    else if (o == "--inline") job.Inline = true;
    else if (o == "--exact") job.Exact = true;
    else if (o == "--client") ParseClient(a.Value(o), job);
    else if (o == "--center") job.Center = true;
    else if (o == "--stretch") job.Stretch = true;
    else if (o == "--proportional") job.Proportional = true;
    else if (o == "--fit") job.Fit = true;
    else if (o == "--frame-width") job.FrameWidth = ParseInt(o, a.Value(o), 0, 4096);
    else if (o == "--frame-color") job.FrameColor = ParseColor(o, a.Value(o));
    else if (o == "--color") job.Color = ParseColor(o, a.Value(o));
    else if (o == "--bg") job.Bg = a.Value(o);
    else if (o == "--bg-mode") job.BgMode = ParseBgMode(a.Value(o));
    else throw EUsageError("unknown option " + o + " for --run");
  }
  if (job.New.empty()) throw EUsageError("--run needs --new");
  if (!job.OutDir.empty() && job.Trace) throw EUsageError("--run needs either --out-dir DIR or --trace");
  if (job.OutDir.empty() && !job.Trace && job.FrameLog.empty())
    throw EUsageError("--run needs --out-dir DIR, --trace or --frame-log FILE");
  return job;
}

int RunTransition(const TRunJob& job) {
  TPicture picture, old, bg;
  const TBitmap& pic = LoadInto(picture, job.New);
  if (!job.Old.empty()) LoadInto(old, job.Old);
  if (!job.Bg.empty()) LoadInto(bg, job.Bg);
  std::filesystem::path dir;
  if (!job.OutDir.empty()) {
    dir = job.OutDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir))
      throw EFileError("cannot write to '" + job.OutDir + "': " + (ec ? ec.message() : "not a folder"));
  }
  std::optional<TFrameLog> log;
  if (!job.FrameLog.empty()) {
    try {
      log.emplace(job.FrameLog);
    } catch (const EFadrixError& e) {
      throw EFileError(e.what());
    }
  }
  const int w = job.ClientW ? job.ClientW : pic.Width();
  const int h = job.ClientH ? job.ClientH : pic.Height();

  THeadlessWindow window(w, h);
  TSealedFadrix<TRunFadrix> f(window);
  f.SetBounds(w, h);
  window.HandleNeeded();
  window.SetAutoPaint(false);
  if (job.Color) f.SetColor(*job.Color);
  if (job.FrameColor) f.SetFrameColor(*job.FrameColor);
  f.SetFrameWidth(job.FrameWidth);
  f.SetCenter(job.Center);
  f.SetStretch(job.Stretch);
  f.SetProportional(job.Proportional);
  f.SetComposeAtDisplaySize(job.Fit);
  f.SetBgPicture(bg);
  f.SetBgMode(TBackgroundMode(job.BgMode));

  if (old.Graphic()) {
    // The screen a slideshow would leave: OLD shown whole.
    f.SetThreaded(false);
    f.SetStep(100);
    f.SetDelay(0);
    f.SetPicture(old);
    f.Execute();
  }
  f.SetPicture(picture);
  f.SetStyle(job.Style);
  f.SetStep(std::uint16_t(job.Step));
  f.SetDelay(std::uint16_t(job.Delay));
  f.SetReverse(job.Reverse);
  f.SetExactTiming(job.Exact);
  f.SetThreaded(!job.Inline);

  TFrameQueue frames;
  window.OnPresent = [&](const TRect&, THeadlessWindow::TPresentKind kind) {
    if (kind != THeadlessWindow::pkFrame) return;
    // Here the frame is on this window's "screen"; keeping a copy of it is
    // the host's part of presenting it.
    const auto drawn = TFrameClock::now();
    if (log) log->Drawn(f.FrameTimes(), drawn);
    if (log) log->Taken();
    if (!dir.empty()) frames.Push(window.Surface());
    if (log) {
      const auto shown = TFrameClock::now();
      log->Shown(shown, shown - drawn);
    }
  };
  auto say = [&](const std::string& line) {
    if (job.Trace) std::cout << line << '\n';
  };
  // The start screen (background, frame, OldPic) is painted before the first
  // frame, so every frame file shows the whole client area.
  f.OnStart = [&](TObject&, TBitmap&, TBitmap&) {
    say("start");
    window.Paint();
  };
  f.OnProgress = [&](TObject&) { say("progress " + std::to_string(f.ReportedProgress())); };
  f.OnComplete = [&](TObject&) { say("complete"); };
  f.OnStop = [&](TObject&) { say("stop"); };

  int written = 0;
  std::unique_ptr<TBitmap> last;
  auto drain = [&] {
    while (auto frame = frames.Pop()) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%04d.png", ++written);
      Save(*frame, dir / name);
      last = std::move(frame);
    }
  };
  f.Execute();
  while (f.Busy()) {
    window.ProcessMessages(5);
    drain();
  }
  window.ProcessMessages(0);
  drain();
  if (last) Save(*last, dir / "final.png");
  std::cout.flush();
  return 0;
}

}  // namespace fadrix::tools
