// TPicture: a holder of at most one graphic, with change notification.
//
// A picture owns its graphic. It raises OnChange when a graphic is put in or
// taken out, when another picture is assigned, and when the graphic itself
// reports a change. Assign copies the other picture's graphic: a TBitmap is
// copied pixel for pixel; other graphic kinds copy themselves when they
// derive from TCopyableGraphic, otherwise they are drawn into a TBitmap.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Bitmap.h"

namespace fadrix {

// A graphic kind that knows how to copy itself (decoded files in the app).
class TCopyableGraphic : public TGraphic {
 public:
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
};

// Reads a picture file into a graphic; raises EFadrixError with a clear
// message when it cannot. The application installs one.
using TGraphicLoader = std::function<std::unique_ptr<TGraphic>(const std::string& path)>;

class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  ~TPicture();

  // Null when the picture holds no graphic.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // Takes the graphic (null empties the picture) and notifies.
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // The graphic as a bitmap; a picture without one, or with another kind,
  // is given a new empty TBitmap first.
  TBitmap& Bitmap();
  // Copies other's graphic (or empties this one) and notifies.
  void Assign(const TPicture& other);
  // Reads a file with the installed loader; on failure the picture keeps
  // what it held and the error passes on.
  void LoadFromFile(const std::string& path);
  static void SetLoader(TGraphicLoader loader);

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Raised after every change of the picture or of its graphic.
  std::function<void(TPicture& Sender)> OnChange;

 private:
  void Attach();
  void Changed();

  std::unique_ptr<TGraphic> FGraphic;
};

// A copy of a graphic, as Assign makes it.
std::unique_ptr<TGraphic> CopyGraphic(const TGraphic& graphic);

// Takes a picture's OnChange away for a scope and puts it back on every path:
// drawing a graphic may make it decode itself, which is not a change.
class TChangeDetach {
 public:
  explicit TChangeDetach(TPicture& picture)
      : FPicture(picture), FSaved(std::move(picture.OnChange)) {
    FPicture.OnChange = nullptr;
  }
  ~TChangeDetach() { FPicture.OnChange = std::move(FSaved); }
  TChangeDetach(const TChangeDetach&) = delete;
  TChangeDetach& operator=(const TChangeDetach&) = delete;

 private:
  TPicture& FPicture;
  std::function<void(TPicture&)> FSaved;
};

}  // namespace fadrix
