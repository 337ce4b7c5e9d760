// A control on a headless window, with a record of its events.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/Fadrix.h"
#include "control/HeadlessWindow.h"
#include "platform/Timer.h"

namespace fadrix::test {

// Exposes the engine's steps to the tests.
class TTestFadrixBase : public TCustomFadrix {
 public:
  using TCustomFadrix::TCustomFadrix;
  using TCustomFadrix::Advance;
  using TCustomFadrix::CaptureBackground;
  using TCustomFadrix::UpdateDisplayRect;
};
using TTestFadrix = TSealedFadrix<TTestFadrixBase>;

struct TEventRecord {
  std::string Name;      // start, progress, complete, stop, frame
  int Progress = 0;      // the control's Progress when raised
  bool OnUIThread = false;
};

// Window and Control are declared last, so they are destroyed first: the control goes, then its
// window, while the list and the mutex that its handlers write to still exist. Keep that order
// when adding members.
class ControlTest : public ::testing::Test {
 protected:
  explicit ControlTest(int width = 100, int height = 100, int border = 0)
      : Window(width, height, border), Control(std::make_unique<TTestFadrix>(Window)) {
    // Each test starts from style 0, whose frames are drawn through OnCustomDraw, and a delay of 1
    // ms that keeps timed runs short.
    Control->SetDelay(1);
    Control->SetStyle(0);
    Control->SetBounds(width, height);
    Hook(*Control);
  }

  // Records every engine event of c.
  void Hook(TTestFadrix& c) {
    // Each handler holds its own copy of this lambda, but c is kept by reference, so the handlers
    // must not outlive the control. The lock is needed because frame events can come from the
    // timer thread while the test reads the list.
    auto add = [this, &c](const char* name) {
      std::lock_guard lock(Mutex);
      Events.push_back({name, c.Progress(), std::this_thread::get_id() == UIThread});
    };
    c.OnStart = [add](TObject&, TBitmap&, TBitmap&) { add("start"); };
    c.OnProgress = [add](TObject&) { add("progress"); };
    c.OnComplete = [add](TObject&) { add("complete"); };
    c.OnStop = [add](TObject&) { add("stop"); };
    c.OnAfterNewFrame = [add](TObject&, TBitmap&, TBitmap&) { add("frame"); };
  }

  void ClearEvents() {
    std::lock_guard lock(Mutex);
    Events.clear();
  }
  // Returns a copy, so a caller can walk it while the timer thread goes on adding events. An empty
  // name selects every event.
  std::vector<TEventRecord> Recorded(const std::string& name) {
    std::lock_guard lock(Mutex);
    std::vector<TEventRecord> out;
    for (auto& e : Events)
      if (name.empty() || e.Name == name) out.push_back(e);
    return out;
  }
  std::vector<int> ProgressOf(const std::string& name) {
    std::vector<int> out;
    for (auto& e : Recorded(name)) out.push_back(e.Progress);
    return out;
  }
  int Count(const std::string& name) { return int(Recorded(name).size()); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& e : Recorded("")) out.push_back(e.Name);
    return out;
  }

  // Pumps the window until pred holds or the time is up.
  bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the clock, so one that already holds returns true without
    // pumping a message, even with a timeout of 0.
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Window.ProcessMessages(2);
    }
    return true;
  }
  bool RunToIdle(int timeoutMs = 5000) {
    return PumpUntil([this] { return !Control->Busy(); }, timeoutMs);
  }
  void PumpFor(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) Window.ProcessMessages(1);
  }

  void SetPicture(int w, int h, std::uint32_t bgrx) {
    TBitmap& b = Control->Picture().Bitmap();
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.SetPixel(x, y, bgrx);
  }

  // Taken when the fixture is built, so the thread that builds it must also be the one that pumps
  // the window.
  std::thread::id UIThread = std::this_thread::get_id();
  std::mutex Mutex;
  std::vector<TEventRecord> Events;
  THeadlessWindow Window;
  std::unique_ptr<TTestFadrix> Control;
};

}  // namespace fadrix::test
