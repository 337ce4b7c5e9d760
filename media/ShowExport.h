// TShowExport: a slideshow played frame by frame into a sink, for writing it
// to a video.
//
// The frames are those of the display control on a headless window of the
// export's size, stepped by hand: the first picture is shown whole, then each
// later one comes with one transition of ceil(100 / Step) frames (Progress
// Step, 2 Step, ..., 100) and every picture is held for round(Hold * Fps)
// frames after it is complete (at least one frame for the first). Nothing
// depends on a clock, so the same settings, pictures and seed give the same
// frames. The effect of each transition is chosen as the slideshow chooses
// it (NextStyle), or taken in turn from a list.
//
// Pictures are loaded one at a time as they are needed; one that fails is
// left out (OnSkip) and the total shrinks by its frames. Runs on one thread,
// any thread: the control, its window and the pictures are its own. It draws
// from the process-wide generator, which it seeds with Seed first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/StyleChoice.h"
#include "media/VideoWriter.h"
#include "platform/Bitmap.h"
#include "platform/Types.h"

namespace fadrix::media {

struct TExportSettings {
  int Width = 640, Height = 480;
  int Fps = 30;
  double HoldSeconds = 2.0;
  int Step = 4;  // as the control's setter takes it
  TStyleChoice Choice = scInOrder;
  // The style before the first transition: in order the first is the one
  // after it, fixed it is the style of every transition.
  TShowStyle Style = 0;
  // When not empty, the transitions take these styles in turn; Choice and
  // Style are not read.
  std::vector<TShowStyle> Styles;
  bool Center = false, Stretch = false, Proportional = false;
  bool OverDraw = true, ComposeAtDisplaySize = false;
  TColor Color = clBlack;
  int FrameWidth = 0;
  TColor FrameColor = clBlack;
  std::uint8_t BgMode = 0;  // TBackgroundMode
  std::shared_ptr<const TGraphic> BgPicture;
  std::uint32_t Seed = 0;
};

// Where the frames go.
class TFrameSink {
 public:
  virtual ~TFrameSink() = default;
  // `frame` has the export's size and stays valid only during the call;
  // `repeats` >= 1 copies of it follow one another.
  virtual void Write(const TBitmap& frame, int repeats) = 0;
};

// The frames into a video file.
class TVideoSink : public TFrameSink {
 public:
  explicit TVideoSink(TVideoWriter& writer) : FWriter(writer) {}
  void Write(const TBitmap& frame, int repeats) override { FWriter.WriteFrame(frame, repeats); }

 private:
  TVideoWriter& FWriter;
};

class TShowExport {
 public:
  // Reads a picture file; raises std::exception with a message on failure.
  using TLoader = std::function<std::unique_ptr<TGraphic>(const std::string& path)>;

  TShowExport(TExportSettings settings, std::vector<std::string> pictures, TLoader loader);

  // Frames of the whole show while every picture that is left loads.
  long long TotalFrames() const;
  // Frames a transition takes, and a hold.
  int TransitionFrames() const;
  int HoldFrames() const;

  // Plays the show into `sink`. Returns false when OnProgress asked to stop,
  // true when every frame was written. Raises EFadrixError when no picture
  // could be loaded; errors of the sink pass on.
  bool Run(TFrameSink& sink);

  // After each batch of frames: done so far and the total as known now;
  // false stops the run.
  std::function<bool(long long done, long long total)> OnProgress;
  // A picture left out, with the loader's message.
  std::function<void(const std::string& path, const std::string& reason)> OnSkip;

 private:
  TShowStyle StyleFor(int transition, TShowStyle current) const;

  TExportSettings FSettings;
  std::vector<std::string> FPictures;
  TLoader FLoader;
  int FSkipped = 0;
};

}  // namespace fadrix::media
