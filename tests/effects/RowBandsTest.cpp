// Rows shared with the helper thread: every row done exactly once, whatever
// the count, the chunking or the number of callers at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "effects/RowBands.h"

namespace fadrix {
namespace {

// Restores the sharing threshold on every path out of a test.
class TBandPixelsSaver {
 public:
  explicit TBandPixelsSaver(std::int64_t pixels) : FSaved(BandPixels()) { SetBandPixels(pixels); }
  ~TBandPixelsSaver() { SetBandPixels(FSaved); }

 private:
  std::int64_t FSaved;
};

// Counts the calls of each row; true when each was done once.
bool EachRowOnce(int count, std::int64_t pixels) {
  std::vector<std::atomic<int>> done(static_cast<std::size_t>(count));
  std::atomic<bool> bad{false};
  ForRowBands(count, pixels, [&](int from, int to) {
    if (from < 0 || to > count || from >= to) bad = true;
    for (int r = from; r < to && r >= 0 && r < count; ++r) done[std::size_t(r)].fetch_add(1);
  });
  for (const auto& d : done)
    if (d.load() != 1) return false;
  return !bad;
}

TEST(RowBands, EveryRowOnceShared) {
  TBandPixelsSaver shareAll(1);
  for (int count : {1, 2, 3, 7, 8, 9, 43, 1081, 2161})
    for (std::int64_t width : {1, 67, 3840}) EXPECT_TRUE(EachRowOnce(count, count * width)) << count << " x " << width;
}

TEST(RowBands, EveryRowOnceAlone) {
  for (std::int64_t limit : {std::int64_t(0), std::int64_t(1) << 40}) {
    TBandPixelsSaver saver(limit);
    EXPECT_TRUE(EachRowOnce(1080, 1080 * 1920)) << limit;
  }
  TBandPixelsSaver shareAll(1);
  EXPECT_TRUE(EachRowOnce(0, 0));
}

// Callers on several threads at once: one has the helper, the others go alone,
// and none waits for another's rows.
TEST(RowBands, CallersAtOnceEachGetEveryRow) {
  TBandPixelsSaver shareAll(1);
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&failures, t] {
      for (int k = 0; k < 50; ++k)
        if (!EachRowOnce(97 + t, (97 + t) * 640)) ++failures;
    });
  for (auto& c : callers) c.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace fadrix
