// A slow per-pixel model of block transfers for the block-transfer effect
// tests: the expected frame is built pixel by pixel from the platform's stretch
// index rule (StretchAxisMap), never through BitBlt or StretchBlt.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "effects/BlockTransfer.h"
#include "effects/Effect.h"
#include "platform/RowKernels.h"
#include "support/TestSupport.h"

namespace fadrix::test {

// (l, t, w, h) of the new picture into the block (x, y, dw, dh) of the frame.
// A negative dw (dh) mirrors, the block covering x + dw + 1 ... x.
struct TTransfer {
  int l, t, w, h;
  int x, y, dw, dh;
};

inline TTransfer CopyOf(int l, int t, int w, int h, int x, int y) { return {l, t, w, h, x, y, w, h}; }
inline TTransfer StretchOf(int l, int t, int w, int h, int x, int y, int dw, int dh) {
  return {l, t, w, h, x, y, dw, dh};
}

// Every pixel of the block inside the frame takes the source pixel the stretch
// rule names for it; a block or source of zero size draws nothing. A source
// pixel outside the picture is a failure: none of these effects reads one.
inline void ApplyTransfer(TBitmap& frame, const TBitmap& image, const TTransfer& t) {
  if (t.w == 0 || t.h == 0 || t.dw == 0 || t.dh == 0) return;
  const int bw = std::abs(t.dw), bh = std::abs(t.dh);
  const int bl = t.dw < 0 ? t.x + t.dw + 1 : t.x, bt = t.dh < 0 ? t.y + t.dh + 1 : t.y;
  std::vector<int> xs(bw), ys(bh);
  StretchAxisMap(TAxis::Columns, t.w, t.dw, 0, xs);
  StretchAxisMap(TAxis::Rows, t.h, t.dh, 0, ys);
  for (int j = 0; j < bh; ++j) {
    const int y = bt + j;
    if (y < 0 || y >= frame.Height()) continue;
    for (int i = 0; i < bw; ++i) {
      const int x = bl + i;
      if (x < 0 || x >= frame.Width()) continue;
      const int sx = t.l + xs[i], sy = t.t + ys[j];
      if (sx < 0 || sx >= image.Width() || sy < 0 || sy >= image.Height()) {
        ADD_FAILURE() << "transfer (" << t.l << ", " << t.t << ", " << t.w << ", " << t.h << ") into (" << t.x
                      << ", " << t.y << ", " << t.dw << ", " << t.dh << ") reads outside the picture";
        return;
      }
      frame.SetPixel(x, y, image.Pixel(sx, sy));
    }
  }
}

// An old screen and a new picture of one size, both noise, so every pixel
// tells where it came from.
struct TFramePair {
  TBitmap Old, Image;
  TFramePair(int w, int h) : Old(w, h), Image(w, h) {
    FillNoise(Old, 11u * w + h);
    FillNoise(Image, 7919u * h + w + 1);
  }
  int W() const { return Old.Width(); }
  int H() const { return Old.Height(); }

  // One frame of `style` at (X, Y), drawn as the caller does.
  void Draw(int style, int X, int Y, TBitmap& display) const {
    display.Assign(Old);
    SetStretchBltMode(display.Canvas().Handle(), COLORONCOLOR);
    EffectTable[style].Proc(display, Image, W(), H(), X, Y, 50);
  }

  // The old screen with the transfers applied in order.
  void Expect(const std::vector<TTransfer>& transfers, TBitmap& expected) const {
    expected.Assign(Old);
    for (const TTransfer& t : transfers) ApplyTransfer(expected, Image, t);
  }
};

// Sizes every family is run at: single pixels and lines, odd, portrait, below
// ten pixels either way, and a few ordinary ones.
struct TSize {
  int w, h;
};
inline constexpr TSize FrameSizes[] = {{1, 1},  {1, 6},  {6, 1},   {2, 2},   {5, 3},   {9, 4},   {10, 3},
                                       {13, 7}, {7, 13}, {31, 17}, {17, 31}, {64, 48}, {48, 64}, {101, 9}};

inline std::string FrameName(int style, int W, int H, int X, int Y) {
  return "style " + std::to_string(style) + " " + std::to_string(W) + "x" + std::to_string(H) +
         " X=" + std::to_string(X) + " Y=" + std::to_string(Y);
}

using TTransfers = std::vector<TTransfer>;
// The transfers a style makes at (X, Y) on a W x H frame.
using TTransferModel = std::function<TTransfers(int W, int H, int X, int Y)>;
// The expected frame at (X, Y), built into `expected`.
using TFrameModel = std::function<void(const TFramePair&, int X, int Y, TBitmap& expected)>;

inline TFrameModel FromTransfers(TTransferModel transfers) {
  return [transfers](const TFramePair& pair, int X, int Y, TBitmap& expected) {
    pair.Expect(transfers(pair.W(), pair.H(), X, Y), expected);
  };
}

// Which extents a family is run at: every X (Y derived), every Y (X derived),
// or the caller's extents of every progress together with the four ends
// (0, 0), (W, H), (W, 0) and (0, H), the last two telling X from Y.
enum class TSweep { Columns, Rows, Progress };

inline std::vector<TPoint> Extents(TSweep sweep, int W, int H) {
  std::vector<TPoint> e;
  if (sweep == TSweep::Columns) {
    for (int x = 0; x <= W; ++x) e.push_back({x, MulDiv(x, H, W)});
  } else if (sweep == TSweep::Rows) {
    for (int y = 0; y <= H; ++y) e.push_back({MulDiv(y, W, H), y});
  } else {
    e.push_back({0, 0});
    for (int p = 1; p <= 99; ++p) e.push_back(EffectExtents(W, H, p));
    e.push_back({W, H});
    e.push_back({W, 0});
    e.push_back({0, H});
  }
  return e;
}

// Draws `style` at every extent of every size and compares each frame with the
// model's; stops at the first frame that differs.
inline void ExpectFramesMatch(int style, TSweep sweep, const TFrameModel& model) {
  for (TSize s : FrameSizes) {
    TFramePair pair(s.w, s.h);
    TBitmap display, expected;
    for (TPoint e : Extents(sweep, s.w, s.h)) {
      pair.Draw(style, e.x, e.y, display);
      model(pair, e.x, e.y, expected);
      if (!BitmapsEqual(display, expected, FrameName(style, s.w, s.h, e.x, e.y))) {
        ADD_FAILURE() << FrameName(style, s.w, s.h, e.x, e.y);
        return;
      }
    }
  }
}

// The axis a family moves along: columns for the horizontal effects, rows
// for the vertical ones (TAxis). Frames for the edge checks are `length` along
// it and `across` wide the other way; the extent goes into X or Y.

struct TAxisFrame {
  TAxis Axis;
  TFramePair Pair;
  TBitmap Display;
  TAxisFrame(TAxis axis, int length, int across)
      : Axis(axis),
        Pair(axis == TAxis::Columns ? length : across, axis == TAxis::Columns ? across : length) {}
  int Length() const { return Axis == TAxis::Columns ? Pair.W() : Pair.H(); }
  int Across() const { return Axis == TAxis::Columns ? Pair.H() : Pair.W(); }
  void Draw(int style, int extent) {
    Pair.Draw(style, Axis == TAxis::Columns ? extent : 0, Axis == TAxis::Rows ? extent : 0, Display);
  }
  static std::uint32_t At(TAxis axis, const TBitmap& b, int along, int across) {
    return axis == TAxis::Columns ? b.Pixel(along, across) : b.Pixel(across, along);
  }
  std::uint32_t Shown(int along, int across) const { return At(Axis, Display, along, across); }
  std::uint32_t New(int along, int across) const { return At(Axis, Pair.Image, along, across); }
  std::uint32_t Old(int along, int across) const { return At(Axis, Pair.Old, along, across); }
};

struct TStyleModel {
  int style;
  TTransferModel transfers;
};

inline void ExpectStylesMatch(std::span<const TStyleModel> styles, TSweep sweep) {
  for (const TStyleModel& m : styles) ExpectFramesMatch(m.style, sweep, FromTransfers(m.transfers));
}

using TShadeProc = void (*)(TBitmap& Bitmap, std::uint8_t Depth, int First, int Count);

// An unroll along the axis, from its own description, a line at a time: from
// the start, line E + k of the roll shows line E + 2R - 1 - k; from the end,
// line L - E - 1 - k shows line L - E - 2R + k (E the extent, L the length,
// R the roll width). Then the unrolled part in place, then the roll shaded.
inline TFrameModel UnrollModel(TAxis axis, bool fromStart, TShadeProc shade) {
  return [=](const TFramePair& pair, int X, int Y, TBitmap& expected) {
    const bool cols = axis == TAxis::Columns;
    const int L = cols ? pair.W() : pair.H(), across = cols ? pair.H() : pair.W(), E = cols ? X : Y;
    const int R = blocks::RollWidth(L, E);
    // A block `n` lines long from line `from` to line `to` along the axis.
    auto lines = [&](int from, int n, int to) {
      return cols ? CopyOf(from, 0, n, across, to, 0) : CopyOf(0, from, across, n, 0, to);
    };
    TTransfers t;
    for (int k = 0; k < R; ++k)
      t.push_back(fromStart ? lines(E + 2 * R - 1 - k, 1, E + k)
                            : lines(L - E - 2 * R + k, 1, L - E - 1 - k));
    t.push_back(fromStart ? lines(0, E, 0) : lines(L - E, E, L - E));
    pair.Expect(t, expected);
    shade(expected, 64, fromStart ? E : L - E - R, R);
  };
}

// The offsets a shading routine adds along the axis, read back from a band of
// `count` lines from line 2 on mid grey: for columns from the band's first
// column on, for rows from its last row up (the order the ramp is worked).
// Lines outside the band must stay untouched and every line stay one grey.
inline std::vector<int> ShadeOffsets(TAxis axis, TShadeProc shade, int depth, int count) {
  TAxisFrame f(axis, count + 4, 3);
  TBitmap& bmp = f.Display;
  bmp.Assign(f.Pair.Old);
  FillSolid(bmp, 0x5A808080);
  shade(bmp, std::uint8_t(depth), 2, count);
  std::vector<int> o;
  for (int i = 0; i < f.Length(); ++i) {
    const int a = axis == TAxis::Columns ? i : f.Length() - 1 - i;
    const std::uint32_t p = f.Shown(a, 0);
    for (int c = 0; c < f.Across(); ++c) EXPECT_EQ(f.Shown(a, c), p) << "line " << a << " varies";
    EXPECT_TRUE((p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF) && (p >> 24) == 0x5A)
        << "line " << a << " not one grey";
    if (a >= 2 && a < 2 + count)
      o.push_back(int(p & 0xFF) - 128);
    else
      EXPECT_EQ(p, 0x5A808080u) << "line " << a << " outside the band";
  }
  return o;
}

// A pixel with `offset` added to blue, green and red, each clamped.
inline std::uint32_t Shaded(std::uint32_t px, int offset) {
  std::uint32_t out = px & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8)
    out |= std::uint32_t(std::clamp(int((px >> shift) & 0xFF) + offset, 0, 255)) << shift;
  return out;
}

// The new picture shows in place at positions from ... to - 1 along the axis,
// the old screen everywhere else.
inline void ExpectRevealedOnly(const TAxisFrame& f, int from, int to, const std::string& name) {
  for (int a = 0; a < f.Length(); ++a)
    for (int c = 0; c < f.Across(); ++c) {
      bool revealed = a >= from && a < to;
      if (f.Shown(a, c) != (revealed ? f.New(a, c) : f.Old(a, c))) {
        ADD_FAILURE() << name << ": " << (revealed ? "new picture" : "old screen") << " expected at " << a
                      << " along, " << c << " across";
        return;
      }
    }
}

// At extent 0 the fifteen styles from `first` leave the old screen, and the
// two build-ups after them cover the frame with the edge strip of a tenth.
inline void ExpectZeroExtent(TAxis axis, int first) {
  TAxisFrame f(axis, 40, 5);
  for (int style = first; style < first + 15; ++style) {
    f.Draw(style, 0);
    EXPECT_TRUE(BitmapsEqual(f.Display, f.Pair.Old, "style " + std::to_string(style) + " at 0"));
  }
  for (int style : {first + 15, first + 16}) {
    f.Draw(style, 0);
    const int from = style == first + 15 ? 0 : 36;
    for (int a = 0; a < 40; ++a) {
      bool fromStrip = false;
      for (int s = from; s < from + 4; ++s) fromStrip |= f.Shown(a, 2) == f.New(s, 2);
      EXPECT_TRUE(fromStrip) << "style " << style << " at " << a;
    }
  }
}

// The roll of `style` (unrolling from the start of the axis) a pixel deep
// shows the next line as it is; two deep it shows the two lines beyond it
// reversed, its first line shaded by firstOffset and its second by
// secondOffset.
inline void ExpectNarrowRolls(TAxis axis, int style, int firstOffset, int secondOffset) {
  TAxisFrame f(axis, 20, 4);
  f.Draw(style, 1);
  EXPECT_EQ(f.Shown(1, 3), f.New(2, 3));
  EXPECT_EQ(f.Shown(2, 3), f.Old(2, 3));
  f.Draw(style, 2);
  EXPECT_EQ(f.Shown(2, 1), Shaded(f.New(5, 1), firstOffset));
  EXPECT_EQ(f.Shown(3, 1), Shaded(f.New(4, 1), secondOffset));
  EXPECT_EQ(f.Shown(4, 1), f.Old(4, 1));
}

// The roll of `style` (unrolling from the end of the axis) on 1000 pixels at
// extent 900: R = 50, positions 50 ... 99 show 49 ... 0 shaded by
// offset(position), the unrolled part from 100 on.
inline void ExpectRollNearTheEnd(TAxis axis, int style, const std::function<int(int)>& offset) {
  TAxisFrame f(axis, 1000, 3);
  f.Draw(style, 900);
  for (int a = 50; a < 100; ++a)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(f.Shown(a, c), Shaded(f.New(99 - a, c), offset(a))) << "at " << a;
  for (int a = 0; a < 50; ++a) ASSERT_EQ(f.Shown(a, 1), f.Old(a, 1)) << "at " << a;
  for (int a = 100; a < 1000; ++a) ASSERT_EQ(f.Shown(a, 1), f.New(a, 1)) << "at " << a;
}

// Below ten pixels the unrolls draw only the unrolled part and the build-ups
// stretch nothing beside the edge. Styles come as {from the start, from the
// end, build-up from the start, build-up from the end}.
inline void ExpectShortAxisKeepsOldBesideTheEdge(TAxis axis, const int (&styles)[4]) {
  TAxisFrame f(axis, 9, 4);
  for (int i = 0; i < 4; ++i) {
    f.Draw(styles[i], 4);
    bool fromStart = i % 2 == 0;
    ExpectRevealedOnly(f, fromStart ? 0 : 5, fromStart ? 4 : 9, "style " + std::to_string(styles[i]));
  }
}

}  // namespace fadrix::test
