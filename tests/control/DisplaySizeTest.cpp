// ComposeAtDisplaySize: every transition runs from the screen as it is to the
// new picture as painting it alone shows it, whatever the two pictures'
// sizes, for every placement, background and frame.
#include "ControlTestSupport.h"
#include "support/TestSupport.h"

namespace fadrix::test {
namespace {

// Bits that combine into one placement: kProportional | kCenter is 5, and Configure tests each bit
// by itself.
enum : unsigned { kProportional = 1, kStretch = 2, kCenter = 4 };

struct TSetup {
  unsigned Flags = 0;
  TBackgroundMode BgMode = bmNone;
  int FrameWidth = 0;
};

std::string Describe(const TSetup& s) {
  return "flags " + std::to_string(s.Flags) + " bg " + std::to_string(int(s.BgMode)) + " frame " +
         std::to_string(s.FrameWidth);
}

class DisplaySizeTest : public ControlTest {
 protected:
  static constexpr int kW = 60, kH = 40;
  DisplaySizeTest() : ControlTest(kW, kH) {
    Window.HandleNeeded();
    FillNoise(Background, 99);
    Background.SetSize(13, 9);
  }

  void Configure(TTestFadrix& c, const TSetup& s) {
    // Inline, without delay and with a step of 100, a transition is a single frame, so Execute
    // returns with the picture already shown in full. Tests that need a paused or timed run change
    // these settings after this call.
    c.SetThreaded(false);
    c.SetDelay(0);
    c.SetStep(100);
    c.SetColor(RGB(40, 50, 60));
    c.SetFrameColor(RGB(200, 10, 10));
    c.SetFrameWidth(s.FrameWidth);
    c.SetProportional(s.Flags & kProportional);
    c.SetStretch(s.Flags & kStretch);
    c.SetCenter(s.Flags & kCenter);
    c.BgPicture().Bitmap().Assign(Background);
    c.SetBgMode(s.BgMode);
  }
  // The size and the seed together stand for a picture: the same two values given to another
  // control must yield the same pixels, which is what lets ShownAlone serve as the reference.
  static void Show(TTestFadrix& c, TPoint size, std::uint32_t seed) {
    c.Picture().Bitmap().SetSize(size.x, size.y);
    FillNoise(c.Picture().Bitmap(), seed);
  }
  // The window after painting what is invalid.
  static std::unique_ptr<TBitmap> Painted(THeadlessWindow& w) {
    // Delivers the pending paint before the surface is read. The result is a copy, so later frames
    // do not alter a picture kept for comparison.
    w.ProcessMessages(0);
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(w.Surface());
    return copy;
  }
  // What the window shows with one picture alone on it, without the mode.
  std::unique_ptr<TBitmap> ShownAlone(const TSetup& s, TPoint size, std::uint32_t seed, int w = kW, int h = kH) {
    // A window and a control of its own, so nothing from the transition under test can leak into
    // the reference. ComposeAtDisplaySize is not set here, which makes this the ordinary painting
    // that the mode has to match.
    THeadlessWindow window(w, h);
    window.HandleNeeded();
    TTestFadrix c(window);
    c.SetBounds(w, h);
    Configure(c, s);
    Show(c, size, seed);
    c.Execute();
    return Painted(window);
  }

  TBitmap Background;
};

const TPoint kPairs[][2] = {
    {{30, 20}, {17, 33}},  // landscape to portrait, both inside
    {{90, 70}, {25, 25}},  // larger than the client to a small square
    {{8, 8}, {61, 41}},    // tiny to a little larger than the client
};
const unsigned kPlacements[] = {0, kCenter, kStretch, kProportional, kProportional | kCenter,
                                kProportional | kStretch | kCenter};
const TBackgroundMode kBgModes[] = {bmNone, bmTiled, bmStretched, bmCentered};
const int kFrameWidths[] = {0, 3};

// Runs 3 pairs, 6 placements, 4 background modes and 2 frame widths, 144 combinations in all. For
// each it compares the start, the first frame, the last frame and the repaint after the end.
TEST_F(DisplaySizeTest, EachTransitionStartsFromTheScreenAndEndsOnThePictureAlone) {
  for (const auto& pair : kPairs)
    for (unsigned flags : kPlacements)
      for (TBackgroundMode bg : kBgModes)
        for (int frame : kFrameWidths) {
          const TSetup s{flags, bg, frame};
          SCOPED_TRACE(Describe(s) + " pair " + std::to_string(pair[0].x) + "x" + std::to_string(pair[0].y));
          // A new control for each combination, so no last frame or setting carries over. It is
          // not hooked, so the fixture's event list stays out of this test.
          Control = std::make_unique<TTestFadrix>(Window);
          Control->SetBounds(kW, kH);
          Configure(*Control, s);
          Control->SetComposeAtDisplaySize(true);
          Show(*Control, pair[0], 1);
          Control->Execute();
          const auto before = Painted(Window);
          ASSERT_TRUE(BitmapsEqual(*before, *ShownAlone(s, pair[0], 1), "first-alone"));

          Show(*Control, pair[1], 2);
          // Set before Execute, so the second transition waits at its start and each frame can be
          // painted and compared at a chosen progress.
          Control->SetManual(true);
          Control->SetStyle(51);
          TBitmap start;
          Control->OnStart = [&](TObject&, TBitmap& picture, TBitmap& screen) {
            start.Assign(screen);
            EXPECT_EQ(picture.Width(), kW);
            EXPECT_EQ(picture.Height(), kH);
          };
          Control->Execute();
          ASSERT_TRUE(BitmapsEqual(start, *before, "start-is-the-screen"));
          ASSERT_TRUE(BitmapsEqual(*Painted(Window), *before, "first-frame-on-screen"));
          Control->SetProgress(50);
          // In this mode the frame has the size of the client, 60 by 40, and not that of either
          // picture.
          ASSERT_EQ(Control->Media().Width(), kW);
          Control->SetProgress(100);
          const auto alone = ShownAlone(s, pair[1], 2);
          ASSERT_TRUE(BitmapsEqual(*Painted(Window), *alone, "last-frame"));
          Control->SetManual(false);  // completes with the next step
          ASSERT_FALSE(Control->Busy());
          // Ended as any transition: the picture at its size, placed anew.
          EXPECT_EQ(Control->PicRect(), Rect(0, 0, pair[1].x, pair[1].y));
          // Forces a full repaint from the finished state, since the pixels already on the surface
          // could hide a wrong placement after the end.
          Window.Invalidate();
          ASSERT_TRUE(BitmapsEqual(*Painted(Window), *alone, "after-the-end"));
        }
}

TEST_F(DisplaySizeTest, WithoutOverDrawTheTransitionStartsFromTheBackground) {
  const TSetup s{kCenter, bmTiled, 2};
  Configure(*Control, s);
  Control->SetComposeAtDisplaySize(true);
  // The first picture is on screen when the second Execute runs. With OverDraw off it must not
  // show through in the start bitmap.
  Control->SetOverDraw(false);
  Show(*Control, {20, 10}, 1);
  Control->Execute();
  TBitmap start;
  Control->OnStart = [&](TObject&, TBitmap&, TBitmap& screen) { start.Assign(screen); };
  Show(*Control, {10, 20}, 2);
  Control->Execute();
  // The screen before any picture: the background alone.
  THeadlessWindow empty(kW, kH);
  empty.HandleNeeded();
  TTestFadrix c(empty);
  c.SetBounds(kW, kH);
  Configure(c, s);
  EXPECT_TRUE(BitmapsEqual(start, *Painted(empty), "background"));
}

TEST_F(DisplaySizeTest, ResizeMidTransitionStartsAgainFromTheScreenAsItIs) {
  const TSetup s{kProportional | kStretch | kCenter, bmNone, 2};
  Configure(*Control, s);
  Control->SetComposeAtDisplaySize(true);
  Show(*Control, {30, 20}, 1);
  Control->Execute();
  Show(*Control, {20, 30}, 2);
  Control->SetManual(true);
  Control->SetStyle(3);
  Control->Execute();
  Control->SetProgress(50);
  const auto midway = Painted(Window);
  // Cleared after the first start event, so the count below shows that the resize restarts the
  // composition without raising OnStart again.
  ClearEvents();
  Control->SetBounds(80, 50);
  EXPECT_EQ(Control->Progress(), 0);
  EXPECT_EQ(Count("start"), 0);
  const auto resized = Painted(Window);
  ASSERT_EQ(resized->Width(), 80);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) {
      // Pixels inside the old 60 by 40 client keep the half-way frame, and the strip gained by the
      // resize shows the control's colour. RGB(40, 50, 60) reads as 0x28323C in a pixel, red in
      // the high byte, and the mask drops the unused top byte.
      const std::uint32_t expected = x < kW && y < kH ? midway->Pixel(x, y) : 0x28323C;  // Color
      ASSERT_EQ(resized->Pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << "," << y;
    }
  Control->SetProgress(100);
  EXPECT_TRUE(BitmapsEqual(*Painted(Window), *ShownAlone(s, {20, 30}, 2, 80, 50), "end-at-new-size"));
  // A placement change restarts it as well.
  Control->SetProgress(60);
  Control->SetCenter(false);
  EXPECT_EQ(Control->Progress(), 0);
  Control->SetProgress(100);
  EXPECT_TRUE(BitmapsEqual(*Painted(Window),
                           *ShownAlone({kProportional | kStretch, bmNone, 2}, {20, 30}, 2, 80, 50),
                           "end-after-placement"));
  Control->Stop();
}

TEST_F(DisplaySizeTest, TimedTransitionsSurviveResizesWhileTheTimerComposes) {
  const TSetup s{kProportional | kCenter, bmTiled, 1};
  Configure(*Control, s);
  Control->SetComposeAtDisplaySize(true);
  Control->SetThreaded(true);
  Control->SetDelay(1);
  Control->SetStep(3);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // The pictures run from 20 by 30 in round 0 to 55 by 15 in round 5, so both orientations meet
    // the changing client.
    Show(*Control, {20 + 7 * round, 30 - 3 * round}, std::uint32_t(round));
    Control->SetStyle(1 + 29 * round);
    ClearEvents();
    Control->Execute();
    for (int k = 0; k < 4 && Control->Busy(); ++k) {
      PumpFor(3);
      // Widths cycle through 60, 69 and 78 and heights alternate between 40 and 45, so successive
      // calls change the bounds while the timer may be composing.
      Control->SetBounds(kW + 9 * ((round + k) % 3), kH + 5 * (k % 2));
    }
    ASSERT_TRUE(RunToIdle());
    // However often the resizes restarted it, the transition completes and stops once.
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(Count("stop"), 1);
    EXPECT_EQ(ActiveTimerCount(), 0);
    // The reference takes the client size of the last SetBounds, which depends on how many resizes
    // ran before the transition ended.
    EXPECT_TRUE(BitmapsEqual(*Painted(Window),
                             *ShownAlone(s, {20 + 7 * round, 30 - 3 * round}, std::uint32_t(round),
                                        Control->ClientWidth(), Control->ClientHeight()),
                             "timed-end"));
  }
}

}  // namespace
}  // namespace fadrix::test
