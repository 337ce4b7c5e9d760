#include "platform/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/RowKernels.h"
#include "platform/StreamRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// n pixels of one value: a few by hand, then block copies of what is done,
// doubling up to a chunk that stays in the first cache level.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t pixel) {
  const std::size_t head = std::min<std::size_t>(n, 16), chunk = 2048;
  for (std::size_t i = 0; i < head; ++i) p[i] = pixel;
  for (std::size_t done = head; done < n;) {
    std::size_t k = std::min({done, n - done, chunk});
    std::memcpy(p + done, p, k * 4);
    done += k;
  }
}

void FillKernel(TBitmap& bmp, const TRect& r, std::uint32_t pixel) {
  if (r.Left == 0 && r.Right == bmp.Width()) {
    // Whole rows are one run of memory, bottom row first.
    auto* p = reinterpret_cast<std::uint32_t*>(bmp.ScanLine(r.Bottom - 1));
    FillPixels(p, std::size_t(r.Height()) * std::size_t(bmp.Width()), pixel);
    return;
  }
  for (int y = r.Top; y < r.Bottom; ++y)
    FillPixels(reinterpret_cast<std::uint32_t*>(bmp.ScanLine(y)) + r.Left, std::size_t(r.Width()), pixel);
}

}  // namespace

// ---------------------------------------------------------------- TDeviceContext

TDeviceContext::TDeviceContext(TBitmap& surface) : FSurface(&surface) {}

void TDeviceContext::SetClip(const TRegion* rgn) {
  if (!rgn) {
    FClip.reset();
    return;
  }
  // Its own clip, handed back, is already in place (and emplace would
  // destroy it before reading it).
  if (FClip && rgn == &*FClip) return;
  // Kept cut to the surface: every later use needs only that part. Cut
  // while copying, rather than copying everything first.
  const TRect surface = SurfaceRect(*this), box = rgn->Box();
  if (IntersectRect(box, surface) == box)
    FClip.emplace(*rgn);
  else
    FClip.emplace(*rgn, surface);
}

TRegion TDeviceContext::EffectiveClip() const { return FClip ? *FClip : TRegion(SurfaceRect(*this)); }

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
  ++FMarks;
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

namespace {

// Frame-sized blocks freed recently, kept for the next bitmap of the same
// size: a transition allocates its working bitmaps anew, and fresh pages cost
// a page fault and a zeroing pass each (at 3840 x 2160 several times what the
// fill itself costs). Bounded in count and bytes; the oldest goes first.
// TBlock has Size and a static Free.
template <class TBlock, std::size_t MaxBlocks, std::size_t MaxBytes>
class TRecentBlocks {
 public:
  std::optional<TBlock> Take(std::size_t size) {
    std::lock_guard lock(FMutex);
    for (auto it = FBlocks.begin(); it != FBlocks.end(); ++it) {
      if (it->Size != size) continue;
      const TBlock b = *it;
      FBytes -= size;
      FBlocks.erase(it);
      return b;
    }
    return std::nullopt;
  }

  void Give(const TBlock& b) {
    std::vector<TBlock> evicted;
    {
      std::lock_guard lock(FMutex);
      FBlocks.push_back(b);
      FBytes += b.Size;
      while (FBlocks.size() > MaxBlocks || FBytes > MaxBytes) {
        evicted.push_back(FBlocks.front());
        FBytes -= FBlocks.front().Size;
        FBlocks.erase(FBlocks.begin());
      }
    }
    for (const TBlock& e : evicted) TBlock::Free(e);
  }

  // Frees every block kept, for an allocation that failed without them.
  bool Drain() {
    std::vector<TBlock> blocks;
    {
      std::lock_guard lock(FMutex);
      blocks.swap(FBlocks);
      FBytes = 0;
    }
    for (const TBlock& b : blocks) TBlock::Free(b);
    return !blocks.empty();
  }

 private:
  std::mutex FMutex;
  std::vector<TBlock> FBlocks;
  std::size_t FBytes = 0;
};

// Private blocks of a frame's size and up to 160 MB are kept.
constexpr std::size_t kMinKeptBytes = std::size_t(2) << 20;
constexpr std::size_t kMaxKeptBytes = std::size_t(160) << 20;

struct TPrivateBlock {
  std::uint8_t* Pixels;
  std::size_t Size;
  static void Free(const TPrivateBlock& b) { std::free(b.Pixels); }
};
using TBlockCache = TRecentBlocks<TPrivateBlock, 4, kMaxKeptBytes>;

// Never destroyed: bitmaps in static storage may outlive any other object.
TBlockCache& BlockCache() {
  static auto* cache = new TBlockCache;
  return *cache;
}

#if defined(__linux__)
// Blocks in memory files, fewer: a window's frame moves to a new bitmap at
// the end of every transition, and a block taken again keeps its pages and
// the window system's mapping of them.
struct TFileBlock {
  std::uint8_t* Pixels;
  std::size_t Size;
  int Fd;
  std::uint64_t Serial;
  static void Free(const TFileBlock& b) {
    munmap(b.Pixels, b.Size);
    close(b.Fd);
  }
};
using TSharedBlockCache = TRecentBlocks<TFileBlock, 2, std::numeric_limits<std::size_t>::max()>;

TSharedBlockCache& SharedBlockCache() {
  static auto* cache = new TSharedBlockCache;
  return *cache;
}
#endif

}  // namespace

void TBitmap::TFreePixels::operator()(std::uint8_t* p) const {
#if defined(__linux__)
  if (Fd >= 0) {
    SharedBlockCache().Give({p, Size, Fd, Serial});
    return;
  }
#endif
  if (Size < kMinKeptBytes || Size > kMaxKeptBytes) {
    std::free(p);
    return;
  }
  BlockCache().Give({p, Size});
}

std::optional<TBitmap::TSharedBlock> TBitmap::SharedBlock() const {
  const TFreePixels& block = FBits.get_deleter();
  if (!FBits || block.Fd < 0) return std::nullopt;
  return TSharedBlock{block.Fd, block.Size, block.Serial};
}

// A memory file of its own per block, mapped shared: the window system maps
// the same pages. Such blocks are few (what a window shows) and have a cache
// of their own. Null where the system gives no memory file.
TBitmap::TPixels TBitmap::AllocateShared(std::size_t bytes) {
#if defined(__linux__) && defined(MFD_CLOEXEC)
  static std::atomic<std::uint64_t> serials{0};
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  const std::size_t size = (bytes + page - 1) / page * page;
  if (const auto reused = SharedBlockCache().Take(size))
    return TPixels(reused->Pixels, TFreePixels{reused->Size, reused->Fd, reused->Serial});
  const int fd = memfd_create("fadrix-frame", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, off_t(size)) != 0) {
    close(fd);
    return nullptr;
  }
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  return TPixels(static_cast<std::uint8_t*>(p), TFreePixels{size, fd, ++serials});
#else
  (void)bytes;
  return nullptr;
#endif
}

// Frames of a few megabytes and more sit on 2 MB pages where the system
// allows it: walking a frame then misses the page tables far less, which
// makes a plain frame copy about a quarter faster.
TBitmap::TPixels TBitmap::AllocatePixels(std::size_t bytes, bool shared) {
  if (shared)
    if (TPixels p = AllocateShared(bytes)) return p;
  constexpr std::size_t kHugePage = std::size_t(2) << 20, kLine = 64;
  const std::size_t align = bytes >= kHugePage ? kHugePage : kLine;
  const std::size_t size = (bytes + align - 1) / align * align;
  if (size >= kMinKeptBytes)
    if (const auto reused = BlockCache().Take(size)) return TPixels(reused->Pixels, TFreePixels{size});
  auto* p = static_cast<std::uint8_t*>(std::aligned_alloc(align, size));
  if (!p && BlockCache().Drain()) p = static_cast<std::uint8_t*>(std::aligned_alloc(align, size));
  if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (align == kHugePage) madvise(p, size, MADV_HUGEPAGE);  // a hint; failure is harmless
#endif
  return TPixels(p, TFreePixels{size});
}

TBitmap::TBitmap() : FHandle(NewHandle()), FCanvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw EFadrixError("Invalid bitmap size");
  if (width == FWidth && height == FHeight) return;
  std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  TPixels bits;
  try {
    // Past 2^31 pixels (8 GB) no allocation is tried.
    if (std::size_t(width) * std::size_t(height) > (std::size_t(1) << 31)) throw std::bad_alloc();
    if (bytes) bits = AllocatePixels(bytes, FShareable);
  } catch (const std::bad_alloc&) {
    // The bitmap keeps its size and pixels.
    throw EFadrixError("Not enough memory for a bitmap of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels");
  }
  int oldW = FWidth, oldH = FHeight;
  TPixels old = std::move(FBits);
  FBits = std::move(bits);
  FWidth = width;
  FHeight = height;
  FHandle = NewHandle();
  std::uint32_t fill = ColorToPixel(FCanvas->Brush.Color);
  int keepW = std::min(oldW, width), keepH = std::min(oldH, height);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(ScanLine(y));
    int from = 0;
    if (y < keepH && keepW > 0) {
      const std::uint8_t* src = old.get() + std::size_t(oldH - 1 - y) * oldW * 4;
      std::memcpy(row, src, std::size_t(keepW) * 4);
      from = keepW;
    }
    if (width > from) FillPixels(row + from, std::size_t(width - from), fill);
  }
  // A resize resets what the surface's DC knows about the old size.
  FCanvas->Handle()->SetClip(nullptr);
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  // Every pixel is rewritten: the place to move the block where it is asked to be.
  if (FShareable && FBits && !SharedBlock() && other.FWidth == FWidth && other.FHeight == FHeight) {
    if (TPixels bits = AllocateShared(std::size_t(FWidth) * FHeight * 4)) FBits = std::move(bits);
  }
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
  StretchBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), Canvas().Handle(), 0,
             0, FWidth, FHeight, SRCCOPY);
}

// ---------------------------------------------------------------- transfers

namespace {

using i64 = std::int64_t;

// Scratch space of the calling thread, reused by every transfer so that the
// calls of a frame do not allocate. A transfer calls no other transfer while
// it holds these.
struct TScratch {
  std::vector<TRect> Rects, Part;
  std::vector<int> XMap, YMap, Runs;
  std::vector<std::uint32_t> Pixels;
};

TScratch& Scratch() {
  thread_local TScratch s;
  return s;
}

// The part of [left, left + len) that also lies in [lo, hi), in 64 bits.
void CutSpan(i64& left, i64& right, i64 lo, i64 hi) {
  left = std::max(left, lo);
  right = std::min(right, hi);
}

std::uint32_t* DstRow(TBitmap& b, int y) { return reinterpret_cast<std::uint32_t*>(b.ScanLine(y)); }
const std::uint32_t* SrcRow(const TBitmap& b, int y) {
  return reinterpret_cast<const std::uint32_t*>(b.ScanLine(y));
}

// Walks the rows of band-ordered rectangles: f(first, last, y, previous)
// for each row y of each band, with the band's rectangles [first, last) and
// the row handled just before in the same band (-1 at a band's first row).
// Top to bottom, or bottom to top.
template <typename F>
void ForEachBandRow(std::span<const TRect> rects, bool bottomUp, F&& f) {
  const std::size_t n = rects.size();
  if (!bottomUp) {
    for (std::size_t i = 0; i < n;) {
      std::size_t j = i;
      while (j < n && rects[j].Top == rects[i].Top) ++j;
      for (int y = rects[i].Top; y < rects[i].Bottom; ++y) f(i, j, y, y > rects[i].Top ? y - 1 : -1);
      i = j;
    }
  } else {
    for (std::size_t j = n; j > 0;) {
      std::size_t i = j - 1;
      while (i > 0 && rects[i - 1].Top == rects[j - 1].Top) --i;
      for (int y = rects[i].Bottom - 1; y >= rects[i].Top; --y) f(i, j, y, y < rects[i].Bottom - 1 ? y + 1 : -1);
      j = i;
    }
  }
}

// Copies the visible rectangles of a destination block from (x + ox, y + oy)
// of `src`. Callers clip: every source pixel read lies on `src`. Within one
// surface the rows and rectangles go in the order that reads every source
// pixel before it is overwritten, each row by memmove.
void CopyRects(TBitmap& dst, const TBitmap& src, std::span<const TRect> rects, int ox, int oy) {
  const bool stream = &dst != &src && StreamsRows(dst);
  if (rects.size() == 1 && rects[0].Left == 0 && ox == 0 && rects[0].Width() == dst.Width() &&
      dst.Width() == src.Width() && !stream) {
    // Whole rows of equal width are one run of memory, bottom row first;
    // memmove reads all of it before writing where one surface overlaps.
    const TRect& r = rects[0];
    std::memmove(DstRow(dst, r.Bottom - 1), SrcRow(src, r.Bottom - 1 + oy),
                 std::size_t(r.Height()) * std::size_t(dst.Stride()));
    return;
  }
  if (&dst != &src) {
    // Row by row through each band, so that tall narrow pieces do not walk
    // memory a column at a time; bottom row first, in memory order.
    ForEachBandRow(rects, true, [&](std::size_t first, std::size_t last, int y, int) {
      auto* row = DstRow(dst, y);
      const auto* from = SrcRow(src, y + oy) + ox;
      for (std::size_t k = first; k < last; ++k)
        CopyRow(row + rects[k].Left, from + rects[k].Left, std::size_t(rects[k].Width()), stream);
    });
    if (stream) EndStreamedRows();
    return;
  }
  // A row reads only rows not yet written when the walk goes away from the
  // source; within a row the rectangles go away from the source too.
  const bool rightToLeft = oy == 0 && ox < 0;
  ForEachBandRow(rects, oy < 0, [&](std::size_t first, std::size_t last, int y, int) {
    auto* row = DstRow(dst, y);
    const auto* from = SrcRow(src, y + oy) + ox;
    for (std::size_t k = 0; k < last - first; ++k) {
      const TRect& r = rects[rightToLeft ? last - 1 - k : first + k];
      std::memmove(row + r.Left, from + r.Left, std::size_t(r.Width()) * 4);
    }
  });
}

// Collects the visible rectangles of a device rectangle into `out`, in band
// order: surface first, then clip.
void VisibleRects(const TDeviceContext& dc, const TRect& deviceRect, std::vector<TRect>& out) {
  out.clear();
  TRect r = IntersectRect(deviceRect, SurfaceRect(dc));
  if (r.IsEmpty()) return;
  if (const TRegion* clip = dc.ClipRegion())
    clip->RectsWithin(r, out);
  else
    out.push_back(r);
}

TRect BoundsOf(std::span<const TRect> rects) {
  TRect box = rects.front();
  for (const TRect& r : rects)
    box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
           std::max(box.Bottom, r.Bottom)};
  return box;
}

// The parts of band-ordered rectangles within rows [top, bottom), still in
// band order.
void RowsWithin(std::span<const TRect> rects, int top, int bottom, std::vector<TRect>& out) {
  out.clear();
  for (const TRect& r : rects) {
    const TRect part{r.Left, std::max(r.Top, top), r.Right, std::min(r.Bottom, bottom)};
    if (!part.IsEmpty()) out.push_back(part);
  }
}

// A 1:1 copy of the device block (dx, dy, w, h) from the source pixels
// offset by (ox, oy). Only destination pixels whose source lies on the source
// surface are written.
void CopyBlock(TDeviceContext& dst, const TBitmap& s, i64 dx, i64 dy, i64 w, i64 h, i64 ox, i64 oy) {
  TBitmap& d = dst.Surface();
  i64 l = dx, r = dx + w, t = dy, b = dy + h;
  CutSpan(l, r, -ox, s.Width() - ox);
  CutSpan(t, b, -oy, s.Height() - oy);
  CutSpan(l, r, 0, d.Width());
  CutSpan(t, b, 0, d.Height());
  if (l >= r || t >= b) return;
  std::vector<TRect>& rects = Scratch().Rects;
  VisibleRects(dst, {int(l), int(t), int(r), int(b)}, rects);
  if (rects.empty()) return;
  CopyRects(d, s, rects, int(ox), int(oy));
  dst.MarkDirty(BoundsOf(rects));
}

// ---------------------------------------------------------------- stretches

// A StretchBlt call in device coordinates: the low corners of both blocks
// (a negative length runs from origin + length + 1) and the signed lengths,
// which set the walks; a negative length mirrors.
struct TStretchCall {
  i64 Dx, Dy, Sx, Sy;
  int W, H, SW, SH;

  i64 DstWidth() const { return std::abs(i64(W)); }
  i64 DstHeight() const { return std::abs(i64(H)); }
  i64 SrcWidth() const { return std::abs(i64(SW)); }
  i64 SrcHeight() const { return std::abs(i64(SH)); }
  bool MirrorsColumns() const { return (W < 0) != (SW < 0); }
};

// Source index of each destination column or row from Base on.
struct TAxisMap {
  const int* Data;
  int Base;
  int operator[](int i) const { return Data[i - Base]; }
  const int* At(int i) const { return Data + (i - Base); }
};

// A stretch cut to what it draws: the visible rectangles in band order, their
// box, and the source column and row (source coordinates, all on the source
// surface) of every column and row of the box.
struct TStretchMaps {
  std::span<const TRect> Rects;
  TRect Box;
  TAxisMap Columns, Rows;
};

// How the columns of a stretch map: one to one, one to one mirrored, or any.
// Runs: enlarged, not mirrored; each source column fills the run of
// destination columns that take it (Pairs: runs of one or two columns).
enum class TColumns { Copy, Reverse, Pairs, Runs, Gather };

// The column mode of a stretch, and for the run modes where the run of each
// source column starts (RunStart[i]: the first destination column taking
// source column i).
struct TColumnPlan {
  TColumns Mode;
  TAxisMap RunStart;
};

// Step one: walk and trim the maps. The visible box of the destination block,
// then the source index of each of its columns and rows: the whole block sets
// the walks' phase, only the visible part is walked. The walks are monotonic:
// the columns and rows whose source lies off the source surface form the two
// ends. They are cut, so every read stays inside. False: nothing to draw.
bool WalkStretchMaps(const TDeviceContext& dst, const TBitmap& s, const TStretchCall& c, TScratch& scratch,
                     TStretchMaps& maps) {
  const TRegion* clip = dst.ClipRegion();
  const TRect clipBox = clip ? clip->Box() : SurfaceRect(dst);
  if (clipBox.IsEmpty()) return false;
  i64 l = c.Dx, r = c.Dx + c.DstWidth(), t = c.Dy, b = c.Dy + c.DstHeight();
  CutSpan(l, r, clipBox.Left, clipBox.Right);
  CutSpan(t, b, clipBox.Top, clipBox.Bottom);
  if (l >= r || t >= b) return false;
  std::vector<int>& xmap = scratch.XMap;
  std::vector<int>& ymap = scratch.YMap;
  xmap.resize(std::size_t(r - l));
  ymap.resize(std::size_t(b - t));
  TStretchWalk(TAxis::Columns, c.SW, c.W).Fill(l - c.Dx, xmap);
  TStretchWalk(TAxis::Rows, c.SH, c.H).Fill(t - c.Dy, ymap);
  auto trim = [](std::vector<int>& map, i64 origin, int size, i64& lo, i64& hi) {
    std::size_t a = 0, z = map.size();
    while (a < z && (origin + map[a] < 0 || origin + map[a] >= size)) ++a;
    while (z > a && (origin + map[z - 1] < 0 || origin + map[z - 1] >= size)) --z;
    for (std::size_t k = a; k < z; ++k) map[k] += int(origin);
    lo += i64(a);
    hi = lo + i64(z - a);
    return a;
  };
  const std::size_t xa = trim(xmap, c.Sx, s.Width(), l, r);
  const std::size_t ya = trim(ymap, c.Sy, s.Height(), t, b);
  if (l >= r || t >= b) return false;
  VisibleRects(dst, {int(l), int(t), int(r), int(b)}, scratch.Rects);
  if (scratch.Rects.empty()) return false;
  // The maps are indexed by destination coordinate.
  maps = {scratch.Rects, BoundsOf(scratch.Rects), {xmap.data() + xa, int(l)}, {ymap.data() + ya, int(t)}};
  return true;
}

// Step two: choose the column mode, once for the whole call.
TColumnPlan ChooseColumns(const TStretchCall& c, const TStretchMaps& maps, [[maybe_unused]] std::vector<int>& runs) {
  const bool mirror = c.MirrorsColumns();
  if (c.DstWidth() == c.SrcWidth()) return {mirror ? TColumns::Reverse : TColumns::Copy, {nullptr, 0}};
#if defined(__SSE2__)
  // An enlarging walk passes every source column between its ends: note
  // where each one's run of destination columns starts. Long runs are stores
  // of one pixel; shorter ones a vector gather does faster where there is one.
  const i64 runsFrom = GatherRowAvx2() ? 4 * c.SrcWidth() : c.SrcWidth() + 1;
  if (!mirror && c.DstWidth() >= runsFrom) {
    const TAxisMap xm = maps.Columns;
    const TRect& box = maps.Box;
    const int first = xm[box.Left];
    runs.assign(std::size_t(xm[box.Right - 1] - first + 2), box.Right);
    for (int x = box.Right - 1; x >= box.Left; --x) runs[std::size_t(xm[x] - first)] = x;
    return {c.DstWidth() <= 2 * c.SrcWidth() ? TColumns::Pairs : TColumns::Runs, {runs.data(), first}};
  }
#endif
  return {TColumns::Gather, {nullptr, 0}};
}

// Copies n pixels from the last to the first, for walks down through memory:
// a walk whose rows go down while each row goes up is far slower.
void CopyDescending(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n) {
  int i = n;
#if defined(__SSE2__)
  for (; i >= 4; i -= 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i - 4), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 4)));
#endif
  for (; i > 0; --i) d[i - 1] = s[i - 1];
}

// n pixels of a 1:1 row. `sameRow`: `in` lies in the row being written, so
// the two may overlap. A walk down through memory copies each other row down
// through memory too.
void CopyRow(std::uint32_t* out, const std::uint32_t* in, int n, bool sameRow, bool descending) {
  if (out == in) return;  // a row that reads itself in place
  if (sameRow || !descending)
    std::memmove(out, in, std::size_t(n) * 4);
  else
    CopyDescending(out, in, n);
}

// n pixels of one destination row: out[k] takes in[m[k]], all m[k] below
// `limit`. The rows never overlap here: a row that reads itself goes through
// a copy.
template <TColumns Mode>
void StretchRow(std::uint32_t* out, const std::uint32_t* in, const int* m, int n, int limit) {
  if constexpr (Mode == TColumns::Reverse) {
    int from = m[0];  // walks leftwards
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= n; k += 4, from -= 4) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + from - 3));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_shuffle_epi32(v, 0x1B));
    }
#endif
    for (; k < n; ++k) out[k] = in[from--];
  } else {
    GatherRowKernel()(out, in, m, n, limit);
  }
}

#if defined(__SSE2__)
// Columns [left, right) of an enlarging row: source column i fills the
// destination columns runStart[i] .. runStart[i + 1] - 1 with 4-pixel stores
// that may run on into the next run, which is written after. The last runs,
// whose stores could pass `right`, go one pixel at a time.
template <bool Pairs>  // runs of at most two columns: 8-byte stores
void StretchRunsRow(std::uint32_t* out, const std::uint32_t* in, TAxisMap xm, TAxisMap runStart, int left,
                    int right) {
  constexpr int span = Pairs ? 2 : 4;
  int start = left;
  for (int i = xm[left], last = xm[right - 1]; i <= last; ++i) {
    const int next = std::min(runStart[i + 1], right);
    if (next + span - 1 > right) break;
    const __m128i v = _mm_set1_epi32(int(in[i]));
    if constexpr (Pairs) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + start), v);
    } else {
      for (int p = start; p < next; p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + p), v);
    }
    start = next;
  }
  for (int x = start; x < right; ++x) out[x] = in[xm[x]];
}
#endif

// The rows of a stretch over band-ordered rectangles. `sourceRow(y, row)`
// gives the source row `row` to read for destination row y. A row that
// takes the same source row as the row done before it repeats that row.
template <TColumns Mode, typename SourceRow>
void StretchRects(TBitmap& dst, std::span<const TRect> rects, const TStretchMaps& maps, TAxisMap runStart,
                  int limit, bool bottomUp, SourceRow&& sourceRow) {
  const TAxisMap xm = maps.Columns, ym = maps.Rows;
  ForEachBandRow(rects, bottomUp, [&](std::size_t first, std::size_t last, int y, int previous) {
    std::uint32_t* out = DstRow(dst, y);
    if (previous >= 0 && ym[previous] == ym[y]) {
      const std::uint32_t* done = DstRow(dst, previous);
      for (std::size_t k = first; k < last; ++k)
        std::memcpy(out + rects[k].Left, done + rects[k].Left, std::size_t(rects[k].Width()) * 4);
      return;
    }
    const std::uint32_t* in = sourceRow(y, ym[y]);
    for (std::size_t k = first; k < last; ++k) {
      const TRect& r = rects[k];
      if constexpr (Mode == TColumns::Copy) {
        CopyRow(out + r.Left, in + xm[r.Left], r.Width(), in == out, !bottomUp);
        continue;
      }
#if defined(__SSE2__)
      if constexpr (Mode == TColumns::Runs || Mode == TColumns::Pairs) {
        StretchRunsRow<Mode == TColumns::Pairs>(out, in, xm, runStart, r.Left, r.Right);
        continue;
      }
#endif
      StretchRow<Mode>(out + r.Left, in, xm.At(r.Left), r.Width(), limit);
    }
  });
}

// Calls f with the mode as a compile-time constant: the row loops are made
// once per mode.
template <typename F>
void WithColumnMode(TColumns mode, F&& f) {
  using enum TColumns;
  switch (mode) {
    case Copy: return f(std::integral_constant<TColumns, Copy>{});
    case Reverse: return f(std::integral_constant<TColumns, Reverse>{});
    case Pairs: return f(std::integral_constant<TColumns, Pairs>{});
    case Runs: return f(std::integral_constant<TColumns, Runs>{});
    case Gather: return f(std::integral_constant<TColumns, Gather>{});
  }
}

// Step three: run the rows, on two surfaces or on one.
void RunStretch(TBitmap& d, const TBitmap& s, const TStretchMaps& maps, const TColumnPlan& plan,
                TScratch& scratch) {
  const TAxisMap xm = maps.Columns, ym = maps.Rows;
  const TRect& box = maps.Box;
  TRect used{s.Width(), s.Height(), 0, 0};  // the source pixels read
  for (int x = box.Left; x < box.Right; ++x) {
    used.Left = std::min(used.Left, xm[x]);
    used.Right = std::max(used.Right, xm[x] + 1);
  }
  used.Top = std::min(ym[box.Top], ym[box.Bottom - 1]);
  used.Bottom = std::max(ym[box.Top], ym[box.Bottom - 1]) + 1;
  auto run = [&](std::span<const TRect> rects, bool bottomUp, auto&& sourceRow) {
    WithColumnMode(plan.Mode, [&](auto mode) {
      StretchRects<mode()>(d, rects, maps, plan.RunStart, used.Right, bottomUp, sourceRow);
    });
  };
  if (&d != &s || IntersectRect(used, box).IsEmpty()) {
    // Bottom row first: rows then follow memory upwards, as the prefetcher
    // likes them, about twice as fast as walking down through memory.
    run(maps.Rects, true, [&](int, int row) { return SrcRow(s, row); });
    return;
  }
  // One surface. Copies keep the source's column numbers: a row of a copy is
  // used.Right pixels, of which [used.Left, used.Right) are filled.
  std::vector<std::uint32_t>& copy = scratch.Pixels;
  const std::size_t uw = std::size_t(used.Width()), stride = std::size_t(used.Right);
  // A row that reads itself goes through a one-row copy first.
  auto ownRowCopied = [&](int y, int row) -> const std::uint32_t* {
    const std::uint32_t* from = SrcRow(s, row);
    if (row != y || plan.Mode == TColumns::Copy) return from;
    std::memcpy(copy.data() + used.Left, from + used.Left, uw * 4);
    return copy.data();
  };
  // When every row reads a row at or below itself (or at or above), walking
  // away from the source reads no row already written.
  bool readsBelow = true, readsAbove = true;
  for (int y = box.Top; y < box.Bottom; ++y) {
    readsBelow &= ym[y] >= y;
    readsAbove &= ym[y] <= y;
  }
  if (readsBelow || readsAbove) {
    copy.resize(stride);
    run(maps.Rects, readsAbove, ownRowCopied);
    return;
  }
  // Magnified about a centre: the rows above it read rows further down, those
  // below it rows further up, and the few at the centre themselves. Top rows
  // going down, then bottom rows going up, then the centre rows read nothing
  // already written, as long as no bottom row reads a top one.
  int a = box.Top, b = box.Bottom;
  while (a < b && ym[a] > a) ++a;
  while (b > a && ym[b - 1] < b - 1) --b;
  bool meets = true;
  for (int y = a; y < b; ++y) meets &= ym[y] == y;
  for (int y = b; y < box.Bottom; ++y) meets &= ym[y] >= a;
  if (meets) {
    copy.resize(stride);
    std::vector<TRect>& part = scratch.Part;
    RowsWithin(maps.Rects, box.Top, a, part);
    run(part, false, ownRowCopied);
    RowsWithin(maps.Rects, b, box.Bottom, part);
    run(part, true, ownRowCopied);
    RowsWithin(maps.Rects, a, b, part);
    run(part, true, ownRowCopied);
    return;
  }
  // Otherwise read a copy of the whole source area.
  copy.resize(stride * std::size_t(used.Height()));
  for (int y = used.Top; y < used.Bottom; ++y)
    std::memcpy(copy.data() + std::size_t(y - used.Top) * stride + used.Left, SrcRow(s, y) + used.Left, uw * 4);
  const std::uint32_t* base = copy.data();
  run(maps.Rects, false, [&](int, int row) { return base + std::size_t(row - used.Top) * stride; });
}

}  // namespace

bool BitBlt(HDC dst, int x, int y, int w, int h, const TDeviceContext* src, int sx, int sy, std::uint32_t rop) {
  if (!dst || !src || rop != SRCCOPY) return false;
  // A negative size mirrors the block on both sides: a stretch of 1:1.
  if (w < 0 || h < 0) return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
  if (w == 0 || h == 0) return true;
  const i64 dx = i64(x) + dst->ViewportOrg().x, dy = i64(y) + dst->ViewportOrg().y;
  const i64 ox = i64(sx) + src->ViewportOrg().x - dx, oy = i64(sy) + src->ViewportOrg().y - dy;
  CopyBlock(*dst, src->Surface(), dx, dy, w, h, ox, oy);
  return true;
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, const TDeviceContext* src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
  if (!dst || !src || rop != SRCCOPY) return false;
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  const TStretchCall c{i64(x) + dst->ViewportOrg().x + (w < 0 ? i64(w) + 1 : 0),
                       i64(y) + dst->ViewportOrg().y + (h < 0 ? i64(h) + 1 : 0),
                       i64(sx) + src->ViewportOrg().x + (sw < 0 ? i64(sw) + 1 : 0),
                       i64(sy) + src->ViewportOrg().y + (sh < 0 ? i64(sh) + 1 : 0),
                       w, h, sw, sh};
  const TBitmap& s = src->Surface();
  // The same size both ways, mirrored on both sides or neither, is a copy.
  if (c.DstWidth() == c.SrcWidth() && c.DstHeight() == c.SrcHeight() && (w < 0) == (sw < 0) &&
      (h < 0) == (sh < 0)) {
    CopyBlock(*dst, s, c.Dx, c.Dy, c.DstWidth(), c.DstHeight(), c.Sx - c.Dx, c.Sy - c.Dy);
    return true;
  }
  TScratch& scratch = Scratch();
  TStretchMaps maps;
  if (!WalkStretchMaps(*dst, s, c, scratch, maps)) return true;
  const TColumnPlan plan = ChooseColumns(c, maps, scratch.Runs);
  RunStretch(dst->Surface(), s, maps, plan, scratch);
  dst->MarkDirty(maps.Box);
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
  return rgn ? dc->ClipRegion()->Kind() : SIMPLEREGION;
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
  return dc->ClipRegion()->Kind();
}

int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
  if (!dc) return RGN_ERROR;
  TRegion clip = dc->ClipRegion() ? *dc->ClipRegion() : TRegion(SurfaceRect(*dc));
  clip.IntersectRect(ToDevice(dc, {l, t, r, b}));
  dc->SetClip(&clip);
  return dc->ClipRegion()->Kind();
}

int GetClipBox(HDC dc, TRect* box) {
  if (!dc) return RGN_ERROR;
  const TRegion* clip = dc->ClipRegion();
  TRect device = clip ? clip->Box() : SurfaceRect(*dc);
  int kind = clip ? clip->Kind() : device.IsEmpty() ? NULLREGION : SIMPLEREGION;
  if (box) *box = kind == NULLREGION ? TRect{} : OffsetRect(device, -dc->ViewportOrg().x, -dc->ViewportOrg().y);
  return kind;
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
