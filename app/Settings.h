// What the slideshow remembers between runs, kept in QSettings (on Linux
// ~/.config/Fadrix/DODave.conf).
//
// TRemembered holds every remembered value as an optional: a value that is
// absent, of the wrong kind or outside the range the panel allows is empty,
// and an empty value leaves the window's start setting as it is. So a first
// start, a start after --reset-settings and a start with a damaged file are
// the program's plain start, less only what could be read.
//
// Keys (an INI file a user may edit):
//   folder                                  the last folder shown
//   effect/style           0..176           0: none chosen
//   effect/switching       in-order|random|fixed
//   effect/overDraw        true|false
//   effect/composeAtDisplaySize             true|false
//   timing/step            1..25
//   timing/delay           5..1000          ms
//   timing/exactTiming, timing/threaded     true|false
//   timing/displayInterval 500..3600000     ms
//   placement/center, placement/stretch, placement/proportional   true|false
//   background/mode        0..3             none, tiles, stretched, centred
//   background/picture     a picture file
//   background/color       #rrggbb          the control's Color
//   background/blackFullScreen              true|false
//   frame/width            0..10
//   frame/color            #rrggbb
//   interface/language     system|zh|en     from the next start on
//   pictures/order         random|shuffled|by-name|by-date
//   pictures/subfolders, pictures/keepAwake true|false
//   placement/panZoom      true|false
//   placement/panZoomStrength 1..10
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/Options.h"
#include "app/SlideShow.h"
#include "platform/Types.h"

class QSettings;

namespace fadrix::app {

class TMainForm;

// The panel's language choice; --language outranks it for one run.
enum class TLanguageSetting { lsSystem = 0, lsChinese = 1, lsEnglish = 2 };
TLanguage LanguageOf(TLanguageSetting setting);

struct TRemembered {
  std::optional<QString> Folder;
  std::optional<int> Style;
  std::optional<TStyleOrder> StyleOrder;
  std::optional<bool> OverDraw;
  std::optional<bool> ComposeAtDisplaySize;
  std::optional<int> Step, Delay;
  std::optional<bool> ExactTiming, Threaded;
  std::optional<int> IntervalMs;
  std::optional<bool> Center, Stretch, Proportional;
  std::optional<int> BgMode;
  std::optional<QString> BgPicture;
  std::optional<TColor> Color;
  std::optional<bool> FullScreenBlack;
  std::optional<bool> PlayAnimations;
  std::optional<int> FrameWidth;
  std::optional<TColor> FrameColor;
  std::optional<TLanguageSetting> Language;
  std::optional<TPictureOrder> PictureOrder;
  std::optional<bool> IncludeSubfolders, KeepAwake;
  std::optional<bool> PanZoom;
  std::optional<int> PanZoomStrength;

  bool operator==(const TRemembered&) const = default;
};

// A settings file far too big to be ours, or no plain file at all (a pipe
// would hold the start for ever), is renamed to PATH.unused before QSettings
// reads it, so the program starts afresh and the file is kept. True when it
// was moved.
bool PutAsideUnusableSettings(const QString& path);

// Reads what `settings` holds. Every key whose value cannot be used is left
// out and named in `ignored`; a file that cannot be parsed at all gives
// nothing and the key "*".
TRemembered ReadRemembered(const QSettings& settings, QStringList* ignored = nullptr);
// Writes every value present and removes the keys of the absent ones.
void WriteRemembered(QSettings& settings, const TRemembered& values);

// The values the command line sets for this run.
TRemembered FromOptions(const TOptions& options);
// `over`'s values replace `base`'s.
void Overlay(TRemembered& base, const TRemembered& over);
// For the run's end: a value the command line set and the user left as it
// was goes back to the one remembered before, so options last one run.
void KeepRemembered(TRemembered& now, const TRemembered& before, const TRemembered& options);

// The panel's values (in window mode), and the other way: the values present
// are shown in the panel and their handlers run, as a user's change would.
// The background picture loads only from a plain file; when it cannot be
// loaded its key is added to `ignored`. The folder is the caller's.
TRemembered PanelValues(const TMainForm& form);
void ApplyToPanel(TMainForm& form, const TRemembered& values, QStringList* ignored);

}  // namespace fadrix::app
