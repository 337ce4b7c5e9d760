// One frame of a transition. The display control composes every frame here,
// and so do the renderer and the benchmarks, so that they draw what the
// control shows: the old screen copied whole into Display, the before-frame
// hook, then the new picture whole at progress 100, or for progress 1 .. 99
// the style's effect (style 0: the custom-draw hook), then the after-frame
// hook. At progress 0 Display keeps the old screen.
#pragma once

#include <optional>

#include "effects/Effect.h"

namespace fadrix {

// The frame's hook points. Picture is the new picture, Screen the frame
// being composed; the surfaces of both are locked while a hook runs.
class TFrameHooks {
 public:
  virtual void BeforeNewFrame(TBitmap& Picture, TBitmap& Screen) = 0;
  virtual void CustomDraw(TBitmap& Picture, TBitmap& Screen) = 0;
  virtual void AfterNewFrame(TBitmap& Picture, TBitmap& Screen) = 0;
  // False when BeforeNewFrame would neither draw nor look at anything: the
  // frame may then be composed in one pass without it.
  virtual bool DrawsBeforeNewFrame() const { return true; }
  // False when AfterNewFrame draws nothing onto Screen.
  virtual bool DrawsAfterNewFrame() const { return true; }

 protected:
  ~TFrameHooks() = default;
};

// The one-pass form of a style's frame, or null: draws the whole frame,
// whatever Display held, exactly as the copy of OldPic and then the style's
// procedure would.
using TFrameProc = void (*)(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                            int Y, int Progress);
TFrameProc EffectFrameProc(int Style);

// Where a composed frame may differ from OldPic, for hosts that present only
// what changed from one frame to the next.
struct TFrameChange {
  // The frame is OldPic outside Box.
  TRect Box;
  // When set: the frame is OldPic outside this region and Image inside it.
  std::optional<TRegion> Shape;
};

// From a one-pass frame while ComposeEffectFrame runs it on this thread:
// where the frame differs from OldPic. A one-pass frame that says nothing may
// differ anywhere.
void NoteFrameChange(TFrameChange Change);

// Where two frames of one transition (the same OldPic and Image) can differ.
TRegion ChangeBetween(const TFrameChange& Was, const TFrameChange& Now);

// The next frame onto Display, which holds the frame `Was` tells of (of the
// same OldPic and Image, its shape known), when the style's frame is the old
// screen with the new picture revealed through a region: only where the two
// frames differ is drawn, and Changed says where. False when the style's
// frame is not such a reveal; Display then holds no frame and must be
// composed whole. No hooks take part.
bool ComposeRevealUpdate(TBitmap& Display, const TBitmap& OldPic, TBitmap& Image, int Style, int Progress,
                         const TFrameChange& Was, TFrameChange& Now, TRegion& Changed);

// Display, OldPic and Image must all measure the same. Their surfaces are
// locked in the order Image, Display, OldPic. Without hooks a style-0 frame
// shows the old screen.
// With Change, says where the frame may differ from OldPic.
void ComposeEffectFrame(TBitmap& Display, const TBitmap& OldPic, TBitmap& Image, int Style,
                        int Progress, TFrameHooks* Hooks = nullptr, TFrameChange* Change = nullptr);

}  // namespace fadrix
