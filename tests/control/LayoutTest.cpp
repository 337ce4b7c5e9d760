// Display rectangle, background, frame and window painting.
#include "ControlTestSupport.h"
#include "support/TestSupport.h"

namespace fadrix::test {
namespace {

enum : unsigned { kProportional = 1, kStretch = 2, kCenter = 4 };

// Expected is in client coordinates with Right and Bottom exclusive, so {0, 0, 50, 40} is 50 by 40
// pixels.
struct LayoutCase {
  const char* Name;
  int ClientW, ClientH, Frame, PicW, PicH;
  unsigned Flags;
  TRect Expected;
};

// In the worked example the frame leaves 570 by 615. The picture shrinks by 570 / 800 to 570 by
// 427.5, rounded to 428, and its top is (617 - 428) / 2 = 94. Centring a larger picture gives
// negative offsets: (100 - 140) / 2 = -20. A frame of 6 in a client of 10 leaves no room, and the
// result is an empty rectangle at (6, 6), not an inverted one.
const LayoutCase kLayouts[] = {
    {"worked_example", 572, 617, 1, 800, 600, kProportional | kCenter, {1, 94, 571, 522}},
    {"proportional_small_keeps_size", 200, 200, 0, 50, 40, kProportional, {0, 0, 50, 40}},
    {"proportional_large_shrinks", 200, 100, 0, 400, 100, kProportional, {0, 0, 200, 50}},
    {"proportional_stretch_fits", 200, 100, 0, 50, 10, kProportional | kStretch, {0, 0, 200, 40}},
    {"proportional_stretch_portrait", 200, 100, 0, 10, 20, kProportional | kStretch | kCenter,
     {75, 0, 125, 100}},
    {"equal_quotients_fit_height", 100, 50, 0, 20, 10, kProportional | kStretch, {0, 0, 100, 50}},
    {"stretch_fills_inside_frame", 100, 80, 2, 10, 10, kStretch, {2, 2, 98, 78}},
    {"natural_inside_frame", 100, 80, 3, 10, 10, 0, {3, 3, 13, 13}},
    {"natural_larger_centred_cut_equally", 100, 100, 0, 140, 120, kCenter, {-20, -10, 120, 110}},
    {"frame_wider_than_client", 10, 10, 6, 8, 8, kStretch, {6, 6, 6, 6}},
};

TEST_F(ControlTest, DisplayRectFollowsPlacement) {
  for (const auto& c : kLayouts) {
    SCOPED_TRACE(c.Name);
    // The previous case left a manual transition open; it is ended before the placement properties
    // change.
    Control->Stop();
    Control->SetBounds(c.ClientW, c.ClientH);
    Control->SetFrameWidth(c.Frame);
    Control->SetProportional(c.Flags & kProportional);
    Control->SetStretch(c.Flags & kStretch);
    Control->SetCenter(c.Flags & kCenter);
    // Manual mode holds the transition at its start, so the rectangles can be read while a picture
    // is shown.
    Control->SetManual(true);
    Control->Picture().Bitmap().SetSize(c.PicW, c.PicH);
    Control->Execute();
    EXPECT_EQ(Control->DisplayRect(), c.Expected);
    EXPECT_EQ(Control->PicRect(), Rect(0, 0, c.PicW, c.PicH));
  }
  Control->Stop();
}

// A pattern tile whose every pixel differs.
void FillTile(TBitmap& b, int w, int h) {
  b.SetSize(w, h);
  // The values stay distinct up to a width of 256: 7 and 256 share no factor, so two pixels can
  // match only if their x differs by a multiple of 256. No value is 0 or kColor, so a tile pixel
  // can't be mistaken for either.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, std::uint32_t(0x100000 + y * 256 + x * 7 + 1));
}

// Drops the top byte, so that comparisons look at the colour alone.
std::uint32_t Rgb(const TBitmap& b, int x, int y) { return b.Pixel(x, y) & 0xFFFFFF; }

class PaintTest : public ControlTest {
 protected:
  PaintTest() : ControlTest(40, 30) {
    Window.HandleNeeded();
    Control->SetColor(RGB(1, 2, 3));
  }
  // The window surface, after painting what is invalid.
  TBitmap& Painted() {
    // Pumping comes first because painting happens there. The result is a reference to the
    // window's own surface, not a snapshot, so check it before painting again.
    Window.ProcessMessages(0);
    return Window.Surface();
  }
  static constexpr std::uint32_t kColor = 0x010203;  // RGB(1, 2, 3) as B, G, R in memory
};

TEST_F(PaintTest, TilesStayAlignedToTheClientOriginAlsoInOldPic) {
  FillTile(Control->BgPicture().Bitmap(), 7, 5);
  const TBitmap& tile = *static_cast<TBitmap*>(Control->BgPicture().Graphic());
  Control->SetCenter(true);
  Control->SetManual(true);
  Control->Picture().Bitmap().SetSize(13, 11);
  Control->Execute();  // paused at 0: the picture area shows OldPic, the background
  // The odd remainders round down: (40 - 13) / 2 = 13 and (30 - 11) / 2 = 9.
  ASSERT_EQ(Control->DisplayRect(), Rect(13, 9, 26, 20));
  TBitmap& s = Painted();
  // The loop covers the picture area too. Its corner (13, 9) must show tile pixel (6, 4); a
  // background restarted at the picture would show (0, 0) there.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(Rgb(s, x, y), Rgb(tile, x % 7, y % 5)) << x << "," << y;

  // Moving the picture captures the background behind its new place.
  Control->SetCenter(false);
  // Media coordinates count from the picture's corner, which is now the client origin, so they
  // equal the tile coordinates.
  EXPECT_EQ(Rgb(Control->Media(), 0, 0), Rgb(tile, 0, 0));
  EXPECT_EQ(Rgb(Control->Media(), 12, 10), Rgb(tile, 12 % 7, 10 % 5));
  Control->SetCenter(true);
  EXPECT_EQ(Rgb(Control->Media(), 0, 0), Rgb(tile, 13 % 7, 9 % 5));
  Control->Stop();
}

TEST_F(PaintTest, RepaintingAPartGivesTheSameTiles) {
  FillTile(Control->BgPicture().Bitmap(), 7, 5);
  const TBitmap& tile = *static_cast<TBitmap*>(Control->BgPicture().Graphic());
  Painted();
  // The first paint used up the initial invalid area. Filling with 0 then marks every pixel, so
  // that a paint reaching outside part would show.
  FillSolid(Window.Surface(), 0);
  // The corner is deliberately no multiple of the 7 by 5 tile: (9, 4) must show tile pixel (2, 4).
  const TRect part = Rect(9, 4, 23, 17);
  Window.InvalidateRect(&part, false);
  TBitmap& s = Painted();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool inside = x >= part.Left && x < part.Right && y >= part.Top && y < part.Bottom;
      ASSERT_EQ(Rgb(s, x, y), inside ? Rgb(tile, x % 7, y % 5) : 0u) << x << "," << y;
    }
}

TEST_F(PaintTest, CentredBackgroundLargerThanTheControlIsCutEqually) {
  FillTile(Control->BgPicture().Bitmap(), 60, 50);
  const TBitmap& bg = *static_cast<TBitmap*>(Control->BgPicture().Graphic());
  Control->SetBgMode(bmCentered);
  TBitmap& s = Painted();
  // The surplus is split evenly: (60 - 40) / 2 and (50 - 30) / 2 both give an offset of 10.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(Rgb(s, x, y), Rgb(bg, x + 10, y + 10)) << x << "," << y;
}

TEST_F(PaintTest, CentredBackgroundSmallerIsSurroundedByColor) {
  FillTile(Control->BgPicture().Bitmap(), 10, 6);
  const TBitmap& bg = *static_cast<TBitmap*>(Control->BgPicture().Graphic());
  Control->SetBgMode(bmCentered);
  TBitmap& s = Painted();
  // The image starts at ((40 - 10) / 2, (30 - 6) / 2) = (15, 12), so its last pixel is (24, 17);
  // the two colour checks lie just outside these corners.
  EXPECT_EQ(Rgb(s, 15, 12), Rgb(bg, 0, 0));
  EXPECT_EQ(Rgb(s, 24, 17), Rgb(bg, 9, 5));
  EXPECT_EQ(Rgb(s, 14, 12), kColor);
  EXPECT_EQ(Rgb(s, 25, 18), kColor);
}

TEST_F(PaintTest, EmptyBackgroundGraphicGivesPlainColor) {
  for (auto mode : {bmTiled, bmStretched, bmCentered}) {
    // The graphic exists but has no pixels, a different case from having no graphic; a tile size
    // of 0 must not break any of the three modes.
    Control->BgPicture().Bitmap().SetSize(0, 0);
    Control->SetBgMode(mode);
    Window.Invalidate();
    TBitmap& s = Painted();
    EXPECT_EQ(Rgb(s, 0, 0), kColor);
    EXPECT_EQ(Rgb(s, 39, 29), kColor);
  }
}

TEST_F(PaintTest, FrameSurroundsThePictureOnlyWhileOneIsShown) {
  Control->SetFrameWidth(2);
  Control->SetFrameColor(RGB(255, 0, 0));
  TBitmap& before = Painted();
  EXPECT_EQ(Rgb(before, 0, 0), kColor) << "no frame before the first transition";
  EXPECT_EQ(Rgb(before, 2, 2), kColor);

  Control->SetThreaded(false);
  // A step of 100 covers the whole range at once, and without the thread Execute returns with the
  // finished picture in place.
  Control->SetStep(100);
  SetPicture(10, 10, 0x000000FF);
  Control->Execute();
  TBitmap& s = Painted();
  EXPECT_EQ(Control->DisplayRect(), Rect(2, 2, 12, 12));
  EXPECT_EQ(Rgb(s, 0, 0), 0xFF0000u);
  // With the picture at 2 to 12 and a frame of 2, the outer edge is 14: pixel 13 is still frame
  // and pixel 14 is background.
  EXPECT_EQ(Rgb(s, 13, 13), 0xFF0000u);
  EXPECT_EQ(Rgb(s, 1, 7), 0xFF0000u);
  EXPECT_EQ(Rgb(s, 2, 2), 0x0000FFu);
  EXPECT_EQ(Rgb(s, 11, 11), 0x0000FFu);
  EXPECT_EQ(Rgb(s, 14, 14), kColor);
  EXPECT_EQ(Rgb(s, 39, 0), kColor);

  Control->Clear();
  EXPECT_TRUE(Control->Media().Empty());
  EXPECT_EQ(Control->DisplayRect(), TRect{});
  TBitmap& cleared = Painted();
  EXPECT_EQ(Rgb(cleared, 0, 0), kColor) << "after Clear only the background";
  EXPECT_EQ(Rgb(cleared, 5, 5), kColor);
}

TEST_F(PaintTest, ClearDuringATransitionDoesNothing) {
  Control->SetManual(true);
  SetPicture(10, 10, 0);
  Control->Execute();
  // The transition is still open in manual mode, so Clear leaves Media as it is; the same call
  // works after Stop.
  Control->Clear();
  EXPECT_FALSE(Control->Media().Empty());
  Control->Stop();
  Control->Clear();
  EXPECT_TRUE(Control->Media().Empty());
}

TEST_F(PaintTest, FrameWidthZeroLetsTheBackgroundReachThePicture) {
  Control->SetThreaded(false);
  Control->SetStep(100);
  SetPicture(10, 10, 0x000000FF);
  Control->Execute();
  TBitmap& s = Painted();
  EXPECT_EQ(Rgb(s, 9, 9), 0x0000FFu);
  EXPECT_EQ(Rgb(s, 10, 9), kColor);
  EXPECT_EQ(Rgb(s, 9, 10), kColor);
}

TEST_F(PaintTest, DirectPaintValidatesTheDisplayRect) {
  // Without automatic painting, only the control's direct drawing can have validated the picture's
  // 10 by 8 pixels.
  Window.SetAutoPaint(false);
  Control->SetManual(true);
  SetPicture(10, 8, 0x0000FF00);
  Control->Execute();
  Control->SetProgress(100);
  // The frame is on screen already; what remains invalid lies outside it.
  TRegion invalid = Window.InvalidRegion();
  EXPECT_FALSE(invalid.IsEmpty());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_FALSE(invalid.Contains(x, y));
  EXPECT_EQ(Rgb(Window.Surface(), 9, 7), 0x00FF00u);
  Control->Stop();
}

TEST_F(PaintTest, StyleChangeWhilePausedRedrawsTheFrame) {
  Window.SetAutoPaint(false);
  Control->SetManual(true);
  int custom = 0;
  Control->OnCustomDraw = [&](TObject&, TBitmap&, TBitmap&) { ++custom; };
  SetPicture(10, 8, 0);
  // Starting with a style other than 0 keeps OnCustomDraw out of the first frames, so the count of
  // 1 belongs to the switch to style 0.
  Control->SetStyle(1);
  Control->Execute();
  Control->SetProgress(40);
  // Validates the whole window, so that an invalid (5, 5) afterwards can only come from the style
  // change.
  Window.ValidateRect(nullptr);
  Control->SetStyle(0);
  EXPECT_EQ(custom, 1) << "the paused frame is composed with the new style";
  EXPECT_TRUE(Window.InvalidRegion().Contains(5, 5));
  Control->Stop();
}

TEST_F(PaintTest, EraseDoesNothing) {
  // A result of 1 tells the sender that the background is dealt with, so no default erasing is
  // needed.
  EXPECT_EQ(Window.SendMessage(WM_ERASEBKGND), 1);
}

}  // namespace
}  // namespace fadrix::test
