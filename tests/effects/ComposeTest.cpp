// The one frame composition that the control, the renderer and the benchmarks
// share: which hooks a frame raises, in which order, on which bitmaps, and
// what each end of a transition shows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/Compose.h"
#include "platform/Random.h"
#include "effects/RowBands.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

// Records each hook with the pixel Screen holds at (0, 0) when it is raised;
// the custom draw paints Screen's first pixel.
class TRecorder final : public TFrameHooks {
 public:
  TRecorder(const TBitmap& image, const TBitmap& display) : FImage(image), FDisplay(display) {}
  void BeforeNewFrame(TBitmap& Picture, TBitmap& Screen) override { Add("before", Picture, Screen); }
  void CustomDraw(TBitmap& Picture, TBitmap& Screen) override {
    Add("custom", Picture, Screen);
    Screen.SetPixel(0, 0, 0x00ABCDEF);
  }
  void AfterNewFrame(TBitmap& Picture, TBitmap& Screen) override { Add("after", Picture, Screen); }

  std::vector<std::string> Names;
  std::vector<std::uint32_t> Corner;
  bool WrongBitmaps = false;

 private:
  void Add(const char* name, TBitmap& picture, TBitmap& screen) {
    Names.emplace_back(name);
    Corner.push_back(screen.Pixel(0, 0) & 0xFFFFFF);
    WrongBitmaps |= &picture != &FImage || &screen != &FDisplay;
  }
  const TBitmap& FImage;
  const TBitmap& FDisplay;
};

struct HookCase {
  const char* Name;
  int Style, Progress;
  std::vector<std::string> Hooks;
  std::uint32_t Final;  // Display at (0, 0) afterwards
};

constexpr std::uint32_t kOld = 0x112233, kNew = 0x445566, kDrawn = 0xABCDEF;

const HookCase kHooks[] = {
    {"custom_at_0", 0, 0, {"before", "after"}, kOld},
    {"custom_midway", 0, 50, {"before", "custom", "after"}, kDrawn},
    {"custom_at_100", 0, 100, {"before", "after"}, kNew},
    {"effect_midway", 1, 99, {"before", "after"}, kNew},
    {"effect_at_0", 1, 0, {"before", "after"}, kOld},
    {"effect_at_100", 51, 100, {"before", "after"}, kNew},
};

TEST(ComposeEffectFrame, RaisesTheFrameHooksInOrder) {
  for (const HookCase& c : kHooks) {
    SCOPED_TRACE(c.Name);
    TBitmap old(8, 6), image(8, 6), display(8, 6);
    test::FillSolid(old, kOld);
    test::FillSolid(image, kNew);
    test::FillSolid(display, 0);
    TRecorder hooks(image, display);
    ComposeEffectFrame(display, old, image, c.Style, c.Progress, &hooks);
    EXPECT_EQ(hooks.Names, c.Hooks);
    EXPECT_FALSE(hooks.WrongBitmaps);
    // The before hook sees the old screen already copied in.
    ASSERT_FALSE(hooks.Corner.empty());
    EXPECT_EQ(hooks.Corner.front(), kOld);
    EXPECT_EQ(hooks.Corner.back(), c.Final);
    EXPECT_EQ(display.Pixel(0, 0) & 0xFFFFFF, c.Final);
  }
}

TEST(ComposeEffectFrame, WithoutHooksACustomFrameShowsTheOldScreen) {
  TBitmap old(5, 4), image(5, 4), display(5, 4);
  test::FillNoise(old, 7);
  test::FillPattern(image);
  for (int p : {1, 50, 99}) {
    ComposeEffectFrame(display, old, image, 0, p);
    EXPECT_TRUE(test::BitmapsEqual(display, old, "custom-no-hooks"));
  }
  ComposeEffectFrame(display, old, image, 0, 100);
  EXPECT_TRUE(test::BitmapsEqual(display, image, "custom-at-100"));
}

// A one-pass frame draws every pixel as the copy of the old screen and the
// style's procedure do, whatever Display held before: a pixel it forgot shows
// the noise, one drawn from the wrong surface the wrong picture. Odd, tiny
// and portrait sizes reach the edge cases of the blocks (X = 0, X = W, W < 10).
TEST(ComposeEffectFrame, OnePassFramesMatchTheCopyAndTheEffect) {
  const TPoint sizes[] = {{1, 1}, {2, 3}, {5, 3}, {9, 16}, {11, 7}, {67, 43}, {200, 120}, {64, 301}};
  int checked = 0;
  for (int style = 1; style <= EffectCount; ++style) {
    const TFrameProc frame = EffectFrameProc(style);
    if (!frame) continue;
    ++checked;
    for (const TPoint size : sizes) {
      const int W = size.x, H = size.y;
      TBitmap old(W, H), image(W, H), expected(W, H), display(W, H);
      test::FillNoise(old, 3);
      test::FillPattern(image);
      // Every progress where X and Y are a few pixels, a spread elsewhere.
      for (int p = 1; p <= 99; p += W * H <= 100 ? 1 : 7) {
        SCOPED_TRACE(testing::Message() << "style " << style << " at " << W << "x" << H << ", progress " << p);
        const TPoint e = EffectExtents(W, H, p);
        BitBlt(expected.Canvas().Handle(), 0, 0, W, H, old.Canvas().Handle(), 0, 0, SRCCOPY);
        SetStretchBltMode(expected.Canvas().Handle(), COLORONCOLOR);
        EffectTable[style].Proc(expected, image, W, H, e.x, e.y, p);
        test::FillNoise(display, std::uint32_t(p + 100));
        SetStretchBltMode(display.Canvas().Handle(), COLORONCOLOR);
        frame(display, old, image, W, H, e.x, e.y, p);
        ASSERT_TRUE(test::BitmapsEqual(display, expected, "one-pass"));
      }
    }
  }
  EXPECT_GT(checked, 0);
  // Surfaces big enough to be written past the cache.
  constexpr int W = 2304, H = 2048;
  TBitmap old(W, H), image(W, H), expected(W, H), display(W, H);
  test::FillNoise(old, 3);
  test::FillPattern(image);
  for (const int style : {3, 37, 49, 119, 168, 169, 170, 171, 172}) {
    for (const int p : {9, 61}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " at " << W << "x" << H << ", progress " << p);
      const TPoint e = EffectExtents(W, H, p);
      BitBlt(expected.Canvas().Handle(), 0, 0, W, H, old.Canvas().Handle(), 0, 0, SRCCOPY);
      EffectTable[style].Proc(expected, image, W, H, e.x, e.y, p);
      test::FillNoise(display, std::uint32_t(p + 100));
      EffectFrameProc(style)(display, old, image, W, H, e.x, e.y, p);
      ASSERT_TRUE(test::BitmapsEqual(display, expected, "one-pass"));
    }
  }
}

// A frame composed in one pass from a style's reveal is the old screen with
// the style drawn over it, also on surfaces big enough to be written past the
// cache, and with many pieces to a row (blinds, shreds).
TEST(ComposeEffectFrame, RevealFramesMatchTheCopyAndTheEffect) {
  struct TCase {
    TPoint Size;
    std::vector<int> Styles;  // empty: every style
  };
  const TCase cases[] = {{{67, 43}, {}}, {{5, 3}, {}}, {{2304, 2048}, {60, 84, 137, 138, 143, 164}}};
  for (const TCase& c : cases) {
    const int W = c.Size.x, H = c.Size.y;
    TBitmap old(W, H), image(W, H), expected(W, H), display(W, H);
    test::FillNoise(old, 3);
    test::FillPattern(image);
    std::vector<int> styles = c.Styles;
    if (styles.empty())
      for (int style = 1; style <= EffectCount; ++style) styles.push_back(style);
    for (const int style : styles) {
      if (EffectFrameProc(style)) continue;
      for (const int p : {1, 38, 77}) {
        SCOPED_TRACE(testing::Message() << "style " << style << " at " << W << "x" << H << ", progress " << p);
        const std::uint32_t seed = RandSeed();
        BitBlt(expected.Canvas().Handle(), 0, 0, W, H, old.Canvas().Handle(), 0, 0, SRCCOPY);
        SetStretchBltMode(expected.Canvas().Handle(), COLORONCOLOR);
        const TPoint e = EffectExtents(W, H, p);
        EffectTable[style].Proc(expected, image, W, H, e.x, e.y, p);
        SetRandSeed(seed);
        test::FillNoise(display, std::uint32_t(p + 100));
        ComposeEffectFrame(display, old, image, style, p);
        ASSERT_TRUE(test::BitmapsEqual(display, expected, "composed"));
      }
    }
  }
}

// A host presents only where a frame changed: where a frame says it may
// differ from the old screen, and from any frame of the transition before it,
// must hold every pixel that does. A shape is exact: the new picture inside,
// the old screen outside.
TEST(ComposeEffectFrame, TheChangeHoldsEveryPixelThatChanged) {
  const TPoint sizes[] = {{67, 43}, {40, 61}, {5, 3}};
  // Forward, then back and forth as a slider goes.
  const int progresses[] = {0, 1, 2, 9, 23, 37, 50, 64, 77, 91, 98, 99, 100, 50, 7, 99, 1};
  int shaped = 0, boxed = 0, updates = 0;
  std::set<int> updatedStyles;
  for (int style = 1; style <= EffectCount; ++style) {
    for (const TPoint size : sizes) {
      const int W = size.x, H = size.y;
      TBitmap old(W, H), image(W, H), frame(W, H), previous(W, H);
      test::FillNoise(old, 7);
      test::FillPattern(image);
      TFrameChange was, wasUpdated;
      bool first = true;
      // A second display follows the same frames drawing only what changed,
      // where the style allows.
      TBitmap updated(W, H);
      for (const int p : progresses) {
        SCOPED_TRACE(testing::Message() << "style " << style << " at " << W << "x" << H << ", progress " << p);
        TFrameChange now;
        SetRandSeed(3);
        ComposeEffectFrame(frame, old, image, style, p, nullptr, &now);
        const std::vector<std::uint8_t> inShape = now.Shape ? test::RegionMask(*now.Shape, W, H)
                                                            : std::vector<std::uint8_t>();
        (now.Shape ? shaped : boxed) += 1;
        const std::vector<std::uint8_t> changed =
            first ? std::vector<std::uint8_t>() : test::RegionMask(ChangeBetween(was, now), W, H);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            const std::uint32_t px = frame.Pixel(x, y);
            if (now.Shape) {
              const bool in = inShape[std::size_t(y) * W + x] != 0;
              ASSERT_EQ(px, in ? image.Pixel(x, y) : old.Pixel(x, y)) << "shape wrong at " << x << "," << y;
            } else if (x < now.Box.Left || x >= now.Box.Right || y < now.Box.Top || y >= now.Box.Bottom) {
              ASSERT_EQ(px, old.Pixel(x, y)) << "changed outside the box at " << x << "," << y;
            }
            if (!first && px != previous.Pixel(x, y)) {
              ASSERT_TRUE(changed[std::size_t(y) * W + x]) << "change missed at " << x << "," << y;
            }
          }
        SetRandSeed(3);  // the same numbers as the frame drew
        if (!first) {
          TFrameChange next;
          TRegion moved;
          if (ComposeRevealUpdate(updated, old, image, style, p, wasUpdated, next, moved)) {
            ++updates;
            updatedStyles.insert(style);
            ASSERT_TRUE(test::BitmapsEqual(updated, frame, "updated"));
            ASSERT_TRUE(next.Shape);
            if (now.Shape) {
              ASSERT_TRUE(*next.Shape == *now.Shape);
            } else {
              // The update may know a shape where the whole frame said a box.
              const std::vector<std::uint8_t> in = test::RegionMask(*next.Shape, W, H);
              for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                  ASSERT_EQ(updated.Pixel(x, y), in[std::size_t(y) * W + x] ? image.Pixel(x, y) : old.Pixel(x, y))
                      << "the update's shape wrong at " << x << "," << y;
            }
            const std::vector<std::uint8_t> inMoved = test::RegionMask(moved, W, H);
            for (int y = 0; y < H; ++y)
              for (int x = 0; x < W; ++x)
                if (frame.Pixel(x, y) != previous.Pixel(x, y)) {
                  ASSERT_TRUE(inMoved[std::size_t(y) * W + x]) << "the update's change misses " << x << "," << y;
                }
            wasUpdated = std::move(next);
          } else {
            ComposeEffectFrame(updated, old, image, style, p, nullptr, &wasUpdated);
          }
        } else {
          ComposeEffectFrame(updated, old, image, style, p, nullptr, &wasUpdated);
        }
        previous.Assign(frame);
        was = std::move(now);
        first = false;
      }
    }
  }
  // Both kinds are met: the reveals give shapes, the rest boxes.
  EXPECT_GT(shaped, 0);
  EXPECT_GT(boxed, 0);
  EXPECT_GT(updates, 0);
  // Reveals through a region, and blocks of the new picture copied in place,
  // one or several, with or without a one-pass frame, are drawn where they
  // moved on.
  for (const int style : {5, 6, 12, 22, 28, 43, 53, 55, 60, 137})
    EXPECT_TRUE(updatedStyles.count(style)) << "style " << style << " is not drawn where it moved on";
}

// An old screen of another size composes in two passes, where the change is
// what was drawn: styles that write pixels themselves (the pivots, the pixel
// effects) must still say where, or a host shows nothing of them.
TEST(ComposeEffectFrame, TwoPassFramesSayWhereEveryStyleDrew) {
  constexpr int W = 40, H = 30;
  TBitmap old(W - 7, H - 5), image(W, H), display(W, H), before(W, H);
  test::FillNoise(old, 11);
  test::FillPattern(image);
  for (int style = 1; style <= EffectCount; ++style) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    SetRandSeed(5);
    ComposeEffectFrame(before, old, image, style, 0);
    // Where the old screen does not reach, the display keeps what it held.
    display.Assign(before);
    SetRandSeed(5);
    TFrameChange change;
    ComposeEffectFrame(display, old, image, style, 50, nullptr, &change);
    const std::vector<std::uint8_t> inShape =
        change.Shape ? test::RegionMask(*change.Shape, W, H) : std::vector<std::uint8_t>();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (display.Pixel(x, y) == before.Pixel(x, y)) continue;
        const bool inBox = x >= change.Box.Left && x < change.Box.Right && y >= change.Box.Top && y < change.Box.Bottom;
        ASSERT_TRUE(inBox) << "drawn at " << x << "," << y << " outside the change";
        if (change.Shape) {
          ASSERT_TRUE(inShape[std::size_t(y) * W + x]) << "drawn at " << x << "," << y << " outside the shape";
        }
      }
  }
}

// Shared with the helper thread or not, a frame is the same: every row
// depends on the pictures alone. Odd heights cut the chunks unevenly. The
// reveals' frames are shared too.
TEST(ComposeEffectFrame, FramesAreTheSameOnOneThreadOrTwo) {
  const TPoint sizes[] = {{1, 1}, {1, 9}, {67, 43}, {301, 7}, {64, 301}};
  const std::int64_t saved = BandPixels();
  for (int style = 1; style <= EffectCount; ++style) {
    for (const TPoint size : sizes) {
      const int W = size.x, H = size.y;
      TBitmap old(W, H), image(W, H), alone(W, H), shared(W, H);
      test::FillNoise(old, 5);
      test::FillPattern(image);
      for (int p : {1, 13, 50, 87, 99}) {
        SCOPED_TRACE(testing::Message() << "style " << style << " at " << W << "x" << H << ", progress " << p);
        const std::uint32_t seed = RandSeed();
        SetBandPixels(0);
        ComposeEffectFrame(alone, old, image, style, p);
        SetBandPixels(1);
        SetRandSeed(seed);
        test::FillNoise(shared, std::uint32_t(p));
        ComposeEffectFrame(shared, old, image, style, p);
        SetBandPixels(saved);
        ASSERT_TRUE(test::BitmapsEqual(shared, alone, "two-threads"));
      }
    }
  }
}

// A hook that draws before the effect sees the old screen, and what it draws
// stays under the effect, so the frame is not composed in one pass; one that
// says it draws nothing is not raised where the frame takes one pass.
class TBeforeDrawer final : public TFrameHooks {
 public:
  explicit TBeforeDrawer(bool draws) : FDraws(draws) {}
  void BeforeNewFrame(TBitmap&, TBitmap& Screen) override {
    ++Raised;
    Screen.SetPixel(Screen.Width() / 2, 0, kDrawn);
  }
  void CustomDraw(TBitmap&, TBitmap&) override {}
  void AfterNewFrame(TBitmap&, TBitmap&) override {}
  bool DrawsBeforeNewFrame() const override { return FDraws; }
  int Raised = 0;

 private:
  bool FDraws;
};

TEST(ComposeEffectFrame, ABeforeHookThatDrawsKeepsTheCopy) {
  const int W = 40, H = 10, style = 13, p = 20;  // the middle columns keep the old screen
  ASSERT_NE(EffectFrameProc(style), nullptr);
  TBitmap old(W, H), image(W, H), display(W, H);
  test::FillSolid(old, kOld);
  test::FillSolid(image, kNew);
  for (bool draws : {true, false}) {
    SCOPED_TRACE(draws);
    test::FillSolid(display, 0);
    TBeforeDrawer hooks(draws);
    ComposeEffectFrame(display, old, image, style, p, &hooks);
    EXPECT_EQ(hooks.Raised, draws ? 1 : 0);
    EXPECT_EQ(display.Pixel(W / 2, 0) & 0xFFFFFF, draws ? kDrawn : kOld);
    EXPECT_EQ(display.Pixel(W / 2, 1) & 0xFFFFFF, kOld);
    EXPECT_EQ(display.Pixel(0, 0) & 0xFFFFFF, kNew);
  }
}

}  // namespace
}  // namespace fadrix
