// Rows copied past the cache: every pixel of the row and none beyond it, at
// any alignment, and the same frame as a plain copy where a big surface
// takes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/StreamRows.h"

namespace fadrix {
namespace {

TEST(StreamRows, CopiesTheRowAndNothingAround) {
  std::vector<std::uint32_t> in(1200);
  std::iota(in.begin(), in.end(), 1u);
  for (std::size_t at : {0, 1, 3, 7, 8, 13}) {
    for (std::size_t n : {0, 1, 7, 63, 64, 65, 100, 1031}) {
      std::vector<std::uint32_t> out(1100 + 16, 0xDEADBEEFu);
      StreamRow(out.data() + at, in.data() + 5, n);
      EndStreamedRows();
      for (std::size_t k = 0; k < out.size(); ++k) {
        const std::uint32_t want = k >= at && k < at + n ? in[5 + k - at] : 0xDEADBEEFu;
        ASSERT_EQ(out[k], want) << "offset " << at << ", " << n << " pixels, pixel " << k;
      }
    }
  }
}

TEST(StreamRows, BigSurfacesTakeTheSamePixels) {
  constexpr int W = 2304, H = 2048;  // 18 MB: past the size copied by the cache
  TBitmap from(W, H), to(W, H);
  for (int y = 0; y < H; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(from.ScanLine(y));
    std::iota(row, row + W, std::uint32_t(y) * W);  // every pixel its own
  }
  to.Canvas().Brush.Color = clRed;
  to.Canvas().FillRect({0, 0, W, H});
  struct TCase {
    TRect Dest;
    TPoint Source;
  };
  for (const TCase& c : {TCase{{0, 0, W, H}, {0, 0}}, TCase{{3, 5, 1203, 1805}, {11, 2}},
                         TCase{{W - 70, 0, W, 9}, {1, 1}}}) {
    const std::uint32_t beside = c.Dest.Right < W ? to.Pixel(c.Dest.Right, c.Dest.Top) : 0;
    BitBlt(to.Canvas().Handle(), c.Dest.Left, c.Dest.Top, c.Dest.Width(), c.Dest.Height(), from.Canvas().Handle(),
           c.Source.x, c.Source.y, SRCCOPY);
    for (int y = c.Dest.Top; y < c.Dest.Bottom; y += 13)
      for (int x = c.Dest.Left; x < c.Dest.Right; ++x)
        ASSERT_EQ(to.Pixel(x, y), from.Pixel(x - c.Dest.Left + c.Source.x, y - c.Dest.Top + c.Source.y))
            << x << ", " << y;
    // Just outside the block: untouched.
    if (c.Dest.Right < W) {
      ASSERT_EQ(to.Pixel(c.Dest.Right, c.Dest.Top), beside);
    }
  }
}

}  // namespace
}  // namespace fadrix
