/*
 * Renders a slide show frame by frame without a clock: Run drives the control in a headless window
 * and hands each painted surface to the sink with a repeat count. The frame arithmetic used for
 * progress mirrors Run's loop, so a change to one needs the same change in the other. Pictures
 * that fail to load are counted in FSkipped, which shrinks the total while the export runs.
 */
#include "media/ShowExport.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "control/Fadrix.h"
#include "control/HeadlessWindow.h"
#include "platform/Picture.h"
#include "platform/Random.h"

namespace fadrix::media {

TShowExport::TShowExport(TExportSettings settings, std::vector<std::string> pictures, TLoader loader)
    : FSettings(std::move(settings)), FPictures(std::move(pictures)), FLoader(std::move(loader)) {}

int TShowExport::TransitionFrames() const {
  // The steps the control's setter keeps: 0 counts as 1, above 100 as 99.
  const int step = FSettings.Step <= 0 ? 1 : FSettings.Step > 100 ? 99 : FSettings.Step;
  // Rounds up, because the last step may be shorter: step 30 shows 30, 60, 90 and 100, four
  // frames.
  return (100 + step - 1) / step;
}

int TShowExport::HoldFrames() const {
  // Half a second at 25 frames per second is 12.5, rounded to 13; negative times count as 0.
  return int(std::lround(std::max(0.0, FSettings.HoldSeconds) * FSettings.Fps));
}

long long TShowExport::TotalFrames() const {
  const long long n = std::max<long long>(0, (long long)FPictures.size() - FSkipped);
  if (n == 0) return 0;
  // The first picture has no transition but gets at least one frame. Three pictures with a hold of
  // 50 and step 25 make 50 + 2 * (4 + 50) = 158.
  return std::max(HoldFrames(), 1) + (n - 1) * (TransitionFrames() + HoldFrames());
}

TShowStyle TShowExport::StyleFor(int transition, TShowStyle current) const {
  // A given list is cycled: with three styles, transition 4 takes index 1.
  if (!FSettings.Styles.empty()) return FSettings.Styles[std::size_t(transition) % FSettings.Styles.size()];
  return NextStyle(FSettings.Choice, current);
}

bool TShowExport::Run(TFrameSink& sink) {
  const TExportSettings& s = FSettings;
  // Reset here, with the seed, so that a second Run starts afresh.
  FSkipped = 0;
  SetRandSeed(s.Seed);

  THeadlessWindow window(s.Width, s.Height);
  TFadrix f(window);
  f.SetBounds(s.Width, s.Height);
  window.HandleNeeded();
  window.SetAutoPaint(false);
  f.SetColor(s.Color);
  f.SetFrameColor(s.FrameColor);
  f.SetFrameWidth(s.FrameWidth);
  f.SetCenter(s.Center);
  f.SetStretch(s.Stretch);
  f.SetProportional(s.Proportional);
  f.SetOverDraw(s.OverDraw);
  f.SetComposeAtDisplaySize(s.ComposeAtDisplaySize);
  if (s.BgPicture) {
    TPicture bg;
    bg.SetGraphic(CopyGraphic(*s.BgPicture));
    f.SetBgPicture(bg);
  }
  f.SetBgMode(TBackgroundMode(s.BgMode));
  // Stepped by hand: no timer, no clock.
  f.SetThreaded(false);
  f.SetExactTiming(false);
  f.SetManual(true);
  f.SetStep(std::uint16_t(std::clamp(s.Step, 0, 65535)));

  long long done = 0;
  bool go = true;
  // Paints once however long the hold is. When OnProgress returns false, the loops stop before the
  // next frame.
  auto emit = [&](int repeats) {
    if (repeats <= 0) return;
    window.Paint();
    sink.Write(window.Surface(), repeats);
    done += repeats;
    if (OnProgress && !OnProgress(done, TotalFrames())) go = false;
  };

  TShowStyle style = s.Style;
  int transitions = 0;
  bool first = true;
  for (const std::string& path : FPictures) {
    if (!go) break;
    TPicture picture;
    // A failed picture leaves the control, the style and the transition count untouched, so the
    // next good one follows the last shown.
    try {
      std::unique_ptr<TGraphic> graphic = FLoader(path);
      if (!graphic || graphic->Width() <= 0 || graphic->Height() <= 0) throw EFadrixError("the picture is empty");
      picture.SetGraphic(std::move(graphic));
    } catch (const std::exception& e) {
      ++FSkipped;
      if (OnSkip) OnSkip(path, e.what());
      continue;
    }
    f.SetPicture(picture);
    if (first) {
      // The show opens on its first picture, whole.
      f.Execute();
      f.SetProgress(100);
      f.Stop();
      emit(std::max(HoldFrames(), 1));
      first = false;
      continue;
    }
    style = StyleFor(transitions++, style);
    f.SetStyle(style);
    f.Execute();
    // This paint is not written; the transition's first written frame is its first step.
    window.Paint();
    // The steps of the control's own frame loop.
    const int step = f.Step();
    for (int p = 0; p != 100 && go;) {
      p = p < 100 - step ? p + step : 100;
      f.SetProgress(std::uint8_t(p));
      emit(1);
    }
    f.Stop();
    if (go) emit(HoldFrames());
  }
  // Still set only when no picture loaded, since cancelling needs a written frame first.
  if (first)
    throw EFadrixError(FPictures.empty()        ? "no picture to show"
                       : FPictures.size() == 1 ? "the picture could not be read"
                                               : "none of the " + std::to_string(FPictures.size()) +
                                                     " pictures could be read");
  return go;
}

}  // namespace fadrix::media
