/*
 * Carries the show's settings between the settings file, the command line and the main form, in a
 * TRemembered whose fields are each optional: an empty field means "not given" and leaves whatever
 * it meets alone. One table of keys, members and ranges drives reading, writing and merging, so
 * these cannot drift apart, while the exchange with the form is spelled out field by field. Values
 * read from the file can be overlaid with those from the options and applied to the form; on the
 * way back the form is sampled and option values are swapped out again before writing.
 * PutAsideUnusableSettings works on the bare path, so it is of use before a QSettings opens that
 * file.
 */
#include "app/Settings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <exception>

#include "app/MainForm.h"
#include "app/PanZoom.h"
#include "control/Fadrix.h"

namespace fadrix::app {

namespace {

// Zero is allowed besides the real styles; ApplyToPanel turns it into combo index -1, which is no
// selection.
constexpr TRange StyleOrNoneRange{0, StyleRange.Max};
constexpr TRange BgModeRange{int(bmNone), int(bmCentered)};
constexpr TRange PanZoomStrengthRange{TPanZoom::MinStrength, TPanZoom::MaxStrength};
constexpr qsizetype MaxPathLength = 4096;
constexpr qint64 MaxSettingsBytes = 1 << 20;

// Every remembered value: its key, its member, and for numbers its range.
template <typename F>
void ForEachValue(F&& f) {
  // The members differ in type, so `f` must be generic, and the member's type picks the Parse or
  // Text overload. A field left out of this list is neither read, written nor merged. An empty
  // TRange goes with the types whose Parse takes no notice of it.
  f("folder", &TRemembered::Folder, TRange{});
  f("effect/style", &TRemembered::Style, StyleOrNoneRange);
  f("effect/switching", &TRemembered::StyleOrder, TRange{});
  f("effect/overDraw", &TRemembered::OverDraw, TRange{});
  f("effect/composeAtDisplaySize", &TRemembered::ComposeAtDisplaySize, TRange{});
  f("timing/step", &TRemembered::Step, StepRange);
  f("timing/delay", &TRemembered::Delay, DelayRange);
  f("timing/exactTiming", &TRemembered::ExactTiming, TRange{});
  f("timing/threaded", &TRemembered::Threaded, TRange{});
  f("timing/displayInterval", &TRemembered::IntervalMs, IntervalRange);
  f("placement/center", &TRemembered::Center, TRange{});
  f("placement/stretch", &TRemembered::Stretch, TRange{});
  f("placement/proportional", &TRemembered::Proportional, TRange{});
  f("background/mode", &TRemembered::BgMode, BgModeRange);
  f("background/picture", &TRemembered::BgPicture, TRange{});
  f("background/color", &TRemembered::Color, TRange{});
  f("background/blackFullScreen", &TRemembered::FullScreenBlack, TRange{});
  f("pictures/playAnimations", &TRemembered::PlayAnimations, TRange{});
  f("frame/width", &TRemembered::FrameWidth, FrameWidthRange);
  f("frame/color", &TRemembered::FrameColor, TRange{});
  f("interface/language", &TRemembered::Language, TRange{});
  f("pictures/order", &TRemembered::PictureOrder, TRange{});
  f("pictures/subfolders", &TRemembered::IncludeSubfolders, TRange{});
  f("pictures/keepAwake", &TRemembered::KeepAwake, TRange{});
  f("placement/panZoom", &TRemembered::PanZoom, TRange{});
  f("placement/panZoomStrength", &TRemembered::PanZoomStrength, PanZoomStrengthRange);
}

// The position of a name is the enumerator's number, both when writing and when reading: "random"
// at index 1 becomes TStyleOrder(1). Reordering an enumeration or its names changes what existing
// files mean, and a new name also needs the loop bound in its Parse raised.
const char* const StyleOrderNames[] = {"in-order", "random", "fixed"};
const char* const LanguageNames[] = {"system", "zh", "en"};
const char* const PictureOrderNames[] = {"random", "shuffled", "by-name", "by-date"};

// Each kind of value from its text; empty when the text is not one.
void Parse(const QString& s, std::optional<bool>& out, TRange) {
  if (s == QLatin1String("true")) out = true;
  if (s == QLatin1String("false")) out = false;
}
// Read as 64 bits and narrowed to int only after the range has accepted it. Text that is no
// number, or is out of range, leaves `out` empty instead of being clamped.
void Parse(const QString& s, std::optional<int>& out, TRange range) {
  bool ok = false;
  const long long v = s.toLongLong(&ok);
  if (ok && range.Contains(v)) out = int(v);
}
// The length counts UTF-16 units, not bytes. A zero character is refused because it would end the
// name early in system calls.
void Parse(const QString& s, std::optional<QString>& out, TRange) {
  if (!s.isEmpty() && s.size() <= MaxPathLength && !s.contains(QChar(0))) out = s;
}
void Parse(const QString& s, std::optional<TColor>& out, TRange) {
  static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
  if (!hex.match(s).hasMatch()) return;
  // The pattern has already ensured six hex digits, so the conversion needs no check: "#1E90FF"
  // gives red 30, green 144, blue 255.
  const uint rgb = s.mid(1).toUInt(nullptr, 16);
  out = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
void Parse(const QString& s, std::optional<TStyleOrder>& out, TRange) {
  for (int i = 0; i < 3; ++i)
    if (s == QLatin1String(StyleOrderNames[i])) out = TStyleOrder(i);
}

void Parse(const QString& s, std::optional<TLanguageSetting>& out, TRange) {
  for (int i = 0; i < 3; ++i)
    if (s == QLatin1String(LanguageNames[i])) out = TLanguageSetting(i);
}

void Parse(const QString& s, std::optional<TPictureOrder>& out, TRange) {
  for (int i = 0; i < 4; ++i)
    if (s == QLatin1String(PictureOrderNames[i])) out = TPictureOrder(i);
}

// The inverse of Parse: what Text gives must be accepted when read back. Booleans and integers go
// in as they are, since QSettings stores them as "true", "false" or digits.
QVariant Text(bool v) { return v; }
QVariant Text(int v) { return v; }
QVariant Text(const QString& v) { return v; }
QVariant Text(TColor v) {
  // The channels are taken from a plain RGB value, hence the conversion first. Padding to two
  // digits keeps the form Parse demands: red 5, green 16, blue 255 gives "#0510ff".
  const TColor rgb = ColorToRGB(v);
  return QStringLiteral("#%1%2%3")
      .arg(GetRValue(rgb), 2, 16, QLatin1Char('0'))
      .arg(GetGValue(rgb), 2, 16, QLatin1Char('0'))
      .arg(GetBValue(rgb), 2, 16, QLatin1Char('0'));
}
QVariant Text(TStyleOrder v) { return QLatin1String(StyleOrderNames[int(v)]); }
QVariant Text(TLanguageSetting v) { return QLatin1String(LanguageNames[int(v)]); }
QVariant Text(TPictureOrder v) { return QLatin1String(PictureOrderNames[int(v)]); }

}  // namespace

TLanguage LanguageOf(TLanguageSetting setting) {
  switch (setting) {
    case TLanguageSetting::lsChinese:
      return TLanguage::lgChinese;
    case TLanguageSetting::lsEnglish:
      return TLanguage::lgEnglish;
    default:
      return SystemLanguage();
  }
}

// True only when something was really moved; false covers nothing there, a usable file and a
// failed rename alike.
bool PutAsideUnusableSettings(const QString& path) {
  const QFileInfo info(path);
  // exists() follows links, so a dangling link is noticed only by the second test.
  if (!info.exists() && !info.isSymLink()) return false;
  if (info.isFile() && info.size() <= MaxSettingsBytes) return false;
  const QString aside = path + QStringLiteral(".unused");
  // QFile::rename does not overwrite, so an earlier file put aside has to go first.
  QFile::remove(aside);
  return QFile::rename(path, aside);
}

TRemembered ReadRemembered(const QSettings& settings, QStringList* ignored) {
  TRemembered values;
  // After an access or format error no key is looked at; "*" in `ignored` stands for the whole
  // file.
  if (settings.status() != QSettings::NoError) {
    if (ignored) *ignored << QStringLiteral("*");
    return values;
  }
  ForEachValue([&](const char* key, auto member, TRange range) {
    const QString name = QLatin1String(key);
    if (!settings.contains(name)) return;
    const QVariant v = settings.value(name);
    // A list ("a, b" in the file) or anything else without one text is no value.
    if (v.canConvert<QString>() && v.typeId() != QMetaType::QStringList)
      Parse(v.toString().trimmed(), values.*member, range);
    // A missing key returned earlier, so only a key that is present with an unacceptable value is
    // reported.
    if (!(values.*member) && ignored) *ignored << name;
  });
  return values;
}

void WriteRemembered(QSettings& settings, const TRemembered& values) {
  ForEachValue([&](const char* key, auto member, TRange) {
    const QString name = QLatin1String(key);
    // An empty field removes its key, so an old value cannot come back at the next start.
    if (const auto& v = values.*member)
      settings.setValue(name, Text(*v));
    else
      settings.remove(name);
  });
}

TRemembered FromOptions(const TOptions& options) {
  TRemembered values;
  values.Style = options.Style;
  values.StyleOrder = options.StyleOrder;
  values.IntervalMs = options.IntervalMs;
  values.Step = options.Step;
  values.Delay = options.Delay;
  // The option can only switch animations off; without it the field stays empty and the remembered
  // choice stands.
  if (options.NoAnimation) values.PlayAnimations = false;
  return values;
}

void Overlay(TRemembered& base, const TRemembered& over) {
  ForEachValue([&](const char*, auto member, TRange) {
    if (over.*member) base.*member = over.*member;
  });
}

// Keeps one-off options out of the file. With Step 5 before and 20 from the options, a Step still
// at 20 goes back to 5, but one changed to 30 stays 30. If there was nothing before, the field
// becomes empty and WriteRemembered drops the key.
void KeepRemembered(TRemembered& now, const TRemembered& before, const TRemembered& options) {
  ForEachValue([&](const char*, auto member, TRange) {
    if (options.*member && now.*member == options.*member) now.*member = before.*member;
  });
}

TRemembered PanelValues(const TMainForm& form) {
  const TFadrix& f = form.Fadrix();
  TRemembered v;
  // Absolute: the next start may be made from another folder.
  if (!form.Folder().isEmpty()) v.Folder = QFileInfo(form.Folder()).absoluteFilePath();
  v.Style = f.Style();
  // Button ids here, and the combo indexes below, are cast straight to enumerators, so their order
  // must match the enumerations.
  v.StyleOrder = TStyleOrder(form.rgStyleControlItems->checkedId());
  v.OverDraw = form.ckOverDraw->isChecked();
  v.ComposeAtDisplaySize = form.ckComposeAtDisplaySize->isChecked();
  v.Step = form.edtProgressStep->value();
  v.Delay = form.edtProgressDelay->value();
  v.ExactTiming = form.ckExactTiming->isChecked();
  v.Threaded = form.ckThreaded->isChecked();
  // The timer holds milliseconds, as the field does; the spin box shows seconds, so ApplyToPanel
  // divides, 2500 becoming 2.5.
  v.IntervalMs = form.Timer->interval();
  v.Center = form.ckCenter->isChecked();
  v.Stretch = form.ckStretch->isChecked();
  v.Proportional = form.ckProportional->isChecked();
  v.BgMode = form.cbBackgroundMode->currentIndex();
  if (!form.BgPicturePath().isEmpty()) v.BgPicture = form.BgPicturePath();
  v.Color = f.Color();
  v.FullScreenBlack = form.ckFullScreenBlack->isChecked();
  v.PlayAnimations = form.ckPlayAnimations->isChecked();
  v.FrameWidth = form.edtFrameWidth->value();
  v.FrameColor = f.FrameColor();
  v.Language = TLanguageSetting(form.cbLanguage->currentIndex());
  v.PictureOrder = TPictureOrder(form.cbPictureOrder->currentIndex());
  v.IncludeSubfolders = form.ckIncludeSubfolders->isChecked();
  v.KeepAwake = form.ckKeepAwake->isChecked();
  v.PanZoom = form.ckPanZoom->isChecked();
  v.PanZoomStrength = form.edtPanZoomStrength->value();
  return v;
}

// Empty fields leave their controls as they are. Folder is the one value not applied here.
void ApplyToPanel(TMainForm& form, const TRemembered& v, QStringList* ignored) {
  TFadrix& f = form.Fadrix();
  if (v.Style) {
    form.cbStyle->setCurrentIndex(*v.Style - 1);
    // Called outright, so the handler's work is done even when the index was already the same and
    // the combo box signals no change.
    form.cbStyleChange();
  }
  if (v.StyleOrder) form.rgStyleControlItems->button(int(*v.StyleOrder))->setChecked(true);
  if (v.OverDraw) form.ckOverDraw->setChecked(*v.OverDraw);
  if (v.ComposeAtDisplaySize) form.ckComposeAtDisplaySize->setChecked(*v.ComposeAtDisplaySize);
  if (v.Step) form.edtProgressStep->setValue(*v.Step);
  if (v.Delay) form.edtProgressDelay->setValue(*v.Delay);
  if (v.ExactTiming) form.ckExactTiming->setChecked(*v.ExactTiming);
  if (v.Threaded) form.ckThreaded->setChecked(*v.Threaded);
  if (v.IntervalMs) form.edtDisplayInterval->setValue(*v.IntervalMs / 1000.0);
  if (v.Center) form.ckCenter->setChecked(*v.Center);
  if (v.Stretch) form.ckStretch->setChecked(*v.Stretch);
  if (v.Proportional) form.ckProportional->setChecked(*v.Proportional);
  if (v.BgMode) {
    form.cbBackgroundMode->setCurrentIndex(*v.BgMode);
    form.cbBackgroundModeChange();
  }
  if (v.Color) f.SetColor(*v.Color);
  if (v.FullScreenBlack) form.ckFullScreenBlack->setChecked(*v.FullScreenBlack);
  if (v.PlayAnimations) form.ckPlayAnimations->setChecked(*v.PlayAnimations);
  if (v.FrameWidth) form.edtFrameWidth->setValue(*v.FrameWidth);
  if (v.FrameColor) f.SetFrameColor(*v.FrameColor);
  if (v.Language) form.cbLanguage->setCurrentIndex(int(*v.Language));
  if (v.PictureOrder) {
    form.cbPictureOrder->setCurrentIndex(int(*v.PictureOrder));
    form.cbPictureOrderChange();
  }
  if (v.IncludeSubfolders) form.ckIncludeSubfolders->setChecked(*v.IncludeSubfolders);
  if (v.KeepAwake) form.ckKeepAwake->setChecked(*v.KeepAwake);
  // Strength goes in before the switch, so whatever ticking the box sets off finds it in place.
  if (v.PanZoomStrength) form.edtPanZoomStrength->setValue(*v.PanZoomStrength);
  if (v.PanZoom) form.ckPanZoom->setChecked(*v.PanZoom);
  if (v.BgPicture) {
    // Only a plain file: a pipe or a device could hold the start for ever.
    bool loaded = false;
    if (QFileInfo(*v.BgPicture).isFile()) {
      try {
        form.LoadBackground(*v.BgPicture);
        loaded = true;
      } catch (const std::exception&) {
      }
    }
    // A name that is no plain file and a picture that fails to load end the same way: the key is
    // reported and the start goes on.
    if (!loaded && ignored) *ignored << QStringLiteral("background/picture");
  }
}

}  // namespace fadrix::app
