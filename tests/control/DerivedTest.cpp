// A control class of its own, derived from TCustomFadrix: its overrides of
// the frame hooks are called, on the composing thread, and destroying it in
// the middle of a timed transition never calls into its destroyed part. Run
// under ThreadSanitizer and AddressSanitizer, a frame that reached the
// derived object during its destruction shows up as a race or a use after
// free; the counter below catches it in the plain build.
#include <atomic>
#include <type_traits>

#include "ControlTestSupport.h"

namespace fadrix::test {
namespace {

std::atomic<int> GLateHooks{0};

class THookedFadrix : public TCustomFadrix {
 public:
  using TCustomFadrix::TCustomFadrix;
  ~THookedFadrix() override {
    FAlive = false;
    // A slow teardown: time for a stray frame to arrive.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }

  std::atomic<int> Before{0}, Custom{0}, After{0};
  std::atomic<int> OffUIThread{0};
  std::thread::id UIThread = std::this_thread::get_id();

 protected:
  void DoBeforeNewFrame(TBitmap& Picture, TBitmap& Screen) override {
    Touch(Before);
    TCustomFadrix::DoBeforeNewFrame(Picture, Screen);
  }
  void DoCustomDraw(TBitmap& Picture, TBitmap& Screen) override {
    Touch(Custom);
    TCustomFadrix::DoCustomDraw(Picture, Screen);
  }
  void DoAfterNewFrame(TBitmap& Picture, TBitmap& Screen) override {
    Touch(After);
    TCustomFadrix::DoAfterNewFrame(Picture, Screen);
  }

 private:
  // Uses members that the derived destructor takes away.
  void Touch(std::atomic<int>& count) {
    if (!FAlive.load()) ++GLateHooks;
    FScratch[std::size_t(count.load()) % FScratch.size()] = char(count.load());
    if (std::this_thread::get_id() != UIThread) ++OffUIThread;
    ++count;
  }

  std::atomic<bool> FAlive{true};
  std::vector<char> FScratch = std::vector<char>(256);
};

using THooked = TSealedFadrix<THookedFadrix>;

// An unsealed control class cannot be created: its destructor could not end
// the transition before its own members go.
static_assert(std::is_abstract_v<THookedFadrix>);
static_assert(std::is_abstract_v<TCustomFadrix>);
static_assert(!std::is_abstract_v<THooked>);
static_assert(!std::is_abstract_v<TFadrix>);

struct HookCase {
  const char* Name;
  bool Threaded;
  int Style;
  int Frames, CustomFrames;  // Step 25: 25, 50, 75, 100
};

const HookCase kHookCases[] = {
    {"inline_custom", false, 0, 4, 3},
    {"timed_custom", true, 0, 4, 3},
    {"inline_effect", false, 7, 4, 0},
    {"timed_effect", true, 7, 4, 0},
};

class DerivedTest : public ::testing::Test {
 protected:
  THeadlessWindow Window{40, 30};
};

TEST_F(DerivedTest, OverriddenFrameHooksAreCalledAndRaiseTheEvents) {
  for (const HookCase& c : kHookCases) {
    SCOPED_TRACE(c.Name);
    THooked f(Window);
    f.SetThreaded(c.Threaded);
    f.SetStyle(c.Style);
    f.SetStep(25);
    f.SetDelay(1);
    std::atomic<int> events{0};
    f.OnBeforeNewFrame = [&](TObject&, TBitmap&, TBitmap&) { ++events; };
    f.OnCustomDraw = [&](TObject&, TBitmap&, TBitmap&) { ++events; };
    f.OnAfterNewFrame = [&](TObject&, TBitmap&, TBitmap&) { ++events; };
    f.Picture().Bitmap().SetSize(12, 9);
    f.Execute();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (f.Busy() && std::chrono::steady_clock::now() < end) Window.ProcessMessages(2);
    ASSERT_FALSE(f.Busy());
    EXPECT_EQ(f.Before.load(), c.Frames);
    EXPECT_EQ(f.Custom.load(), c.CustomFrames);
    EXPECT_EQ(f.After.load(), c.Frames);
    EXPECT_EQ(events.load(), 2 * c.Frames + c.CustomFrames) << "the base methods raise the events";
    EXPECT_EQ(f.OffUIThread.load(), c.Threaded ? 2 * c.Frames + c.CustomFrames : 0);
  }
}

TEST_F(DerivedTest, DestroyedMidTransitionNoHookReachesTheDestroyedPart) {
  GLateHooks = 0;
  int midway = 0;
  for (int round = 0; round < 60; ++round) {
    auto f = std::make_unique<THooked>(Window);
    f->SetStyle(round % 2 ? 0 : 51);
    f->SetStep(1);
    f->SetDelay(1);
    f->Picture().Bitmap().SetSize(16, 12);
    f->Execute();
    // A few frames in, at a different moment each round.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (f->Before.load() < 1 + round % 4 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::this_thread::sleep_for(std::chrono::microseconds(150 * (round % 5)));
    midway += f->Busy() && f->Before.load() > 0;
    f.reset();
    EXPECT_EQ(ActiveTimerCount(), 0);
  }
  EXPECT_EQ(GLateHooks.load(), 0);
  EXPECT_GT(midway, 0) << "some rounds must end during the transition";
  Window.ProcessMessages(0);
}

}  // namespace
}  // namespace fadrix::test
