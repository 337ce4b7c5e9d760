#include "platform/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace fadrix {

namespace {

std::atomic<std::uint32_t> GNextHandle{0x0A050001};

std::uint32_t NewHandle() { return GNextHandle.fetch_add(4, std::memory_order_relaxed); }

std::uint32_t ColorToPixel(TColor c) {
  TColor rgb = ColorToRGB(c);
  return std::uint32_t(GetBValue(rgb)) | (std::uint32_t(GetGValue(rgb)) << 8) |
         (std::uint32_t(GetRValue(rgb)) << 16);
}

TRect SurfaceRect(const TDeviceContext& dc) {
  return {0, 0, dc.Surface().Width(), dc.Surface().Height()};
}

// The visible part of a device rectangle: its pieces inside surface and clip.
template <typename F>
void ForEachVisible(const TDeviceContext& dc, const TRect& deviceRect, F&& f) {
  TRect r = IntersectRect(deviceRect, SurfaceRect(dc));
  if (r.IsEmpty()) return;
  if (const TRegion* clip = dc.ClipRegion()) {
    clip->ForEachRect(r, f);
  } else {
    f(r);
  }
}

void FillKernel(TBitmap& bmp, const TRect& r, std::uint32_t pixel) {
  for (int y = r.Top; y < r.Bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bmp.ScanLine(y)) + r.Left;
    std::fill(row, row + r.Width(), pixel);
  }
}

}  // namespace

// ---------------------------------------------------------------- TDeviceContext

TDeviceContext::TDeviceContext(TBitmap& surface) : FSurface(&surface) {}

void TDeviceContext::SetClip(const TRegion* rgn) {
  if (rgn)
    FClip.emplace(*rgn);
  else
    FClip.reset();
}

TRegion TDeviceContext::EffectiveClip() const {
  TRegion r(SurfaceRect(*this));
  if (FClip) r.Combine(*FClip, RGN_AND);
  return r;
}

int TDeviceContext::Save() {
  FSaved.push_back({FClip, FOrigin, FStretchMode});
  return int(FSaved.size());
}

bool TDeviceContext::Restore(int level) {
  int n = int(FSaved.size());
  if (level < 0) level = n + 1 + level;
  if (level < 1 || level > n) return false;
  TState s = std::move(FSaved[level - 1]);
  FSaved.resize(level - 1);
  FClip = std::move(s.Clip);
  FOrigin = s.Origin;
  FStretchMode = s.StretchMode;
  return true;
}

TRect TDeviceContext::TakeDirtyRect() {
  TRect r = FDirty;
  FDirty = {};
  return r;
}

void TDeviceContext::MarkDirty(const TRect& r) {
  if (r.IsEmpty()) return;
  if (FDirty.IsEmpty()) {
    FDirty = r;
    return;
  }
  FDirty = {std::min(FDirty.Left, r.Left), std::min(FDirty.Top, r.Top),
            std::max(FDirty.Right, r.Right), std::max(FDirty.Bottom, r.Bottom)};
}

// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas(TBitmap& owner) : FOwnDC(std::make_unique<TDeviceContext>(owner)), FDC(FOwnDC.get()) {}

TCanvas::TCanvas(HDC dc) : FDC(dc) {}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& dest, const TGraphic& graphic) { graphic.Draw(*this, dest); }

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style == bsClear) return;
  fadrix::FillRect(FDC, r, Brush.Color);
}

void TCanvas::Rectangle(int l, int t, int r, int b) {
  TRect box = NormalizeRect({l, t, r, b});
  int pw = Pen.Style == psClear ? 0 : std::max(Pen.Width, 1);
  TRect inner = InflateRect(box, -pw, -pw);
  if (Brush.Style != bsClear && !inner.IsEmpty()) fadrix::FillRect(FDC, inner, Brush.Color);
  if (pw == 0) return;
  if (inner.IsEmpty()) {
    fadrix::FillRect(FDC, box, Pen.Color);
    return;
  }
  fadrix::FillRect(FDC, {box.Left, box.Top, box.Right, inner.Top}, Pen.Color);
  fadrix::FillRect(FDC, {box.Left, inner.Bottom, box.Right, box.Bottom}, Pen.Color);
  fadrix::FillRect(FDC, {box.Left, inner.Top, inner.Left, inner.Bottom}, Pen.Color);
  fadrix::FillRect(FDC, {inner.Right, inner.Top, box.Right, inner.Bottom}, Pen.Color);
}

TRect TCanvas::ClipRect() const {
  TRect box;
  GetClipBox(FDC, &box);
  return box;
}

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap() : FHandle(NewHandle()), FCanvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw EFadrixError("Invalid bitmap size");
  if (width == FWidth && height == FHeight) return;
  std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  std::unique_ptr<std::uint8_t[]> bits(bytes ? new std::uint8_t[bytes] : nullptr);
  int oldW = FWidth, oldH = FHeight;
  std::unique_ptr<std::uint8_t[]> old = std::move(FBits);
  FBits = std::move(bits);
  FWidth = width;
  FHeight = height;
  FHandle = NewHandle();
  std::uint32_t fill = ColorToPixel(FCanvas->Brush.Color);
  int keepW = std::min(oldW, width), keepH = std::min(oldH, height);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(ScanLine(y));
    int from = 0;
    if (y < keepH) {
      const std::uint8_t* src = old.get() + std::size_t(oldH - 1 - y) * oldW * 4;
      std::memcpy(row, src, std::size_t(keepW) * 4);
      from = keepW;
    }
    std::fill(row + from, row + width, fill);
  }
  // A resize resets what the surface's DC knows about the old size.
  FCanvas->Handle()->SetClip(nullptr);
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  SetSize(other.FWidth, other.FHeight);
  if (FBits) std::memcpy(FBits.get(), other.FBits.get(), std::size_t(FWidth) * FHeight * 4);
  Changed();
}

std::uint8_t* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= FHeight) throw EFadrixError("Scan line index out of range");
  return FBits.get() + std::size_t(FHeight - 1 - row) * std::size_t(FWidth) * 4;
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
  return const_cast<TBitmap*>(this)->ScanLine(row);
}

std::uint32_t TBitmap::Pixel(int x, int y) const {
  std::uint32_t p;
  std::memcpy(&p, ScanLine(y) + 4 * x, 4);
  return p;
}

void TBitmap::SetPixel(int x, int y, std::uint32_t bgrx) { std::memcpy(ScanLine(y) + 4 * x, &bgrx, 4); }

void TBitmap::Draw(TCanvas& canvas, const TRect& dest) const {
  if (Empty()) return;
  StretchBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), FCanvas->Handle(), 0,
             0, FWidth, FHeight, SRCCOPY);
}

// ---------------------------------------------------------------- transfers

namespace {

// A copy of the part of a surface that a transfer reads, when source and
// destination are one surface: reading it first gives the platform's result.
struct TSourceView {
  const std::uint8_t* Bits;  // row 0 of the view
  std::ptrdiff_t Stride;     // bytes from row y to row y + 1 (negative: bottom-up)
  int OriginX, OriginY;      // surface coordinates of the view's (0, 0)
  std::vector<std::uint8_t> Copy;

  const std::uint32_t* Row(int surfaceY) const {
    return reinterpret_cast<const std::uint32_t*>(Bits + (surfaceY - OriginY) * Stride) - OriginX;
  }
};

TSourceView ViewOf(const TBitmap& src, const TRect& area, bool snapshot) {
  TSourceView v;
  if (!snapshot || area.IsEmpty()) {
    v.Bits = src.Height() ? src.ScanLine(0) : nullptr;
    v.Stride = -std::ptrdiff_t(src.Stride());
    v.OriginX = 0;
    v.OriginY = 0;
    return v;
  }
  std::size_t rowBytes = std::size_t(area.Width()) * 4;
  v.Copy.resize(rowBytes * area.Height());
  for (int y = area.Top; y < area.Bottom; ++y)
    std::memcpy(v.Copy.data() + (y - area.Top) * rowBytes, src.ScanLine(y) + 4 * area.Left, rowBytes);
  v.Bits = v.Copy.data();
  v.Stride = std::ptrdiff_t(rowBytes);
  v.OriginX = area.Left;
  v.OriginY = area.Top;
  return v;
}

}  // namespace

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, std::uint32_t rop) {
  if (!dst || !src || rop != SRCCOPY) return false;
  if (w < 0 || h < 0) return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
  if (w == 0 || h == 0) return true;
  TBitmap& d = dst->Surface();
  const TBitmap& s = src->Surface();
  int dx = x + dst->ViewportOrg().x, dy = y + dst->ViewportOrg().y;
  int ox = sx + src->ViewportOrg().x - dx, oy = sy + src->ViewportOrg().y - dy;  // dst -> src
  // Only destination pixels whose source lies on the source surface are written.
  TRect block = IntersectRect({dx, dy, dx + w, dy + h},
                              OffsetRect({0, 0, s.Width(), s.Height()}, -ox, -oy));
  std::vector<TRect> parts;
  ForEachVisible(*dst, block, [&](const TRect& r) { parts.push_back(r); });
  if (parts.empty()) return true;

  bool same = &d == &s;
  if (same && parts.size() == 1) {
    // One rectangle: row order plus memmove reads every source row first.
    const TRect& r = parts[0];
    std::size_t bytes = std::size_t(r.Width()) * 4;
    if (oy < 0) {
      for (int yy = r.Bottom - 1; yy >= r.Top; --yy)
        std::memmove(d.ScanLine(yy) + 4 * r.Left, d.ScanLine(yy + oy) + 4 * (r.Left + ox), bytes);
    } else {
      for (int yy = r.Top; yy < r.Bottom; ++yy)
        std::memmove(d.ScanLine(yy) + 4 * r.Left, d.ScanLine(yy + oy) + 4 * (r.Left + ox), bytes);
    }
    dst->MarkDirty(r);
    return true;
  }
  TRect box = parts[0];
  for (const TRect& r : parts)
    box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
           std::max(box.Bottom, r.Bottom)};
  TSourceView view = ViewOf(s, same ? OffsetRect(box, ox, oy) : TRect{}, same);
  for (const TRect& r : parts) {
    std::size_t bytes = std::size_t(r.Width()) * 4;
    for (int yy = r.Top; yy < r.Bottom; ++yy)
      std::memcpy(d.ScanLine(yy) + 4 * r.Left, view.Row(yy + oy) + r.Left + ox, bytes);
  }
  dst->MarkDirty(box);
  return true;
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
  if (!dst || !src || rop != SRCCOPY) return false;
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  TBitmap& d = dst->Surface();
  const TBitmap& s = src->Surface();
  int dx = x + dst->ViewportOrg().x, dy = y + dst->ViewportOrg().y;
  int ssx = sx + src->ViewportOrg().x, ssy = sy + src->ViewportOrg().y;
  // Blocks as proper rectangles; a negative length runs from origin + len + 1.
  TRect block{w < 0 ? dx + w + 1 : dx, h < 0 ? dy + h + 1 : dy, 0, 0};
  block.Right = block.Left + std::abs(w);
  block.Bottom = block.Top + std::abs(h);
  int srcLeft = sw < 0 ? ssx + sw + 1 : ssx, srcTop = sh < 0 ? ssy + sh + 1 : ssy;

  std::vector<TRect> parts;
  ForEachVisible(*dst, block, [&](const TRect& r) { parts.push_back(r); });
  if (parts.empty()) return true;
  TRect box = parts[0];
  for (const TRect& r : parts)
    box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
           std::max(box.Bottom, r.Bottom)};

  // Source column and row of every visible destination column and row, in
  // surface coordinates; -1 where the source falls outside the source surface.
  std::vector<int> xmap(box.Width()), ymap(box.Height());
  detail::StretchAxisMap('x', sw, w, box.Left - block.Left, xmap);
  detail::StretchAxisMap('y', sh, h, box.Top - block.Top, ymap);
  TRect used{s.Width(), s.Height(), -1, -1};
  for (int& v : xmap) {
    v += srcLeft;
    if (v < 0 || v >= s.Width()) {
      v = -1;
    } else {
      used.Left = std::min(used.Left, v);
      used.Right = std::max(used.Right, v + 1);
    }
  }
  for (int& v : ymap) {
    v += srcTop;
    if (v < 0 || v >= s.Height()) {
      v = -1;
    } else {
      used.Top = std::min(used.Top, v);
      used.Bottom = std::max(used.Bottom, v + 1);
    }
  }
  if (used.IsEmpty()) return true;
  bool allColumns = std::find(xmap.begin(), xmap.end(), -1) == xmap.end();
  // Identity columns (same length, not mirrored) copy whole rows.
  bool identity = allColumns && std::abs(w) == std::abs(sw) && (w < 0) == (sw < 0);
  TSourceView view = ViewOf(s, used, &d == &s);
  for (const TRect& r : parts) {
    for (int yy = r.Top; yy < r.Bottom; ++yy) {
      int srow = ymap[yy - box.Top];
      if (srow < 0) continue;
      const std::uint32_t* in = view.Row(srow);
      auto* out = reinterpret_cast<std::uint32_t*>(d.ScanLine(yy));
      const int* xm = xmap.data() - box.Left;
      if (identity) {
        std::memcpy(out + r.Left, in + xm[r.Left], std::size_t(r.Width()) * 4);
      } else if (allColumns) {
        for (int xx = r.Left; xx < r.Right; ++xx) out[xx] = in[xm[xx]];
      } else {
        for (int xx = r.Left; xx < r.Right; ++xx)
          if (xm[xx] >= 0) out[xx] = in[xm[xx]];
      }
    }
  }
  dst->MarkDirty(box);
  return true;
}

int SetStretchBltMode(HDC dc, int mode) {
  if (!dc) return 0;
  int old = dc->StretchMode();
  dc->SetStretchMode(mode);
  return old;
}

int GetStretchBltMode(HDC dc) { return dc ? dc->StretchMode() : 0; }

// ---------------------------------------------------------------- clipping and state

int SelectClipRgn(HDC dc, const TRegion* rgn) {
  if (!dc) return RGN_ERROR;
  dc->SetClip(rgn);
  return rgn ? dc->EffectiveClip().Kind() : SIMPLEREGION;
}

namespace {
TRect ToDevice(HDC dc, const TRect& r) {
  return OffsetRect(NormalizeRect(r), dc->ViewportOrg().x, dc->ViewportOrg().y);
}
}  // namespace

int ExcludeClipRect(HDC dc, int l, int t, int r, int b) {
  if (!dc) return RGN_ERROR;
  TRegion clip = dc->ClipRegion() ? *dc->ClipRegion() : TRegion(SurfaceRect(*dc));
  clip.SubtractRect(ToDevice(dc, {l, t, r, b}));
  dc->SetClip(&clip);
  return dc->EffectiveClip().Kind();
}

int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
  if (!dc) return RGN_ERROR;
  TRegion clip = dc->ClipRegion() ? *dc->ClipRegion() : TRegion(SurfaceRect(*dc));
  clip.IntersectRect(ToDevice(dc, {l, t, r, b}));
  dc->SetClip(&clip);
  return dc->EffectiveClip().Kind();
}

int GetClipBox(HDC dc, TRect* box) {
  if (!dc) return RGN_ERROR;
  TRegion clip = dc->EffectiveClip();
  if (box) {
    *box = clip.Box();
    if (!clip.IsEmpty()) *box = OffsetRect(*box, -dc->ViewportOrg().x, -dc->ViewportOrg().y);
  }
  return clip.Kind();
}

bool RectVisible(HDC dc, const TRect& r) {
  if (!dc) return false;
  bool visible = false;
  ForEachVisible(*dc, ToDevice(dc, r), [&](const TRect&) { visible = true; });
  return visible;
}

bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  if (old) *old = dc->ViewportOrg();
  dc->SetViewportOrg({x, y});
  return true;
}

int SaveDC(HDC dc) { return dc ? dc->Save() : 0; }

bool RestoreDC(HDC dc, int level) { return dc && dc->Restore(level); }

bool FillRect(HDC dc, const TRect& r, TColor color) {
  if (!dc) return false;
  std::uint32_t pixel = ColorToPixel(color);
  TBitmap& bmp = dc->Surface();
  TRect device = OffsetRect(r, dc->ViewportOrg().x, dc->ViewportOrg().y);
  ForEachVisible(*dc, device, [&](const TRect& part) {
    FillKernel(bmp, part, pixel);
    dc->MarkDirty(part);
  });
  return true;
}

}  // namespace fadrix
