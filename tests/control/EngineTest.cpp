// The frame loop: sequences, timing, threads, modes and the ends of a
// transition.
#include <atomic>

#include "ControlTestSupport.h"
#include "effects/Compose.h"
#include "support/TestSupport.h"

namespace fadrix::test {
namespace {

// Includes the end only when the steps land on it: Range(6, 96, 6) gives 16 values, and Range(94,
// 4, -6) also gives 16. The step must not be 0.
std::vector<int> Range(int from, int to, int step) {
  std::vector<int> out;
  for (int p = from; step > 0 ? p <= to : p >= to; p += step) out.push_back(p);
  return out;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Frames lists the Progress value of each composed frame. The starting value, 0 or 100 in reverse,
// is not in it, because it is not a step.
struct SequenceCase {
  const char* Name;
  int Step;
  bool Reverse;
  std::vector<int> Frames;
};

// The last step is cut to the end of the range: after 96 a step of 6 would give 102, so the frame
// is 100, and in reverse 4 is followed by 0 instead of -2.
const SequenceCase kSequences[] = {
    {"step6", 6, false, Concat(Range(6, 96, 6), {100})},
    {"step6_back", 6, true, Concat(Range(94, 4, -6), {0})},
    {"step3", 3, false, Concat(Range(3, 99, 3), {100})},
    {"step100", 100, false, {100}},
    {"step100_back", 100, true, {0}},
};

class SequenceTest : public ControlTest, public ::testing::WithParamInterface<bool> {};

// The same control runs through all the cases, so each one sets every property it depends on and
// clears the events first.
TEST_P(SequenceTest, FramesAndEventsInOrder) {
  const bool threaded = GetParam();
  for (const auto& c : kSequences) {
    SCOPED_TRACE(c.Name);
    ClearEvents();
    Control->SetThreaded(threaded);
    Control->SetStep(c.Step);
    Control->SetReverse(c.Reverse);
    SetPicture(8, 6, 0x00112233);
    Control->Execute();
    ASSERT_TRUE(RunToIdle());
    EXPECT_EQ(ProgressOf("frame"), c.Frames);
    std::vector<std::string> expected{"start"};
    // One progress event is expected for each frame in both modes. In timed mode too, none may be
    // merged or lost on the way to the user-interface thread.
    for (std::size_t i = 0; i < c.Frames.size(); ++i) expected.push_back("progress");
    expected.push_back("complete");
    expected.push_back("stop");
    std::vector<std::string> names;
    for (auto& e : Recorded(""))
      if (e.Name != "frame") names.push_back(e.Name);
    EXPECT_EQ(names, expected);
    for (auto& e : Recorded("")) {
      if (e.Name != "frame") {
        EXPECT_TRUE(e.OnUIThread) << e.Name;
      }
    }
    for (auto& e : Recorded("frame")) EXPECT_EQ(e.OnUIThread, !threaded);
    // The record reads Progress when the handler runs. In timed mode that is when the message is
    // pumped, and the timer may have composed another frame by then, so the values are compared
    // inline only.
    if (!threaded) {
      EXPECT_EQ(ProgressOf("progress"), c.Frames);
    }
    EXPECT_EQ(Control->Progress(), c.Reverse ? 0 : 100);
    EXPECT_EQ(ActiveTimerCount(), 0);
  }
  // The timer period requested for timed runs must be given back as well, not just the timer
  // itself.
  EXPECT_EQ(ActivePeriodCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, SequenceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Timed" : "Inline"; });

// A clock the test moves by hand.
std::atomic<DWORD> GFakeTick{0};
DWORD FakeTick() { return GFakeTick.load(); }

class FakeClockTest : public ControlTest {
 protected:
  // The hook outlives a test unless it is reset, so the destructor restores the real clock for the
  // tests that follow.
  FakeClockTest() { SetTickCountHook(&FakeTick); }
  ~FakeClockTest() override { SetTickCountHook(nullptr); }
};

TEST_F(FakeClockTest, ExactTimingScalesTheStepByElapsedTime) {
  Control->SetStep(4);
  Control->SetDelay(40);
  // Manual keeps the transition paused at 0, so the calls to Advance below are the only thing that
  // moves Progress.
  Control->SetManual(true);
  SetPicture(8, 6, 0);
  Control->Execute();
  struct Step {
    DWORD Tick;
    bool Exact;
    int Expected;
  };
  // The rows build on each other, because each one starts from the Progress and the tick left by
  // the row before. With Step 4 and Delay 40, 80 ms give 4 * 80 / 40 = 8, so 4 becomes 12. The
  // last row counts 0x40 - 0xFFFFFFF0 in unsigned arithmetic, which is 0x50, or 80 ms.
  const Step steps[] = {
      {1000, false, 4},        // plain step; the clock is read all the same
      {1080, true, 12},        // 80 ms at Delay 40: twice the step
      {1084, true, 12},        // 4 ms rounds to a step of 0
      {1128, true, 16},        // 44 ms since the last tick, not 48: 4.4 -> 4
      {0xFFFFFFF0u, false, 20},
      {0x00000040u, true, 28},  // 80 ms across the wrap
  };
  for (const auto& s : steps) {
    GFakeTick = s.Tick;
    Control->SetExactTiming(s.Exact);
    Control->Advance();
    EXPECT_EQ(Control->Progress(), s.Expected) << "tick " << s.Tick;
  }
  // A delay of 0 gives nothing to scale by, so the 500 ms that passed are ignored and the plain
  // step takes 28 to 32.
  Control->SetDelay(0);
  GFakeTick = GFakeTick + 500;
  Control->Advance();
  EXPECT_EQ(Control->Progress(), 32) << "ExactTiming with Delay 0 takes Step";
  Control->Stop();
}

// ExpectedDelay is what the Delay property reads after the start, and TimerRuns tells whether a
// timer exists at that moment.
struct CapsCase {
  const char* Name;
  TDevCapsHook Caps;
  int Delay;
  int ExpectedDelay;
  bool TimerRuns;
};

// With a range of 1 to 25, a delay of 40 is cut to 25.
MMRESULT CapsMax25(TIMECAPS* c) {
  *c = {1, 25};
  return TIMERR_NOERROR;
}
// With a range of 50 to 1000, a delay of 40 is raised to 50.
MMRESULT CapsMin50(TIMECAPS* c) {
  *c = {50, 1000};
  return TIMERR_NOERROR;
}
// Fails without filling in the structure, so the control has no bounds to work with; the case
// expects a delay of 0 and no timer.
MMRESULT CapsFail(TIMECAPS*) { return TIMERR_NOCANDO; }

const CapsCase kCaps[] = {
    {"above_max", &CapsMax25, 40, 25, true},
    {"below_min", &CapsMin50, 40, 50, true},
    {"default_bounds", nullptr, 40, 40, true},
    {"caps_unreadable", &CapsFail, 40, 0, false},
};

TEST_F(ControlTest, TimerStartClampsDelayToTheDeviceBounds) {
  for (const auto& c : kCaps) {
    SCOPED_TRACE(c.Name);
    SetTimeDevCapsHook(c.Caps);
    Control->SetDelay(c.Delay);
    // At step 1 a transition needs 100 frames, about 2.5 seconds even at the shortest clamped
    // delay of 25 ms, so the timer is surely still running when it is counted.
    Control->SetStep(1);
    SetPicture(4, 4, 0);
    Control->Execute();
    EXPECT_EQ(Control->Delay(), c.ExpectedDelay);
    EXPECT_EQ(ActiveTimerCount(), c.TimerRuns ? 1 : 0);
    if (!c.TimerRuns) {
      // No timer: the transition waits at its start until stopped.
      PumpFor(20);
      EXPECT_TRUE(Control->Busy());
      EXPECT_EQ(Control->Progress(), 0);
    }
    Control->Stop();
    // The hook is removed before the last checks, and the delay must not spring back to the value
    // asked for.
    SetTimeDevCapsHook(nullptr);
    EXPECT_EQ(Control->Delay(), c.ExpectedDelay) << "the clamp stays in the property";
    EXPECT_EQ(ActiveTimerCount(), 0);
    EXPECT_EQ(ActivePeriodCount(), 0);
  }
}

TEST_F(ControlTest, ExecuteWithoutPictureOrWhileBusyDoesNothing) {
  Control->Execute();
  EXPECT_FALSE(Control->Busy());
  EXPECT_TRUE(Names().empty());

  // Paused, the first transition is still busy when Execute is called again, so the second call
  // has something to be refused by.
  Control->SetManual(true);
  SetPicture(4, 4, 0);
  Control->Execute();
  Control->Execute();
  EXPECT_EQ(Count("start"), 1);
  Control->Stop();
}

TEST_F(ControlTest, ManualModeIsPausedUntilAutomaticAgain) {
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "timed" : "inline");
    ClearEvents();
    Control->SetThreaded(threaded);
    Control->SetManual(true);
    SetPicture(6, 4, 0x000000FF);
    Control->Execute();
    EXPECT_TRUE(Control->Busy());
    EXPECT_EQ(Count("start"), 1);
    EXPECT_EQ(Count("progress"), 0);
    EXPECT_EQ(Control->Progress(), 0);

    // Counted after Execute, so the checks below measure only the frames that SetProgress adds.
    const int framesBefore = Count("frame");
    Control->SetProgress(50);
    EXPECT_EQ(Count("frame"), framesBefore + 1);
    // SetProgress composes on the calling thread, so its event is there before any message is
    // pumped, even when Threaded is set.
    EXPECT_EQ(Names().back(), "progress") << "raised at once";
    EXPECT_TRUE(Recorded("progress").back().OnUIThread);
    Control->SetProgress(50);
    EXPECT_EQ(Count("frame"), framesBefore + 1) << "the same value again does nothing";
    // Values above 100 are cut to 100. Reaching the end this way does not complete a paused
    // transition.
    Control->SetProgress(150);
    EXPECT_EQ(Control->Progress(), 100);
    PumpFor(20);
    EXPECT_TRUE(Control->Busy()) << "a paused transition never completes by itself";
    EXPECT_EQ(Count("complete"), 0);

    // With Progress already at 100, going back to automatic has only the completion left to do. In
    // timed mode that comes through the message queue, hence the pumping.
    Control->SetManual(false);
    ASSERT_TRUE(RunToIdle());
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(Count("stop"), 1);
    EXPECT_EQ(Control->Progress(), 100);
    Control->SetManual(false);
  }
}

TEST_F(ControlTest, ProgressWrittenWhileIdleDoesNothing) {
  Control->SetProgress(30);
  EXPECT_EQ(Control->Progress(), 0);
  EXPECT_TRUE(Names().empty());
}

// The third frame is held for 30 ms on the timer thread. Stop, called meanwhile, must not return
// before that frame is done, or a caller could free what the frame still uses.
TEST_F(ControlTest, StopDuringTimedTransitionEndsAfterTheFrameInFlight) {
  Control->SetStep(1);
  Control->SetDelay(5);
  std::atomic<bool> inFrame{false}, frameDone{false};
  std::atomic<int> frames{0};
  Control->OnAfterNewFrame = [&](TObject&, TBitmap&, TBitmap&) {
    if (++frames == 3) {
      inFrame = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      frameDone = true;
    }
  };
  SetPicture(8, 8, 0);
  Control->Execute();
  ASSERT_TRUE(PumpUntil([&] { return inFrame.load(); }));
  Control->Stop();
  EXPECT_TRUE(frameDone) << "Stop returned while a frame was being composed";
  const int atStop = frames;
  EXPECT_FALSE(Control->Busy());
  // Thirty milliseconds are six delays of 5 ms, enough for a timer left running to show itself
  // with another frame.
  PumpFor(30);
  EXPECT_EQ(frames, atStop) << "a frame followed Stop";
  EXPECT_EQ(Count("complete"), 0);
  EXPECT_EQ(Count("stop"), 1);
  EXPECT_EQ(ActiveTimerCount(), 0);
  Control->Stop();
  EXPECT_EQ(Count("stop"), 1) << "Stop while idle";
}

TEST_F(ControlTest, StopFromAHandlerEndsTheInlineLoop) {
  Control->SetThreaded(false);
  Control->SetStep(10);
  // Keeps the fixture's handler and calls it first, so the event at 30 is still recorded before
  // Stop ends the transition.
  auto record = Control->OnProgress;
  Control->OnProgress = [&](TObject& s) {
    record(s);
    if (Control->Progress() == 30) Control->Stop();
  };
  SetPicture(8, 8, 0);
  Control->Execute();
  EXPECT_FALSE(Control->Busy());
  EXPECT_EQ(ProgressOf("frame"), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(Count("stop"), 1);
  EXPECT_EQ(Count("complete"), 0);
  // Stop leaves Progress where it was and does not jump to the end.
  EXPECT_EQ(Control->Progress(), 30);
}

TEST_F(ControlTest, StopFromAHandlerDuringTheInlineWaitEndsTheLoop) {
  Control->SetThreaded(false);
  Control->SetStep(10);
  // The inline loop delivers messages while it waits between frames. The click posted in frame 2
  // arrives in that wait, and its handler calls Stop before a third frame is composed.
  Control->SetDelay(20);
  int frames = 0;
  Control->OnAfterNewFrame = [&](TObject&, TBitmap&, TBitmap&) {
    // A message that a handler will answer with Stop during the wait.
    if (++frames == 2) Window.PostMessage(WM_LBUTTONUP, 0, 0);
  };
  SetPicture(8, 8, 0);
  // A click, as an application handler that runs during the wait.
  Control->OnClick = [&](TObject&) { Control->Stop(); };
  Control->Execute();
  EXPECT_FALSE(Control->Busy());
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(Count("stop"), 1);
  EXPECT_EQ(Count("complete"), 0);
}

TEST_F(ControlTest, StopFromAFrameHandlerEndsTheTransitionUnderIt) {
  for (bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "manual" : "inline");
    ClearEvents();
    Control->SetThreaded(false);
    Control->SetManual(manual);
    Control->SetStep(10);
    // Stop is called here from inside the frame being composed, so the control must keep both
    // bitmaps alive until the handlers return; the copy below uses them after the stop.
    Control->OnCustomDraw = [&](TObject&, TBitmap& picture, TBitmap& screen) {
      if (Control->Progress() == 30) Control->Stop();
      // Still drawable: the frame keeps its bitmaps.
      BitBlt(screen.Canvas().Handle(), 0, 0, 2, 2, picture.Canvas().Handle(), 0, 0, SRCCOPY);
    };
    SetPicture(8, 8, 0);
    Control->Execute();
    // The manual run sets 10 to 50 by hand. The transition ends at 30, so the writes of 40 and 50
    // meet an idle control and do nothing.
    for (int p = 10; manual && p <= 50; p += 10) Control->SetProgress(std::uint8_t(p));
    EXPECT_FALSE(Control->Busy());
    // The frame at 30 was stopped before it was finished, so it reports no progress.
    EXPECT_EQ(ProgressOf("progress"), (std::vector<int>{10, 20}));
    EXPECT_EQ(Count("stop"), 1);
    EXPECT_EQ(Count("complete"), 0);
    Control->OnCustomDraw = nullptr;
  }
}

TEST_F(ControlTest, ManualFromAHandlerEndsTheInlineLoopAfterOneMoreFrame) {
  Control->SetThreaded(false);
  Control->SetStep(10);
  Control->SetDelay(5);
  // The click arrives in the wait after the frame at 20. The loop still composes 30 and then
  // returns from Execute with the transition paused, so Busy stays true and no stop event is
  // raised.
  Control->OnClick = [&](TObject&) { Control->SetManual(true); };
  auto record = Control->OnAfterNewFrame;
  Control->OnAfterNewFrame = [&](TObject& s, TBitmap& p, TBitmap& m) {
    record(s, p, m);
    if (Control->Progress() == 20) Window.PostMessage(WM_LBUTTONUP, 0, 0);
  };
  SetPicture(8, 8, 0);
  Control->Execute();
  EXPECT_TRUE(Control->Busy());
  EXPECT_EQ(ProgressOf("frame"), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(Count("stop"), 0);
  Control->Stop();
  EXPECT_EQ(Count("stop"), 1);
}

TEST_F(ControlTest, WindowDestroyedDuringTheInlineLoop) {
  Control->SetThreaded(false);
  Control->SetStep(10);
  auto record = Control->OnProgress;
  Control->OnProgress = [&](TObject& s) {
    record(s);
    // The window goes away under the running loop. The transition has to end as stopped, not
    // completed, and Execute has to return.
    if (Control->Progress() == 40) Window.DestroyHandle();
  };
  SetPicture(8, 8, 0);
  Control->Execute();
  EXPECT_FALSE(Control->Busy());
  EXPECT_EQ(Count("stop"), 1);
  EXPECT_EQ(Count("complete"), 0);
}

TEST_F(ControlTest, LateCompleteNeverEndsALaterTransition) {
  Control->SetStep(100);
  Control->SetDelay(2);
  SetPicture(8, 8, 0);
  Control->Execute();
  // The timer reaches the end; its messages wait in the queue.
  for (int i = 0; i < 5000 && Window.QueuedMessages() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Nothing has been pumped so far, so both messages of the single frame, its progress and its
  // completion, belong to a transition that is about to be stopped.
  ASSERT_EQ(Window.QueuedMessages(), 2);
  Control->Stop();
  Control->SetManual(true);
  Control->Execute();  // the next transition, paused
  // Whatever is left from the first transition would be delivered here. It must not complete the
  // second one, which is paused and can end only through a call.
  PumpFor(20);
  EXPECT_TRUE(Control->Busy());
  EXPECT_EQ(Count("complete"), 0);
  EXPECT_EQ(Count("stop"), 1);
  EXPECT_EQ(Count("start"), 2);
  Control->Stop();
  EXPECT_EQ(Count("stop"), 2);
}

// Manual or Threaded changed while the timer thread composes: every frame of
// the timer thread still reports on the user-interface thread.
TEST_F(ControlTest, ProgressOfTimerFramesReachesTheUIThreadAfterModeChanges) {
  for (int change = 0; change < 2; ++change) {
    SCOPED_TRACE(change == 0 ? "manual" : "threaded");
    ClearEvents();
    Control->SetManual(false);
    Control->SetThreaded(true);
    Control->SetStep(2);
    std::atomic<bool> inFrame{false}, release{false};
    std::atomic<int> frames{0};
    Control->OnAfterNewFrame = [&](TObject&, TBitmap&, TBitmap&) {
      ++frames;
      // Holds the third frame on the timer thread until the mode has changed, so the change is
      // certain to fall in the middle of a frame.
      if (frames == 3) {
        inFrame = true;
        while (!release) std::this_thread::yield();
      }
    };
    SetPicture(8, 8, 0);
    Control->Execute();
    ASSERT_TRUE(PumpUntil([&] { return inFrame.load(); }));
    // A third thread is needed because the user-interface thread can be blocked inside the setter,
    // waiting for this very frame. It watches for the new value of the property and then lets the
    // frame go, so the setter must store the value before it waits.
    std::thread releaser([&] {
      while (change == 0 ? !Control->Manual() : Control->Threaded()) std::this_thread::yield();
      release = true;
    });
    if (change == 0) {
      Control->SetManual(true);  // waits for the frame in flight
    } else {
      Control->SetThreaded(false);
    }
    releaser.join();
    if (change == 0) {
      PumpFor(20);
      // The frame in flight and the ones before it must all be reported, though the transition is
      // paused by now.
      EXPECT_EQ(Count("progress"), frames.load());
    } else {
      ASSERT_TRUE(RunToIdle());
      EXPECT_EQ(Count("progress"), frames.load());
      EXPECT_EQ(Count("complete"), 1);
    }
    for (auto& e : Recorded("progress")) EXPECT_TRUE(e.OnUIThread);
    Control->Stop();
  }
}

TEST_F(ControlTest, ErrorInATimerFrameEndsTheTransitionAndIsReported) {
  Control->SetStep(5);
  // With a step of 5 the fourth frame, at 20, throws on the timer thread. The exception has to be
  // carried to the message pump, where OnError receives it.
  Control->OnAfterNewFrame = [&](TObject&, TBitmap&, TBitmap&) {
    if (Control->Progress() >= 20) throw std::runtime_error("frame failed");
  };
  SetPicture(8, 8, 0);
  std::string reported;
  Control->OnError = [&](TObject&, std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      reported = x.what();
    }
  };
  Control->Execute();
  ASSERT_TRUE(RunToIdle());
  EXPECT_EQ(reported, "frame failed");
  EXPECT_EQ(ActiveTimerCount(), 0);
  EXPECT_EQ(ActivePeriodCount(), 0);
  // An error ends the transition without a stop or complete event, so OnError is the only notice
  // an application gets.
  EXPECT_EQ(Count("stop"), 0);
  EXPECT_EQ(Count("complete"), 0);

  // Without a handler the error leaves the message pump, as an inline one
  // leaves Execute.
  Control->OnError = nullptr;
  Control->Execute();
  // The exception comes out of ProcessMessages inside PumpUntil, and the control must already be
  // idle when it does.
  EXPECT_THROW(RunToIdle(), std::runtime_error);
  EXPECT_FALSE(Control->Busy());
  EXPECT_EQ(ActiveTimerCount(), 0);
}

TEST_F(ControlTest, ErrorInlineLeavesExecuteAndKeepsMedia) {
  Control->SetThreaded(false);
  Control->SetStep(50);
  SetPicture(8, 8, 0x00FF0000);
  Control->Execute();
  ASSERT_FALSE(Control->Busy());
  ClearEvents();
  Control->OnCustomDraw = [](TObject&, TBitmap&, TBitmap&) { throw std::runtime_error("draw"); };
  // The first transition ran to its end, so Media holds a whole frame. The second one fails in its
  // first custom draw, and Media must keep its size of 8 afterwards.
  Control->OnAfterNewFrame = nullptr;
  SetPicture(8, 8, 0x000000FF);
  EXPECT_THROW(Control->Execute(), std::runtime_error);
  EXPECT_FALSE(Control->Busy());
  EXPECT_EQ(Count("stop"), 0);
  EXPECT_EQ(Control->Media().Width(), 8);
}

TEST_F(ControlTest, DestroyedInTheMiddleOfATimedTransition) {
  for (int round = 0; round < 20; ++round) {
    Control->SetStep(1);
    SetPicture(16, 16, 0);
    Control->Execute();
    // The pause varies from 0 to 3 ms, while 100 steps at 1 ms take far longer, so the control is
    // destroyed at different points of a running transition.
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
    ClearEvents();
    Control.reset();
    // A frame in flight may finish; nothing is notified.
    EXPECT_EQ(Count("stop") + Count("complete") + Count("progress"), 0);
    EXPECT_EQ(ActiveTimerCount(), 0);
    Control = std::make_unique<TTestFadrix>(Window);
    Control->SetDelay(1);
    Hook(*Control);
  }
  // The controls destroyed above shared this window, so messages they posted may still be queued.
  // Delivering them now must not reach any handler.
  PumpFor(5);
  EXPECT_EQ(Count("stop") + Count("complete") + Count("progress"), 0);
}

TEST_F(ControlTest, StyleZeroWithoutHandlerShowsTheOldPictureUntilTheEnd) {
  Control->SetThreaded(false);
  Control->SetStep(25);
  SetPicture(6, 4, 0x00FF0000);
  Control->Execute();  // from the background to blue
  SetPicture(6, 4, 0x0000FF00);
  std::vector<std::uint32_t> centre;
  Control->OnAfterNewFrame = [&](TObject&, TBitmap&, TBitmap& screen) {
    // The point (3, 2) lies in the middle of the 6 by 4 picture, and the mask drops the unused top
    // byte. The frames are 25, 50, 75 and 100, and only the last shows the new picture.
    centre.push_back(screen.Pixel(3, 2) & 0xFFFFFF);
  };
  Control->Execute();
  EXPECT_EQ(centre, (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00}));
}

TEST_F(ControlTest, ReverseEndsOnTheOldPicture) {
  Control->SetThreaded(false);
  Control->SetStep(50);
  SetPicture(6, 4, 0x00FF0000);
  Control->Execute();
  Control->SetReverse(true);
  SetPicture(6, 4, 0x0000FF00);
  std::uint32_t startScreen = 0;
  int startProgress = -1;
  Control->OnStart = [&](TObject&, TBitmap&, TBitmap& screen) {
    // In reverse the transition starts with Progress at 100, yet Media still holds the old picture
    // at this moment, as nothing has been composed.
    startScreen = Control->Media().Pixel(0, 0) & 0xFFFFFF;
    startProgress = Control->Progress();
    (void)screen;
  };
  Control->Execute();
  EXPECT_EQ(startProgress, 100);
  EXPECT_EQ(startScreen, 0xFF0000u);
  EXPECT_EQ(Control->Progress(), 0);
  EXPECT_EQ(Control->Media().Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
}

struct StartCase {
  const char* Name;
  bool OverDraw;
  int SecondW, SecondH;
  bool FromLastFrame;
};

// The last frame serves as the start only with OverDraw on and a picture of the same size; 7 by 4
// after 6 by 4 goes back to the background.
const StartCase kStarts[] = {
    {"overdraw_same_size", true, 6, 4, true},
    {"no_overdraw", false, 6, 4, false},
    {"overdraw_other_size", true, 7, 4, false},
};

TEST_F(ControlTest, SecondTransitionStartsFromLastFrameOrBackground) {
  for (const auto& c : kStarts) {
    SCOPED_TRACE(c.Name);
    // A new control has no last frame, so the first transition of each case must start from the
    // plain colour, RGB(10, 20, 30) or 0x0A141E in a pixel.
    Control = std::make_unique<TTestFadrix>(Window);
    Control->SetThreaded(false);
    Control->SetDelay(0);
    Control->SetStep(100);
    Control->SetColor(RGB(10, 20, 30));
    Control->SetOverDraw(c.OverDraw);
    std::uint32_t start = 0;
    Control->OnStart = [&](TObject&, TBitmap&, TBitmap& screen) { start = screen.Pixel(0, 0) & 0xFFFFFF; };
    SetPicture(6, 4, 0x00ABCDEF);
    Control->Execute();
    EXPECT_EQ(start, 0x000A141Eu) << "the first starts from the background";
    SetPicture(c.SecondW, c.SecondH, 0x00123456);
    Control->Execute();
    EXPECT_EQ(start, c.FromLastFrame ? 0x00ABCDEFu : 0x000A141Eu);
  }
}

// A frame put in place of the picture shown: on screen at once, the start of
// the next transition; refused whenever the screen does not hold the
// picture whole (during a transition, after one stopped or ended in
// reverse, for a frame of another size, on an empty screen).
TEST_F(ControlTest, ShowFrameReplacesThePictureShownWholeOnly) {
  Control->SetThreaded(false);
  Control->SetDelay(0);
  Control->SetStep(50);
  Control->SetColor(RGB(10, 20, 30));
  TBitmap frame(6, 4), other(7, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) frame.SetPixel(x, y, 0x00112233);
  EXPECT_FALSE(Control->ShowFrame(frame)) << "nothing shown yet";

  SetPicture(6, 4, 0x00FF0000);
  Control->Execute();
  EXPECT_FALSE(Control->ShowFrame(other));
  ASSERT_TRUE(Control->ShowFrame(frame));
  EXPECT_EQ(Control->Media().Pixel(2, 2) & 0xFFFFFF, 0x112233u);
  // Media has its own origin while the surface is the whole window, so the point is moved by the
  // corner of DisplayRect. No message is pumped before this check, which shows that ShowFrame
  // painted by itself.
  EXPECT_EQ(Window.Surface().Pixel(Control->DisplayRect().Left + 2, Control->DisplayRect().Top + 2) & 0xFFFFFF,
            0x112233u)
      << "painted at once";
  TBitmap quiet(6, 4);
  quiet.SetPixel(2, 2, 0x00445566);
  ASSERT_TRUE(Control->ShowFrame(quiet, false));
  EXPECT_EQ(Control->Media().Pixel(2, 2) & 0xFFFFFF, 0x445566u);
  EXPECT_EQ(Window.Surface().Pixel(Control->DisplayRect().Left + 2, Control->DisplayRect().Top + 2) & 0xFFFFFF,
            0x112233u)
      << "left to the host";
  // After the quiet call Media and the window differ. Showing the first frame again brings them
  // together before the next transition.
  ASSERT_TRUE(Control->ShowFrame(frame));

  std::uint32_t start = 0;
  bool refusedWhileBusy = false;
  Control->OnStart = [&](TObject&, TBitmap&, TBitmap& screen) {
    start = screen.Pixel(0, 0) & 0xFFFFFF;
    // OnStart runs when the transition is already busy, so the refusal is tested from inside it.
    refusedWhileBusy = !Control->ShowFrame(frame);
  };
  SetPicture(6, 4, 0x0000FF00);
  Control->Execute();
  EXPECT_EQ(start, 0x112233u) << "the transition starts from the frame on screen";
  EXPECT_TRUE(refusedWhileBusy);

  Control->SetReverse(true);  // ends on the old screen, not the picture
  Control->Execute();
  EXPECT_FALSE(Control->ShowFrame(frame));
  Control->SetReverse(false);

  Control->SetManual(true);  // stopped half-way
  Control->Execute();
  // The screen is now part way between two pictures and stays so after Stop, so it holds no whole
  // picture to replace.
  Control->SetProgress(50);
  Control->Stop();
  EXPECT_FALSE(Control->ShowFrame(frame));
}

// The renderer and the benchmarks compose through ComposeEffectFrame; the
// control's own frames must be exactly that, for every style, with the
// frame events in the hooks' places.
TEST_F(ControlTest, FramesAreTheSharedComposition) {
  Control->SetThreaded(false);
  Control->SetDelay(0);
  Control->SetStep(100);
  Control->Picture().Bitmap().SetSize(23, 17);
  FillNoise(Control->Picture().Bitmap(), 11);
  Control->Execute();  // the old screen: a last frame to draw over
  // Paused from here on, so each SetProgress composes exactly one frame, which can be compared
  // with the shared function.
  Control->SetManual(true);
  FillNoise(Control->Picture().Bitmap(), 12);
  TBitmap pic, oldPic;
  Control->OnStart = [&](TObject&, TBitmap& picture, TBitmap& screen) {
    pic.Assign(picture);
    pic.SetHandle(picture.Handle());  // some effects seed from it
    oldPic.Assign(screen);
  };
  Control->OnAfterNewFrame = nullptr;
  Control->Execute();
  ASSERT_EQ(pic.Width(), 23);
  TBitmap expected(23, 17);
  for (int style = 1; style <= EffectCount; ++style) {
    Control->SetStyle(style);
    // The paused transition still stands at 99 from the style before, so setting 1 is a real
    // change. Setting the same value again would compose nothing.
    for (int p : {1, 37, 99}) {
      SCOPED_TRACE("style " + std::to_string(style) + " progress " + std::to_string(p));
      // Some effects draw random numbers. The seed is set before each of the two compositions, so
      // both consume the same sequence.
      SetRandSeed(5);
      ComposeEffectFrame(expected, oldPic, pic, style, p);
      SetRandSeed(5);
      Control->SetProgress(std::uint8_t(p));
      ASSERT_TRUE(BitmapsEqual(Control->Media(), expected, "shared-style" + std::to_string(style)));
    }
  }
  // Style 0: the control's frame events are the hooks.
  std::vector<std::string> order;
  auto draw = [&](const char* name, std::uint32_t colour) {
    return [&order, name, colour](TObject&, TBitmap&, TBitmap& screen) {
      order.emplace_back(name);
      // The column is the hook's place in the order, 1 to 3, so the pixels in Media prove the
      // order as well as that all three drew on the same bitmap.
      screen.SetPixel(int(order.size()), 0, colour);
    };
  };
  Control->OnBeforeNewFrame = draw("before", 0x0000FF);
  Control->OnCustomDraw = draw("custom", 0x00FF00);
  Control->OnAfterNewFrame = draw("after", 0xFF0000);
  Control->SetStyle(0);  // recomposes the paused frame
  // The style change has already run the hooks for the recomposed frame, so those entries are
  // dropped before the one under test.
  order.clear();
  Control->SetProgress(50);
  EXPECT_EQ(order, (std::vector<std::string>{"before", "custom", "after"}));
  // The colours follow the columns: 0x0000FF at 1, 0x00FF00 at 2 and 0xFF0000 at 3.
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(Control->Media().Pixel(x, 0) & 0xFFFFFF, (0xFFu << (8 * (x - 1))));
  Control->Stop();
}

}  // namespace
}  // namespace fadrix::test

namespace fadrix::test {
namespace {

// Takes every frame and keeps what it would show, copying from Media only
// where the control says the frame changed since the one taken before.
class TTakingWindow final : public THeadlessWindow {
 public:
  using THeadlessWindow::THeadlessWindow;
  // A partial copy is right only on top of the frame taken just before. After a size change, after
  // ReleaseFrame or without a change region, the whole frame is copied instead.
  bool TakeFrame(const TBitmap& frame, const TRect&, const TRect&, const TRegion* changed) override {
    if (Shown.Width() != frame.Width() || Shown.Height() != frame.Height()) {
      Shown.SetSize(frame.Width(), frame.Height());
      Held = false;
    }
    if (Held && changed) {
      ++Partial;
      changed->ForEachRect({0, 0, frame.Width(), frame.Height()}, [&](const TRect& r) {
        BitBlt(Shown.Canvas().Handle(), r.Left, r.Top, r.Width(), r.Height(), frame.Canvas().Handle(), r.Left,
               r.Top, SRCCOPY);
      });
    } else {
      ++Whole;
      Shown.Assign(frame);
    }
    Held = true;
    // Compares everything after each copy, so a region that leaves out even one changed pixel is
    // counted.
    if (!BitmapsEqual(Shown, frame, "taken")) ++Wrong;
    return true;
  }
  // After a release the kept copy no longer counts as the previous frame, so the next one is taken
  // whole.
  void ReleaseFrame() override { Held = false; }

  TBitmap Shown;
  bool Held = false;
  int Whole = 0, Partial = 0, Wrong = 0;
};

TEST(FrameChange, AHostThatCopiesOnlyWhatChangedShowsEveryFrame) {
  TTakingWindow window(37, 23);
  // The control itself: a derived one may draw in its frame hooks, and then
  // every frame may change anywhere.
  TFadrix control(window);
  control.SetBounds(37, 23);
  control.SetThreaded(false);
  control.SetDelay(0);
  control.SetStep(100);
  control.Picture().Bitmap().SetSize(37, 23);
  FillNoise(control.Picture().Bitmap(), 1);
  control.Execute();
  control.SetManual(true);
  TBitmap pic, oldPic, expected(37, 23);
  control.OnStart = [&](TObject&, TBitmap& picture, TBitmap& screen) {
    pic.Assign(picture);
    pic.SetHandle(picture.Handle());  // some effects seed from it
    oldPic.Assign(screen);
  };
  for (int style = 1; style <= EffectCount; ++style) {
    SCOPED_TRACE("style " + std::to_string(style));
    // Each style gets new noise, seeded from 2 upwards so it never repeats the first picture's
    // seed. Two equal pictures would hide an area missing from the change region.
    FillNoise(control.Picture().Bitmap(), std::uint32_t(style + 1));
    control.SetStyle(style);
    control.Execute();
    // The values cover a small step (40 to 41), a jump forward, a jump back (80 to 20) and the
    // end, since the changed area depends on the frame before as well as on the new one.
    for (int p : {3, 10, 40, 41, 80, 20, 99, 100}) {
      // Drawn only where it changed or whole, a frame is the frame.
      SetRandSeed(5);
      control.SetProgress(std::uint8_t(p));
      SetRandSeed(5);
      ComposeEffectFrame(expected, oldPic, pic, style, p);
      ASSERT_TRUE(BitmapsEqual(control.Media(), expected, "frame")) << "progress " << p;
    }
    // A style changed midway recomposes the frame under the same pictures.
    control.SetProgress(60);
    // Takes the next style, and style 1 after the last. The frame on screen was drawn by another
    // effect, so the change region has to cover what that effect left behind.
    control.SetStyle(style % EffectCount + 1);
    control.SetProgress(70);
    control.Stop();
    ASSERT_EQ(window.Wrong, 0);
  }
  // The change was used, not only whole frames.
  EXPECT_GT(window.Partial, window.Whole);
}

}  // namespace
}  // namespace fadrix::test
