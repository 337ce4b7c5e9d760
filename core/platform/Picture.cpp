/*
 * Holds one graphic and passes its change reports on to the picture's own listener. Replacements
 * all go through SetGraphic, which unhooks the old graphic, hooks the new one and then notifies.
 */
#include "platform/Picture.h"

namespace fadrix {

namespace {

TGraphicLoader& Loader() {
  // Built on first use, so a loader can be installed even during static initialisation.
  static TGraphicLoader loader;
  return loader;
}

}  // namespace

std::unique_ptr<TGraphic> CopyGraphic(const TGraphic& graphic) {
  if (auto* bitmap = dynamic_cast<const TBitmap*>(&graphic)) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*bitmap);
    return copy;
  }
  if (auto* copyable = dynamic_cast<const TCopyableGraphic*>(&graphic)) return copyable->Clone();
  auto copy = std::make_unique<TBitmap>(graphic.Width(), graphic.Height());
  copy->Canvas().Draw(0, 0, graphic);
  return copy;
}

TPicture::~TPicture() {
  if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::Attach() {
  // The hook captures this picture's address, so it must be cleared before the picture goes away.
  if (FGraphic) FGraphic->OnChange = [this](TGraphic&) { Changed(); };
}

void TPicture::Changed() {
  if (OnChange) OnChange(*this);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  if (FGraphic) FGraphic->OnChange = nullptr;
  FGraphic = std::move(graphic);
  Attach();
  Changed();
}

TBitmap& TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return *bitmap;
  SetGraphic(std::make_unique<TBitmap>());
  return static_cast<TBitmap&>(*FGraphic);
}

void TPicture::Assign(const TPicture& other) {
  // Otherwise the graphic would be replaced by its own copy, leaving outside pointers to it
  // dangling.
  if (&other == this) return;
  SetGraphic(other.FGraphic ? CopyGraphic(*other.FGraphic) : nullptr);
}

void TPicture::SetLoader(TGraphicLoader loader) { Loader() = std::move(loader); }

void TPicture::LoadFromFile(const std::string& path) {
  if (!Loader()) throw EFadrixError("Cannot load \"" + path + "\": no picture loader installed");
  // The loader finishes before SetGraphic starts, so a throw leaves the old graphic in place.
  SetGraphic(Loader()(path));
}

}  // namespace fadrix
