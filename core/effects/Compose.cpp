/*
 * Composes one frame of a transition from the old screen and the new picture, and reports which
 * part of it shows the new picture. ComposeEffectFrame prefers a one-pass frame procedure, then a
 * style whose drawing can be captured as a single region, and otherwise copies the old screen and
 * runs the style on top. The TFrameChange it reports feeds ChangeBetween, which finds what differs
 * between two frames, and ComposeRevealUpdate, which repaints only that difference on a Display
 * still holding the earlier frame.
 */
#include "effects/Compose.h"

#include <array>
#include <atomic>
#include <utility>

#include "effects/CornerEffects.h"
#include "effects/FadePivot.h"
#include "effects/HorzTransfer.h"
#include "effects/PixelEffects.h"
#include "effects/PushSqueeze.h"
#include "effects/RegionReveal.h"
#include "platform/Random.h"
#include "effects/VertTransfer.h"

namespace fadrix {

// Null means the style has no procedure that writes old and new pixels together;
// ComposeEffectFrame then goes on to capture or the full redraw.
TFrameProc EffectFrameProc(int Style) {
  switch (Style) {
    case 1: return &ExpandFromRightFrame;
    case 2: return &ExpandFromLeftFrame;
    case 3: return &SlideInFromRightFrame;
    case 4: return &SlideInFromLeftFrame;
    case 5: return &RevealFromLeftFrame;
    case 6: return &RevealFromRightFrame;
    case 7: return &ExpandInFromRightFrame;
    case 8: return &ExpandInFromLeftFrame;
    case 9: return &ExpandInToMiddleFrame;
    case 10: return &ExpandOutFromMiddleFrame;
    case 11: return &RevealOutFromMiddleFrame;
    case 12: return &RevealInFromSidesFrame;
    case 13: return &ExpandInFromSidesFrame;
    case 14: return &UnrollFromLeftFrame;
    case 15: return &UnrollFromRightFrame;
    case 16: return &BuildUpFromRightFrame;
    case 17: return &BuildUpFromLeftFrame;
    case 18: return &ExpandFromBottomFrame;
    case 19: return &ExpandFromTopFrame;
    case 20: return &SlideInFromBottomFrame;
    case 21: return &SlideInFromTopFrame;
    case 22: return &RevealFromTopFrame;
    case 23: return &RevealFromBottomFrame;
    case 24: return &ExpandInFromBottomFrame;
    case 25: return &ExpandInFromTopFrame;
    case 26: return &ExpandInToMiddleHorizontalFrame;
    case 27: return &ExpandOutFromMiddleHorizontalFrame;
    case 28: return &RevealFromMiddleHorizontalFrame;
    case 29: return &SlideInFromTopAndBottomFrame;
    case 30: return &ExpandInFromTopAndBottomFrame;
    case 31: return &UnrollFromTopFrame;
    case 32: return &UnrollFromBottomFrame;
    case 33: return &BuildUpFromBottomFrame;
    case 34: return &BuildUpFromTopFrame;
    case 35: return &ExpandFromBottomRightFrame;
    case 36: return &ExpandFromTopRightFrame;
    case 37: return &ExpandFromTopLeftFrame;
    case 38: return &ExpandFromBottomLeftFrame;
    case 39: return &SlideInFromBottomRightFrame;
    case 40: return &SlideInFromTopRightFrame;
    case 41: return &SlideInFromTopLeftFrame;
    case 42: return &SlideInFromBottomLeftFrame;
    case 47: return &AppearAndContractToTopLeftFrame;
    case 48: return &AppearAndContractToBottomLeftFrame;
    case 49: return &AppearAndContractToBottomRightFrame;
    case 50: return &AppearAndContractToTopRightFrame;
    case 51: return &AppearAndContractToMiddleFrame;
    case 52: return &ExpandOutFromCentreFrame;
    case 56: return &QuartersExpandToMiddleFrame;
    case 119: return &FadeFrame;
    case 120: return &PivotFromTopLeftFrame;
    case 121: return &PivotFromBottomLeftFrame;
    case 122: return &PivotFromTopRightFrame;
    case 123: return &PivotFromBottomRightFrame;
    case 129: return &PushRightFrame;
    case 130: return &PushLeftFrame;
    case 131: return &PushAndSqueezeRightFrame;
    case 132: return &PushAndSqueezeLeftFrame;
    case 133: return &PushDownFrame;
    case 134: return &PushUpFrame;
    case 135: return &PushAndSqueezeDownFrame;
    case 136: return &PushAndSqueezeUpFrame;
    case 168: return &PixelateFrame;
    case 169: return &DissolveFrame;
    case 170: return &RandomBarsHorizontalFrame;
    case 171: return &RandomBarsVerticalFrame;
    case 172: return &ChannelMixFrame;
    case 173: return &SlideOutFromRightFrame;
    case 174: return &SlideOutFromLeftFrame;
    case 175: return &SlideOutFromBottomFrame;
    case 176: return &SlideOutFromTopFrame;
    default: return nullptr;
  }
}

namespace {

// Points at the slot of the frame being composed on this thread, and is null outside a frame
// procedure, when notes are dropped. Being per thread, it keeps frames composed in parallel from
// writing into each other's slot.
thread_local std::optional<TFrameChange>* GNoted = nullptr;

}  // namespace

void NoteFrameChange(TFrameChange Change) {
  if (GNoted) *GNoted = std::move(Change);
}

// With both shapes known, a pixel inside both shows the new picture twice and one outside both
// shows the old screen twice, so only the XOR differs: columns 0..40 followed by 0..50 leave just
// 40..50. Without a shape the content of a box is unknown, and the union of both boxes has to
// count as changed.
TRegion ChangeBetween(const TFrameChange& Was, const TFrameChange& Now) {
  if (Was.Shape && Now.Shape) {
    TRegion changed(*Was.Shape);
    changed.Combine(*Now.Shape, RGN_XOR);
    return changed;
  }
  TRegion changed(Was.Shape ? Was.Shape->Box() : Was.Box);
  changed.Combine(TRegion(Now.Shape ? Now.Shape->Box() : Now.Box), RGN_OR);
  return changed;
}

namespace {

// Styles seen drawing more than reveals: capturing them again would only run
// them twice.
std::array<std::atomic<bool>, EffectCount + 1> GDrawsMore{};

// Runs the style with its reveals only noted: the union of their regions
// when they were all it drew (empty: nothing yet). Otherwise nothing, and the
// seed it may draw numbers from is back where it was, for the style to run
// again in full.
std::optional<TRegion> CaptureReveal(TBitmap& Display, TBitmap& Image, int Style, int Progress) {
  // The caller must have checked that Style is within 1..EffectCount, since it indexes this array
  // and EffectTable. Relaxed order is enough because the flag guards no other data; a late view of
  // it costs one more capture attempt.
  if (GDrawsMore[std::size_t(Style)].load(std::memory_order_relaxed)) return std::nullopt;
  const int W = Image.Width(), H = Image.Height();
  HDC dc = Display.Canvas().Handle();
  const std::uint32_t at = RandSeed();
  const std::uint64_t marks = dc->Marks();
  TRevealWatch watch(Display, true);
  SetStretchBltMode(dc, COLORONCOLOR);
  const TPoint e = EffectExtents(W, H, Progress);
  EffectTable[Style].Proc(Display, Image, W, H, e.x, e.y, Progress);
  // No reveals gives an empty region, which is not yet proof that nothing was drawn; the
  // comparison of marks below catches other drawing.
  std::optional<TRegion> shape = watch.Reveals() == 0 ? TRegion() : watch.Shape(0);
  if (!shape || dc->Marks() != marks) {
    GDrawsMore[std::size_t(Style)].store(true, std::memory_order_relaxed);
    SetRandSeed(at);
    return std::nullopt;
  }
  // On success the seed stays advanced, because this was the style's one run for the frame.
  return shape;
}

// Copies `from` onto the device context through `clip`, unless it is empty.
void CopyThrough(HDC dc, const TBitmap& from, const TRegion& clip) {
  if (clip.IsEmpty()) return;
  // The clip stays selected after the copy, so the caller holds a TClipGuard around its calls.
  SelectClipRgn(dc, &clip);
  BitBlt(dc, 0, 0, from.Width(), from.Height(), from.Canvas().Handle(), 0, 0, SRCCOPY);
}

}  // namespace

// Display must still hold the frame that Was describes, as pixels outside the difference are not
// touched. On false, Changed and Now are as they were, but a style that draws more than reveals
// may already have drawn on Display, so the frame then has to be composed in full.
bool ComposeRevealUpdate(TBitmap& Display, const TBitmap& OldPic, TBitmap& Image, int Style, int Progress,
                         const TFrameChange& Was, TFrameChange& Now, TRegion& Changed) {
  const int W = Image.Width(), H = Image.Height();
  if (!Was.Shape || Progress <= 0 || Progress >= 100 || Style <= 0 || Style > EffectCount ||
      Display.Width() != W || Display.Height() != H || OldPic.Width() != W || OldPic.Height() != H)
    return false;
  // Both composing functions lock Image, then Display, then OldPic; keep that order, as two
  // threads taking shared bitmaps in different orders could block each other.
  TCanvasLock imageLock(Image.Canvas());
  TCanvasLock displayLock(Display.Canvas());
  TCanvasLock oldLock(OldPic.Canvas());
  std::optional<TRegion> shape = CaptureReveal(Display, Image, Style, Progress);
  if (!shape) return false;
  // If Was covered columns 0..40 and the new shape covers 10..50, uncovered is 0..10 and gets the
  // old screen, revealed is 40..50 and gets the new picture, and 10..40 is already right.
  Changed = *Was.Shape;
  Changed.Combine(*shape, RGN_XOR);
  TRegion uncovered(*Was.Shape);
  uncovered.Combine(*shape, RGN_DIFF);
  TRegion revealed(*shape);
  revealed.Combine(*Was.Shape, RGN_DIFF);
  {
    HDC dc = Display.Canvas().Handle();
    TClipGuard guard(dc);
    CopyThrough(dc, Image, revealed);
    CopyThrough(dc, OldPic, uncovered);
  }
  // Members in braces are initialised left to right, so the box is read before the shape is moved
  // away.
  Now = {shape->Box(), std::move(shape)};
  return true;
}

// Hooks and Change may both be null. With equal sizes and no hook drawing first, style 5 at 40
// percent takes its frame procedure, while style 137 has none and is tried as a capture. Progress
// at or beyond either end takes the full redraw.
void ComposeEffectFrame(TBitmap& Display, const TBitmap& OldPic, TBitmap& Image, int Style,
                        int Progress, TFrameHooks* Hooks, TFrameChange* Change) {
  const int W = Image.Width(), H = Image.Height();
  const TRect whole{0, 0, W, H};
  TCanvasLock imageLock(Image.Canvas());
  TCanvasLock displayLock(Display.Canvas());
  HDC dc = Display.Canvas().Handle();
  // The bounds on Style also protect the table lookups; style 0 is left out because the hooks draw
  // it.
  const bool effect = Progress > 0 && Progress < 100 && Style > 0 && Style <= EffectCount;
  // Nothing looks at Display before the style: it may be written in one pass.
  const bool onePass = effect && !(Hooks && Hooks->DrawsBeforeNewFrame()) && Display.Width() == W &&
                       Display.Height() == H && OldPic.Width() == W && OldPic.Height() == H;
  if (const TFrameProc frame = onePass ? EffectFrameProc(Style) : nullptr) {
    // Nothing looks at the old screen in between: each pixel is written once.
    TCanvasLock oldLock(OldPic.Canvas());
    SetStretchBltMode(dc, COLORONCOLOR);
    const TPoint e = EffectExtents(W, H, Progress);
    std::optional<TFrameChange> noted;
    {
      // The earlier slot is put back by a destructor, so a nested composition or an exception in
      // the frame procedure cannot leave GNoted pointing at a dead local.
      std::optional<TFrameChange>* outer = std::exchange(GNoted, &noted);
      struct TRestore {
        std::optional<TFrameChange>* Outer;
        ~TRestore() { GNoted = Outer; }
      } restore{outer};
      frame(Display, OldPic, Image, W, H, e.x, e.y, Progress);
    }
    dc->MarkDirty(whole);
    const bool after = Hooks && Hooks->DrawsAfterNewFrame();
    if (Hooks) Hooks->AfterNewFrame(Image, Display);
    // What the procedure noted describes the frame only if no hook drew over it; otherwise the
    // whole picture is reported, without a shape.
    if (Change) *Change = noted && !after ? std::move(*noted) : TFrameChange{whole, std::nullopt};
    return;
  }
  if (onePass) {
    // A style that only reveals the new picture through a region: the old
    // screen outside it and the new picture inside, each pixel written once.
    TCanvasLock oldLock(OldPic.Canvas());
    // When the capture fails, control falls through to the full redraw, whose copy of the old
    // screen also wipes whatever the attempt drew.
    if (std::optional<TRegion> shape = CaptureReveal(Display, Image, Style, Progress)) {
      DrawRevealed(Display, OldPic, Image, *shape);
      dc->MarkDirty(whole);
      const bool after = Hooks && Hooks->DrawsAfterNewFrame();
      if (after) Hooks->AfterNewFrame(Image, Display);
      if (Change) *Change = after ? TFrameChange{whole, std::nullopt} : TFrameChange{shape->Box(), std::move(shape)};
      return;
    }
  }
  {
    TCanvasLock oldLock(OldPic.Canvas());
    BitBlt(dc, 0, 0, W, H, OldPic.Canvas().Handle(), 0, 0, SRCCOPY);
  }
  // From here on what is drawn is what differs from the old screen.
  (void)dc->TakeDirtyRect();
  // Taken after the old screen is copied, so that copy does not count as drawing by the style.
  const std::uint64_t marks = dc->Marks();
  std::optional<TRegion> shape;
  bool anywhere = false;
  if (Hooks && Hooks->DrawsBeforeNewFrame()) {
    Hooks->BeforeNewFrame(Image, Display);
    anywhere = true;
  }
  // Style is not consulted at the end, so even a custom style finishes on the exact new picture.
  if (Progress >= 100) {
    BitBlt(dc, 0, 0, W, H, Image.Canvas().Handle(), 0, 0, SRCCOPY);
    shape = TRegion(whole);
  } else if (Progress > 0) {
    if (Style == 0) {
      if (Hooks) Hooks->CustomDraw(Image, Display);
      anywhere = true;
    } else if (effect) {
      SetStretchBltMode(dc, COLORONCOLOR);
      const TPoint e = EffectExtents(W, H, Progress);
      TRevealWatch watch(Display);
      EffectTable[Style].Proc(Display, Image, W, H, e.x, e.y, Progress);
      // Nothing drawn at all: the old screen, exactly.
      shape = watch.Reveals() == 0 && dc->Marks() == marks ? TRegion() : watch.Shape(dc->Marks() - marks);
    }
  } else {
    // An empty shape states that the frame is exactly the old screen; a missing one would only say
    // that the shape is unknown.
    shape = TRegion();
  }
  if (Hooks && Hooks->DrawsAfterNewFrame()) {
    Hooks->AfterNewFrame(Image, Display);
    anywhere = true;
  }
  // Must be read before the whole surface is marked again, or the reported box would always be the
  // full picture.
  const TRect drawn = dc->TakeDirtyRect();
  // The host may present the dirty part of a surface: what was drawn stays
  // marked.
  dc->MarkDirty(whole);
  if (!Change) return;
  // Hooks may draw outside any tracked shape, so the frame counts as changed everywhere and the
  // next comparison falls back to boxes.
  if (anywhere) {
    *Change = {whole, std::nullopt};
  } else {
    *Change = {drawn, std::move(shape)};
  }
}

}  // namespace fadrix
