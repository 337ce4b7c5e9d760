#include "Run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "FrameQueue.h"
#include "ImageIO.h"
#include "Options.h"
#include "control/Fadrix.h"
#include "control/FrameLog.h"
#include "control/HeadlessWindow.h"
#include "qt/PictureFile.h"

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

void LoadInto(TPicture& picture, const std::string& path) {
  picture.SetGraphic(qt::LoadPicture(QString::fromStdString(path)));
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

// Frames waiting for the writer; a few keep it busy while the painter goes on.
constexpr std::size_t QueuedFrames = 3;

std::filesystem::path FrameName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", n);
  return name;
}

// The hidden folder a run's frames go to, beside the folder asked for, which
// it becomes once complete. Whatever it still holds when it goes is removed.
class TFrameFolder {
 public:
  explicit TFrameFolder(const std::string& outDir) : FName(outDir) {
    namespace fs = std::filesystem;
    fs::path target = fs::absolute(outDir).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();
    std::error_code ec;
    if (fs::exists(target, ec) && !fs::is_directory(target, ec)) Fail("not a folder");
    fs::create_directories(target.parent_path(), ec);
    if (ec) Fail(ec.message());
    // Made with the folder's usual permissions, which it keeps when renamed.
    const std::string stem = (target.parent_path() / ("." + target.filename().string() + ".partial-")).string();
    for (int attempt = 0; FTemp.empty(); ++attempt) {
      std::string name = stem + std::to_string(::getpid()) + "-" + std::to_string(attempt);
      if (::mkdir(name.c_str(), 0777) == 0)
        FTemp = name;
      else if (errno != EEXIST || attempt == 100)
        Fail(std::strerror(errno));
    }
    FTarget = target;
  }
  ~TFrameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FTemp, ec);
  }
  TFrameFolder(const TFrameFolder&) = delete;
  TFrameFolder& operator=(const TFrameFolder&) = delete;

  const std::filesystem::path& Path() const { return FTemp; }

  // The frames under the folder's own name: the whole folder when there is
  // none yet or it is empty, else file by file, each replacing its namesake.
  void Publish() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::rename(FTemp, FTarget, ec);
    if (!ec) return;
    if (!fs::is_directory(FTarget)) Fail(ec.message());
    for (const auto& entry : fs::directory_iterator(FTemp)) {
      fs::rename(entry.path(), FTarget / entry.path().filename(), ec);
      if (ec) Fail(ec.message());
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw EFileError("cannot write to '" + FName + "': " + why);
  }

  std::string FName;
  std::filesystem::path FTarget, FTemp;
};

// Runs `f` when the scope ends, however it ends.
template <typename F>
class TScopeExit {
 public:
  explicit TScopeExit(F f) : FF(std::move(f)) {}
  ~TScopeExit() { FF(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  F FF;
};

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

void WriteFrameFile(const QImage& frame, const std::filesystem::path& path) {
  SaveImageFile(frame, path.string());
}

int RunTransition(const TRunJob& job, const TFrameWriter& write) {
  TPicture picture, old, bg;
  LoadInto(picture, job.New);
  if (!job.Old.empty()) LoadInto(old, job.Old);
  if (!job.Bg.empty()) LoadInto(bg, job.Bg);
  std::optional<TFrameFolder> folder;
  if (!job.OutDir.empty()) folder.emplace(job.OutDir);
  std::optional<TFrameLog> log;
  if (!job.FrameLog.empty()) {
    try {
      log.emplace(job.FrameLog);
    } catch (const EFadrixError& e) {
      throw EFileError(e.what());
    }
  }
  const int w = job.ClientW ? job.ClientW : picture.Width();
  const int h = job.ClientH ? job.ClientH : picture.Height();

  // Everything the painting thread hands frames to outlives the control.
  TFrameQueue frames(QueuedFrames);
  std::thread writer;
  std::exception_ptr writeError;
  std::atomic<bool> writeFailed{false};
  std::optional<QImage> last;

  THeadlessWindow window(w, h);
  TSealedFadrix<TRunFadrix> f(window);
  // On every way out, first the hand-off is cut, so that a painter waiting
  // for room goes on, then the transition stops and nothing paints any more.
  TScopeExit cut([&] {
    frames.Cancel();
    try {
      f.Stop();
    } catch (...) {
    }
    window.OnPresent = nullptr;
    if (writer.joinable()) writer.join();
  });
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

  window.OnPresent = [&](const TRect&, THeadlessWindow::TPresentKind kind) {
    if (kind != THeadlessWindow::pkFrame) return;
    // Here the frame is on this window's "screen"; keeping a copy of it is
    // the host's part of presenting it.
    const auto drawn = TFrameClock::now();
    if (log) log->Drawn(f.FrameTimes(), drawn);
    if (log) log->Taken();
    if (folder) frames.Push(window.Surface());
    if (log) {
      const auto shown = TFrameClock::now();
      log->Shown(shown, shown - drawn);
    }
  };
  if (folder) {
    writer = std::thread([&] {
      try {
        int written = 0;
        while (auto frame = frames.Pop()) {
          write(*frame, folder->Path() / FrameName(++written));
          last = std::move(frame);
        }
      } catch (...) {
        writeError = std::current_exception();
        writeFailed = true;
        frames.Cancel();
      }
    });
  }
  auto say = [&](const std::string& line) {
    if (job.Trace) std::cout << line << '\n';
  };
  // The start screen (background, frame, OldPic) is painted before the first
  // frame, so every frame file shows the whole client area.
  f.OnStart = [&](TObject&, TBitmap&, TBitmap&) {
    say("start");
    window.Paint();
  };
  f.OnProgress = [&](TObject&) {
    say("progress " + std::to_string(f.ReportedProgress()));
    if (writeFailed) f.Stop();  // an inline transition ends here
  };
  f.OnComplete = [&](TObject&) { say("complete"); };
  f.OnStop = [&](TObject&) { say("stop"); };

  f.Execute();
  while (f.Busy() && !writeFailed) window.ProcessMessages(5);
  window.ProcessMessages(0);
  frames.Close();
  if (writer.joinable()) writer.join();
  if (writeError) std::rethrow_exception(writeError);
  if (folder) {
    if (last) write(*last, folder->Path() / "final.png");
    folder->Publish();
  }
  std::cout.flush();
  return 0;
}

}  // namespace fadrix::tools
