// Many transitions in a row with the modes changed while the timer thread
// composes, and the control destroyed in the middle of some. Run under the
// sanitizers, this is the test for leaks and races.
#include "ControlTestSupport.h"

namespace fadrix::test {
namespace {

TEST_F(ControlTest, ThousandTransitionsWithChangesWhileComposing) {
  std::uint32_t seed = 2024;
  auto rnd = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((std::uint64_t(seed >> 8) * std::uint64_t(n)) >> 24);
  };
  int destroyed = 0;
  for (int i = 0; i < 1000; ++i) {
    SCOPED_TRACE(i);
    ClearEvents();
    Control->SetStep(std::uint16_t(25 + rnd(76)));
    Control->SetThreaded(rnd(4) != 0);
    Control->SetStyle(rnd(18));
    Control->SetReverse(rnd(2));
    Control->SetManual(false);
    SetPicture(4 + rnd(20), 4 + rnd(20), std::uint32_t(seed & 0xFFFFFF));
    Control->Execute();
    for (int k = 0; Control->Busy() && k < 40; ++k) {
      switch (rnd(10)) {
        case 0:
          Control->Stop();
          break;
        case 1:
          Control->SetManual(!Control->Manual());
          break;
        case 2:
          Control->SetStyle(rnd(18));
          break;
        case 3:
          Control->SetThreaded(!Control->Threaded());
          break;
        case 4:
          Control->SetProgress(std::uint8_t(rnd(101)));
          break;
        default:
          Window.ProcessMessages(1);
          break;
      }
    }
    const bool destroy = i % 50 == 49;
    if (destroy) {
      const int stopsBefore = Count("stop");
      Control.reset();
      EXPECT_EQ(Count("stop"), stopsBefore) << "no events while destroying";
      Control = std::make_unique<TTestFadrix>(Window);
      Control->SetDelay(1);
      Hook(*Control);
      ++destroyed;
      continue;
    }
    Control->Stop();
    Window.ProcessMessages(0);
    ASSERT_FALSE(Control->Busy());
    // One start, one stop; a completion only just before the stop.
    EXPECT_EQ(Count("start"), 1);
    ASSERT_EQ(Count("stop"), 1);
    auto names = Names();
    names.erase(std::remove(names.begin(), names.end(), "frame"), names.end());
    EXPECT_EQ(names.back(), "stop");
    const int complete = Count("complete");
    EXPECT_LE(complete, 1);
    if (complete == 1) {
      EXPECT_EQ(names[names.size() - 2], "complete");
    }
    EXPECT_EQ(ActiveTimerCount(), 0);
  }
  EXPECT_EQ(destroyed, 20);
  EXPECT_EQ(ActiveTimerCount(), 0);
  EXPECT_EQ(ActivePeriodCount(), 0);
}

}  // namespace
}  // namespace fadrix::test
