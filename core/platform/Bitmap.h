// 32-bit bitmaps, their device contexts and the block transfers between them.
//
// A TBitmap is one block of Width x Height pixels, four bytes each (blue,
// green, red, fourth byte), stored bottom row first with no padding:
//
//   Bits() -> row H-1 | row H-2 | ... | row 0      (each row Width * 4 bytes)
//
// so walking forward in memory from ScanLine(r) passes rows r, r-1, ..., 0,
// and ScanLine(r + 1) == ScanLine(r) - Stride().
//
// A device context (TDeviceContext, HDC) draws onto one bitmap. It carries the
// state the drawing calls read: clip region (device coordinates), viewport
// origin (added to every logical coordinate), stretch mode, and a SaveDC /
// RestoreDC stack. Every drawing call clips once at the top - viewport, surface,
// clip region - and hands proper rectangles to its kernel.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/Region.h"
#include "platform/Types.h"

namespace fadrix {

class TBitmap;
class TCanvas;
class TDeviceContext;
using HDC = TDeviceContext*;

// Raised for failures a caller can cause (bad sizes, rows out of range).
class EFadrixError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TRasterOp : std::uint32_t { SRCCOPY = 0x00CC0020 };
enum TStretchMode : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psClear, psInsideFrame };
enum TPenMode { pmCopy };
enum TPixelFormat { pfDevice, pf32bit };

// Anything that can be drawn onto a canvas: bitmaps here, decoded picture
// files in the application.
class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const { return Width() == 0 || Height() == 0; }
  // Draws the graphic scaled into `dest` (logical coordinates of `canvas`).
  virtual void Draw(TCanvas& canvas, const TRect& dest) const = 0;

  // Raised after the graphic's content changes.
  std::function<void(TGraphic&)> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(*this);
  }
};

class TDeviceContext {
 public:
  explicit TDeviceContext(TBitmap& surface);
  TDeviceContext(const TDeviceContext&) = delete;
  TDeviceContext& operator=(const TDeviceContext&) = delete;

  TBitmap& Surface() { return *FSurface; }
  const TBitmap& Surface() const { return *FSurface; }

  // Clip in device coordinates; none = the whole surface.
  const TRegion* ClipRegion() const { return FClip ? &*FClip : nullptr; }
  void SetClip(const TRegion* rgn);
  TPoint ViewportOrg() const { return FOrigin; }
  void SetViewportOrg(TPoint p) { FOrigin = p; }
  int StretchMode() const { return FStretchMode; }
  void SetStretchMode(int mode) { FStretchMode = mode; }

  // The surface minus everything outside the clip, as a region in device
  // coordinates (the surface rectangle when no clip is set).
  TRegion EffectiveClip() const;

  int Save();
  bool Restore(int level);

  // Union of device rectangles drawn since the last call; hosts present it.
  // Whatever writes pixels other than through the drawing calls marks what
  // it wrote here too.
  TRect TakeDirtyRect();
  void MarkDirty(const TRect& deviceRect);
  // How many times anything was drawn: tells one drawing call from several.
  std::uint64_t Marks() const { return FMarks; }

 private:
  struct TState {
    std::optional<TRegion> Clip;
    TPoint Origin;
    int StretchMode;
  };
  TBitmap* FSurface;
  std::optional<TRegion> FClip;
  TPoint FOrigin;
  int FStretchMode = BLACKONWHITE;
  std::vector<TState> FSaved;
  TRect FDirty;
  std::uint64_t FMarks = 0;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TPen {
  TPenMode Mode = pmCopy;
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
};

// The drawing surface of a bitmap: its device context, brush and pen, and the
// lock that makes drawing from two threads exclusive.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& owner);
  // A canvas onto a device context that someone else owns (a window's).
  explicit TCanvas(HDC dc);

  HDC Handle() { return FDC; }
  // The device context of a canvas that may only be read: a transfer source.
  const TDeviceContext* Handle() const { return FDC; }
  TBrush Brush;
  TPen Pen;

  // The lock guards the pixels, so a reader of a const bitmap takes it too.
  void Lock() const { FLock.lock(); }
  void Unlock() const { FLock.unlock(); }
  bool TryLock() const { return FLock.try_lock(); }

  void Draw(int x, int y, const TGraphic& graphic);
  void StretchDraw(const TRect& dest, const TGraphic& graphic);
  // Fills with the brush colour (solid brush); the fourth byte becomes 0.
  void FillRect(const TRect& r);
  // Outline with the pen, then fills the inside with the brush unless it is
  // bsClear. psInsideFrame keeps the whole pen width inside r.
  void Rectangle(int l, int t, int r, int b);
  TRect ClipRect() const;

 private:
  std::unique_ptr<TDeviceContext> FOwnDC;
  HDC FDC;
  mutable std::recursive_mutex FLock;
};

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  ~TBitmap() override;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void Draw(TCanvas& canvas, const TRect& dest) const override;

  // Resizes; the overlapping part keeps its pixels, new pixels take the
  // brush colour. A size below 0 raises EFadrixError.
  void SetSize(int width, int height);
  void SetWidth(int w) { SetSize(w, FHeight); }
  void SetHeight(int h) { SetSize(FWidth, h); }
  TPixelFormat PixelFormat() const { return pf32bit; }
  void SetPixelFormat(TPixelFormat) {}
  // Copies size and pixels of another bitmap.
  void Assign(const TBitmap& other);

  // Address of row `row` (0 = top). Raises "Scan line index out of range".
  std::uint8_t* ScanLine(int row);
  const std::uint8_t* ScanLine(int row) const;
  // Pixel as 0xXXRRGGBB read in memory order B, G, R, X (little endian).
  std::uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t bgrx);
  // Whole pixel block, bottom row first; Width * Height * 4 bytes.
  std::uint8_t* Bits() { return FBits.get(); }
  const std::uint8_t* Bits() const { return FBits.get(); }
  int Stride() const { return FWidth * 4; }

  // A number that stays the same while the bitmap keeps its size, and differs
  // between bitmaps.
  std::uint32_t Handle() const { return FHandle; }
  // Lets tools and tests stand in a chosen handle number.
  void SetHandle(std::uint32_t h) { FHandle = h; }

  TCanvas& Canvas() { return *FCanvas; }
  // On a const bitmap the canvas only reads: its DC is a transfer source.
  const TCanvas& Canvas() const { return *FCanvas; }

  // Whether the pixels are to live in a memory file that another process
  // (a window system) can map, to read frames without a copy. Off by
  // default. It takes effect at the next allocation: a new size, or an
  // Assign, which rewrites every pixel anyway. Where the system has no
  // memory files the pixels stay in private memory.
  bool Shareable() const { return FShareable; }
  void SetShareable(bool value) { FShareable = value; }
  // The memory file that holds Bits() from its first byte, when it does.
  // Serial tells blocks apart for the lifetime of the process (file numbers
  // are reused); the file stays open as long as the block.
  struct TSharedBlock {
    int Fd;
    std::size_t Size;
    std::uint64_t Serial;
  };
  std::optional<TSharedBlock> SharedBlock() const;

 private:
  int FWidth = 0;
  int FHeight = 0;
  bool FShareable = false;
  struct TFreePixels {
    TFreePixels() : Size(0) {}
    explicit TFreePixels(std::size_t size, int fd = -1, std::uint64_t serial = 0)
        : Size(size), Fd(fd), Serial(serial) {}
    std::size_t Size;  // bytes allocated, for the block cache
    int Fd;            // the memory file of a shared block, or -1
    std::uint64_t Serial;
    void operator()(std::uint8_t* p) const;
  };
  using TPixels = std::unique_ptr<std::uint8_t[], TFreePixels>;
  static TPixels AllocatePixels(std::size_t bytes, bool shared);
  static TPixels AllocateShared(std::size_t bytes);
  TPixels FBits;
  std::uint32_t FHandle;
  std::unique_ptr<TCanvas> FCanvas;
};

// Block transfers. Coordinates are logical (the viewport origin of each DC is
// added). The destination is cut to its surface and clip; scaling is computed
// on the whole block. Destination pixels whose source pixel lies off the
// source surface keep what they had: nothing is read outside a bitmap.
// Source and destination may be one surface and overlap: the result is that
// of reading the whole source first. Only SRCCOPY exists; every stretch mode
// takes one source pixel per destination pixel (COLORONCOLOR's rule).
// A negative BitBlt size mirrors the block on both sides, as the platform's
// does. The calls keep per-thread scratch space, so a frame's calls do not
// allocate; two threads may draw at once into different bitmaps.
bool BitBlt(HDC dst, int x, int y, int w, int h, const TDeviceContext* src, int sx, int sy, std::uint32_t rop);
bool StretchBlt(HDC dst, int x, int y, int w, int h, const TDeviceContext* src, int sx, int sy, int sw, int sh,
                std::uint32_t rop);
int SetStretchBltMode(HDC dc, int mode);  // returns the previous mode
int GetStretchBltMode(HDC dc);

// SelectClipRgn copies the region (device coordinates); null removes the clip.
int SelectClipRgn(HDC dc, const TRegion* rgn);
inline int SelectClipRgn(HDC dc, const HRGN& rgn) { return SelectClipRgn(dc, rgn.get()); }
int ExcludeClipRect(HDC dc, int l, int t, int r, int b);
int IntersectClipRect(HDC dc, int l, int t, int r, int b);
int GetClipBox(HDC dc, TRect* box);  // logical coordinates
bool RectVisible(HDC dc, const TRect& r);
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old);
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int level);  // level < 0: relative to the top
bool FillRect(HDC dc, const TRect& r, TColor color);

// Restores a DC's state when it leaves scope.
class TDCStateSaver {
 public:
  explicit TDCStateSaver(HDC dc) : FDC(dc), FLevel(SaveDC(dc)) {}
  ~TDCStateSaver() { RestoreDC(FDC, FLevel); }
  TDCStateSaver(const TDCStateSaver&) = delete;
  TDCStateSaver& operator=(const TDCStateSaver&) = delete;

 private:
  HDC FDC;
  int FLevel;
};

// Holds a canvas lock for a scope.
class TCanvasLock {
 public:
  explicit TCanvasLock(const TCanvas& c) : FCanvas(c) { FCanvas.Lock(); }
  ~TCanvasLock() { FCanvas.Unlock(); }
  TCanvasLock(const TCanvasLock&) = delete;
  TCanvasLock& operator=(const TCanvasLock&) = delete;

 private:
  const TCanvas& FCanvas;
};

}  // namespace fadrix
