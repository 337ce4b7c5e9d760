// The pan-and-zoom path and its frames.
#include <gtest/gtest.h>

#include <cstring>

#include "app/PanZoom.h"
#include "platform/Random.h"

namespace fadrix::app {
namespace {

// A picture whose every pixel names its place.
void Number(TBitmap& b) {
  const int w = b.Width(), h = b.Height();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(b.ScanLine(y));
    for (int x = 0; x < w; ++x) row[x] = std::uint32_t(y) << 12 | std::uint32_t(x);
  }
}

bool Inside(const TRect& r, const TRect& outer) {
  return r.Left >= outer.Left && r.Top >= outer.Top && r.Right <= outer.Right && r.Bottom <= outer.Bottom;
}

TEST(PanZoom, PathsRunFromTheWholePictureToAPartOfItsShape) {
  TRandSeedSaver saver;
  SetRandSeed(7);
  const struct {
    int W, H, Strength;
  } cases[] = {{4000, 3000, 1}, {1920, 1080, 4}, {640, 480, 10}, {3, 2, 10}, {1, 1, 5}, {300, 2000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " strength " << c.Strength);
    for (int i = 0; i < 30; ++i) {
      const TPanZoomPath path = TPanZoom::ChoosePath(c.W, c.H, c.Strength);
      const TRect whole{0, 0, c.W, c.H};
      ASSERT_EQ(path.From, whole);
      ASSERT_TRUE(Inside(path.To, whole));
      ASSERT_FALSE(path.To.IsEmpty());
      const double zoom = TPanZoom::EndZoom(c.Strength);
      EXPECT_NEAR(path.To.Width(), c.W / zoom, 1.0);
      EXPECT_NEAR(path.To.Height(), c.H / zoom, 1.0);
      EXPECT_EQ(TPanZoom::At(path, 0), path.From);
      EXPECT_EQ(TPanZoom::At(path, 1), path.To);
      EXPECT_EQ(TPanZoom::At(path, 7), path.To);  // clamped
      // Every step in between lies inside and shrinks steadily.
      int lastWidth = c.W + 1;
      for (double t = 0; t <= 1; t += 0.05) {
        const TRect r = TPanZoom::At(path, t);
        ASSERT_TRUE(Inside(r, whole)) << t;
        ASSERT_LE(r.Width(), lastWidth) << t;
        lastWidth = r.Width();
      }
    }
  }
  EXPECT_DOUBLE_EQ(TPanZoom::EndZoom(100), TPanZoom::EndZoom(TPanZoom::MaxStrength));
}

// Eased: the rectangle leaves and reaches its ends slowly.
TEST(PanZoom, EasedAtBothEnds) {
  const TPanZoomPath path{{0, 0, 1000, 1000}, {400, 400, 1000, 1000}};
  EXPECT_LT(TPanZoom::At(path, 0.1).Left, 40);   // linear would be 40
  EXPECT_GT(TPanZoom::At(path, 0.9).Left, 360);  // linear would be 360
  EXPECT_EQ(TPanZoom::At(path, 0.5).Left, 200);
}

// The first frame is the picture as a plain stretch shows it; a later one is
// the chosen part of it, stretched over the same place.
TEST(PanZoom, FramesAreOneStretchOfThePart) {
  TBitmap picture(400, 300);
  Number(picture);
  const TRect dest{10, 5, 210, 155};
  const TPanZoomPath path{{0, 0, 400, 300}, {100, 75, 300, 225}};
  TBitmap plain(220, 160), frame(220, 160);
  StretchBlt(plain.Canvas().Handle(), 10, 5, 200, 150, picture.Canvas().Handle(), 0, 0, 400, 300, SRCCOPY);
  TPanZoom::DrawFrame(frame.Canvas().Handle(), dest, picture, TPanZoom::At(path, 0));
  for (int y = 0; y < 160; ++y)
    ASSERT_EQ(std::memcmp(plain.ScanLine(y), frame.ScanLine(y), 220 * 4), 0) << "row " << y;

  TPanZoom::DrawFrame(frame.Canvas().Handle(), dest, picture, TPanZoom::At(path, 1));
  // The end part (200 x 150) lands 1:1: pixel (x, y) of dest is picture
  // pixel (100 + x, 75 + y).
  for (int y = 0; y < 150; y += 37)
    for (int x = 0; x < 200; x += 41) {
      const auto got = reinterpret_cast<const std::uint32_t*>(frame.ScanLine(5 + y))[10 + x];
      ASSERT_EQ(got, std::uint32_t(75 + y) << 12 | std::uint32_t(100 + x)) << x << "," << y;
    }
  // Nothing outside dest is written.
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(frame.ScanLine(2))[2],
            reinterpret_cast<const std::uint32_t*>(plain.ScanLine(2))[2]);
}

}  // namespace
}  // namespace fadrix::app
