#include "render/FrameQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/TestSupport.h"

namespace fadrix::tools {
namespace {

using namespace std::chrono_literals;

// Pushes `count` frames on a thread of its own, counting those handed over.
class TPusher {
 public:
  TPusher(TFrameQueue& queue, int count) : FThread([&queue, count, this] {
      TBitmap surface(8, 4);
      for (int i = 0; i < count; ++i) {
        test::FillSolid(surface, std::uint32_t(i));
        if (queue.Push(surface)) ++Pushed;
        ++Returned;
      }
    }) {}
  ~TPusher() { FThread.join(); }
  std::atomic<int> Pushed{0}, Returned{0};

 private:
  std::thread FThread;
};

// Waits a little for `n` to reach `value`; the queue's waits have no timeout
// of their own to observe.
bool Reaches(const std::atomic<int>& n, int value) {
  for (int i = 0; i < 1000 && n.load() < value; ++i) std::this_thread::sleep_for(5ms);
  return n.load() >= value;
}

TEST(FrameQueue, ThePainterWaitsWhileTheQueueIsFull) {
  TFrameQueue queue(2);
  TPusher pusher(queue, 5);
  ASSERT_TRUE(Reaches(pusher.Returned, 2));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pusher.Returned.load(), 2);  // the third waits for room
  EXPECT_EQ(queue.Queued(), 2u);
  for (int i = 0; i < 5; ++i) {
    auto frame = queue.Pop();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixel(0, 0), 0xFF000000u | std::uint32_t(i)) << "frames in order";
    EXPECT_LE(queue.Queued(), 2u);
  }
  EXPECT_TRUE(Reaches(pusher.Returned, 5));
  EXPECT_EQ(pusher.Pushed.load(), 5);
}

TEST(FrameQueue, CloseHandsOutWhatIsQueuedThenNothing) {
  TFrameQueue queue(3);
  {
    TPusher pusher(queue, 2);
  }
  queue.Close();
  EXPECT_TRUE(queue.Pop());
  EXPECT_TRUE(queue.Pop());
  EXPECT_FALSE(queue.Pop());
  TBitmap late(2, 2);
  EXPECT_FALSE(queue.Push(late));
}

TEST(FrameQueue, CancelReleasesAWaitingPainterAndDropsTheFrames) {
  TFrameQueue queue(1);
  TPusher pusher(queue, 4);
  ASSERT_TRUE(Reaches(pusher.Returned, 1));
  queue.Cancel();
  EXPECT_TRUE(Reaches(pusher.Returned, 4));
  EXPECT_EQ(pusher.Pushed.load(), 1);
  EXPECT_FALSE(queue.Pop());
}

}  // namespace
}  // namespace fadrix::tools
