// The program's options, read from its command line in Qt's way:
//
//   DODave [--fullscreen] [--style N|random|in-order] [--interval SECONDS]
//          [--step N] [--delay MS] [--no-splash] [--reset-settings]
//          [--language zh|en] [--no-animation] [--frame-log FILE] [--software]
//          [--] [FOLDER|PICTURE]
//
// An argument that names an existing file or folder is that path even when
// it starts with a dash, so a folder called "-reverse" still opens; "--" ends
// the options as usual. The first path is the one shown, the others are
// ignored. Every value is checked against the range the settings panel
// allows; a bad one stops the program with one line on stderr and status 2.
//
// The ranges below are the panel's, shared by the panel, the command line
// and the remembered settings.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace fadrix::app {

struct TRange {
  int Min, Max;
  constexpr bool Contains(long long v) const { return v >= Min && v <= Max; }
};

inline constexpr TRange StyleRange{1, 176};   // a fixed effect
inline constexpr TRange StepRange{1, 25};     // percent per frame
inline constexpr TRange DelayRange{5, 1000};  // ms between frames
inline constexpr TRange FrameWidthRange{0, 10};
inline constexpr TRange IntervalSliderRange{500, 9500};  // ms, the track bar
inline constexpr TRange IntervalRange{500, 3600000};     // ms, the spin box: 0.5 s to one hour
inline constexpr int IntervalResolutionMs = 100;         // the spin box shows tenths of a second

// How the next effect is chosen: the items of the panel's "特效切换" group.
enum class TStyleOrder { soInOrder = 0, soRandom = 1, soFixed = 2 };

enum class TLanguage { lgChinese, lgEnglish };

struct TOptions {
  QString Path;  // a folder or a picture; empty when none is given
  bool FullScreen = false;
  std::optional<int> Style;               // a fixed effect, StyleRange
  std::optional<TStyleOrder> StyleOrder;  // soFixed with Style
  std::optional<int> IntervalMs;          // IntervalRange, a multiple of IntervalResolutionMs
  std::optional<int> Step;
  std::optional<int> Delay;
  bool NoSplash = false;
  bool ResetSettings = false;
  bool NoAnimation = false;  // animated pictures show their first frame only
  std::optional<TLanguage> Language;
  QString FrameLog;  // a file for a line per frame shown; empty: none
  bool Software = false;  // present without OpenGL even where it is available
  bool SharedMemory = false;  // frames go to the X server from the bitmaps' memory, not copied

  // The splash plays unless a path is given (the picture is wanted at once)
  // or --no-splash.
  bool PlaysSplash() const { return Path.isEmpty() && !NoSplash; }
};

class TCommandLine {
  Q_DECLARE_TR_FUNCTIONS(Options)

 public:
  enum TAction { caRun, caHelp, caVersion, caError };

  // `arguments`: the command line without the program name. Needs no
  // application object.
  explicit TCommandLine(const QStringList& arguments);

  TAction Action() const { return FAction; }
  const TOptions& Options() const { return FOptions; }
  // The language asked for, else the one of the user's locale.
  TLanguage Language() const;

  // Texts for the terminal, in the language installed when they are asked
  // for; they need an application object.
  QString HelpText() const;
  QString VersionText() const;
  QString ErrorText() const;  // one line

 private:
  // Every option, its texts in the language installed now.
  static void AddOptions(QCommandLineParser& parser);

  TAction FAction = caRun;
  TOptions FOptions;
  // A bad value: the option and what was given, or that it was given none;
  // a parser error otherwise.
  QString FBadOption, FBadValue, FParserError;
  bool FValueMissing = false;
};

// The language of the user's locale: Chinese where it is Chinese, English
// for every other one.
TLanguage SystemLanguage();

}  // namespace fadrix::app
