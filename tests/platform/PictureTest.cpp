// TPicture: ownership, copies and change notification.
#include <gtest/gtest.h>

#include "platform/Picture.h"

namespace fadrix {
namespace {

// A graphic kind the picture does not know: a solid block.
class TBlock : public TGraphic {
 public:
  TBlock(int w, int h, TColor c) : FW(w), FH(h), FColor(c) {}
  int Width() const override { return FW; }
  int Height() const override { return FH; }
  void Draw(TCanvas& canvas, const TRect& dest) const override {
    // Fills whatever rectangle it is given; FW and FH only report the block's own size.
    FillRect(canvas.Handle(), dest, FColor);
  }

 private:
  int FW, FH;
  TColor FColor;
};

TEST(Picture, ChangesNotify) {
  TPicture p;
  int changes = 0;
  p.OnChange = [&](TPicture&) { ++changes; };
  EXPECT_EQ(p.Graphic(), nullptr);
  // Asking an empty picture for its bitmap creates one, which already counts as a change.
  TBitmap& b = p.Bitmap();
  EXPECT_EQ(changes, 1);
  // The resize and the Assign together add one notification, taking the count from 1 to 2.
  b.SetSize(3, 2);
  TBitmap other(4, 4);
  b.Assign(other);  // the graphic's own change
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(p.Width(), 4);
  {
    // While the guard lives OnChange stays silent, so clearing the graphic leaves the count at 2.
    TChangeDetach detach(p);
    p.SetGraphic(nullptr);
  }
  EXPECT_EQ(changes, 2) << "detached";
  p.SetGraphic(std::make_unique<TBitmap>(1, 1));
  EXPECT_EQ(changes, 3) << "attached again";
}

TEST(Picture, AssignCopiesTheGraphic) {
  TPicture a, b;
  a.Bitmap().SetSize(2, 2);
  a.Bitmap().SetPixel(1, 1, 0x00ABCDEF);
  b.Assign(a);
  ASSERT_NE(b.Graphic(), nullptr);
  // The copy is a separate object with its own pixels: clearing the pixel in a below must not
  // reach b.
  EXPECT_NE(b.Graphic(), a.Graphic());
  // The mask drops the fourth byte, so only the colour is compared.
  EXPECT_EQ(b.Bitmap().Pixel(1, 1) & 0xFFFFFF, 0xABCDEFu);
  a.Bitmap().SetPixel(1, 1, 0);
  EXPECT_EQ(b.Bitmap().Pixel(1, 1) & 0xFFFFFF, 0xABCDEFu);

  a.SetGraphic(std::make_unique<TBlock>(3, 2, RGB(0, 0, 255)));
  b.Assign(a);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Bitmap().Pixel(2, 1) & 0xFFFFFF, 0x0000FFu) << "drawn into a bitmap";

  TPicture empty;
  b.Assign(empty);
  EXPECT_EQ(b.Graphic(), nullptr);
}

TEST(Picture, LoadFailureKeepsThePicture) {
  TPicture p;
  p.Bitmap().SetSize(5, 5);
  EXPECT_THROW(p.LoadFromFile("x.png"), EFadrixError) << "no loader installed";
  // The loader is static, shared by every picture, so the test ends by resetting it; left in
  // place, it would break the "no loader installed" check on a repeated run.
  TPicture::SetLoader([](const std::string& path) -> std::unique_ptr<TGraphic> {
    if (path == "bad") throw EFadrixError("cannot read 'bad'");
    return std::make_unique<TBitmap>(7, 3);
  });
  // The loader throws before it returns a graphic, so the picture keeps its 5 pixel wide bitmap.
  EXPECT_THROW(p.LoadFromFile("bad"), EFadrixError);
  EXPECT_EQ(p.Width(), 5);
  p.LoadFromFile("good");
  EXPECT_EQ(p.Width(), 7);
  TPicture::SetLoader(nullptr);
}

}  // namespace
}  // namespace fadrix
