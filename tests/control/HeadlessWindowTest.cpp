// The headless window: message order, the pump's wait, the invalid area.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "control/HeadlessWindow.h"

namespace fadrix {
namespace {

using TClock = std::chrono::steady_clock;

// Records what the window delivers.
class TRecorder : public TWindowClient {
 public:
  // Copies each message together with the id of the thread delivering it. On WM_PAINT it also runs
  // a BeginPaint/EndPaint pair through Window and keeps rcPaint, which is how the paint test
  // learns the area that was painted.
  void WndProc(TMessage& m) override {
    Messages.push_back(m);
    Threads.push_back(std::this_thread::get_id());
    if (m.Msg == WM_PAINT) {
      TPaintStruct ps;
      Window->BeginPaint(ps);
      Painted.push_back(ps.rcPaint);
      Window->EndPaint(ps);
    }
  }
  bool CanAutoSize(int&, int&) override { return true; }

  // Must be set before the first WM_PAINT arrives, because WndProc dereferences it without a
  // check.
  THeadlessWindow* Window = nullptr;
  std::vector<TMessage> Messages;
  std::vector<std::thread::id> Threads;
  std::vector<TRect> Painted;
};

class HeadlessWindowTest : public ::testing::Test {
 protected:
  HeadlessWindowTest() : Window(40, 30) {
    Client.Window = &Window;
    Window.SetClient(&Client);
  }
  // Client is declared after Window and so is destroyed before it. Detaching here keeps the window
  // from holding a pointer to a dead recorder while it is torn down itself.
  ~HeadlessWindowTest() override { Window.SetClient(nullptr); }
  THeadlessWindow Window;
  TRecorder Client;
};

TEST_F(HeadlessWindowTest, PostedMessagesArriveInOrderOnThePumpingThread) {
  EXPECT_FALSE(Window.PostMessage(TM_PROGRESS, 1, 0)) << "no window yet";
  Window.HandleNeeded();
  // A new window is invalid, so with painting on, a WM_PAINT could join the recorded messages and
  // upset the count of 200 and the indexes below.
  Window.SetAutoPaint(false);
  std::thread poster([&] {
    for (int i = 0; i < 200; ++i) Window.PostMessage(TM_PROGRESS, WPARAM(i), 0);
  });
  // Joining before pumping guarantees that all 200 messages are queued, so a pump with no waiting
  // time must deliver the lot.
  poster.join();
  Window.ProcessMessages(0);
  ASSERT_EQ(Client.Messages.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(Client.Messages[i].WParam, WPARAM(i));
    EXPECT_EQ(Client.Threads[i], std::this_thread::get_id());
  }
}

TEST_F(HeadlessWindowTest, PumpWaitsUntilTheDeadlineOrAMessage) {
  Window.HandleNeeded();
  Window.SetAutoPaint(false);
  auto t0 = TClock::now();
  Window.ProcessMessages(30);
  EXPECT_GE(TClock::now() - t0, std::chrono::milliseconds(29)) << "returned before the time was up";
  EXPECT_TRUE(Client.Messages.empty());

  // The 10 ms sleep gives this thread time to enter the 5000 ms wait before the message is posted.
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Window.PostMessage(TM_COMPLETE, 0, 7);
  });
  t0 = TClock::now();
  Window.ProcessMessages(5000);
  const auto waited = TClock::now() - t0;
  poster.join();
  ASSERT_EQ(Client.Messages.size(), 1u);
  EXPECT_EQ(Client.Messages[0].LParam, 7);
  EXPECT_LT(waited, std::chrono::milliseconds(4000)) << "a message did not end the wait";
}

TEST_F(HeadlessWindowTest, InvalidAreaIsPaintedOnceByThePump) {
  Window.HandleNeeded();
  Window.ProcessMessages(0);
  ASSERT_EQ(Client.Painted.size(), 1u);
  EXPECT_EQ(Client.Painted[0], Rect(0, 0, 40, 30)) << "a new window is invalid";
  const TRect a = Rect(5, 5, 10, 10), b = Rect(20, 2, 25, 4), inside = Rect(6, 6, 8, 8);
  Window.InvalidateRect(&a, false);
  Window.InvalidateRect(&b, false);
  // Cuts a hole into a: pixels 6 and 7 in both directions become valid, so (7, 7) is out while the
  // corner (5, 5) stays invalid.
  Window.ValidateRect(&inside);
  TRegion invalid = Window.InvalidRegion();
  EXPECT_FALSE(invalid.Contains(7, 7));
  EXPECT_TRUE(invalid.Contains(5, 5));
  Window.ProcessMessages(0);
  ASSERT_EQ(Client.Painted.size(), 2u);
  // The paint rectangle is the bounding box of what is left of a and b: left 5 and bottom 10 come
  // from a, top 2 and right 25 from b.
  EXPECT_EQ(Client.Painted[1], Rect(5, 2, 25, 10));
  EXPECT_TRUE(Window.InvalidRegion().IsEmpty());
  Window.ProcessMessages(0);
  EXPECT_EQ(Client.Painted.size(), 2u) << "nothing invalid, no paint";
}

TEST_F(HeadlessWindowTest, SizeAndDestruction) {
  Window.HandleNeeded();
  Window.SetAutoPaint(false);
  THeadlessWindow framed(50, 40, 3);
  // The border is taken off on both sides: 50 - 2 * 3 = 44 and 40 - 2 * 3 = 34.
  EXPECT_EQ(framed.ClientWidth(), 44);
  EXPECT_EQ(framed.ClientHeight(), 34);
  EXPECT_EQ(framed.Surface().Width(), 44);

  Window.SetBounds(60, 20);
  ASSERT_FALSE(Client.Messages.empty());
  EXPECT_EQ(Client.Messages.back().Msg, unsigned(WM_SIZE));
  EXPECT_EQ(Window.Surface().Width(), 60);
  EXPECT_EQ(Window.Surface().Height(), 20);

  Window.PostMessage(TM_PROGRESS, 0, 0);
  Window.DestroyHandle();
  EXPECT_EQ(Client.Messages.back().Msg, unsigned(WM_DESTROY));
  const auto delivered = Client.Messages.size();
  Window.ProcessMessages(0);
  EXPECT_EQ(Client.Messages.size(), delivered) << "the queue dies with the window";
  EXPECT_FALSE(Window.HandleAllocated());
}

}  // namespace
}  // namespace fadrix
