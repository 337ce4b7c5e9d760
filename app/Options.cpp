/*
 * Turns the command line into a TOptions and an action to take, and supplies the texts for help,
 * version and errors. The constructor first sorts the arguments so that options stand before "--"
 * and paths after it, then lets Qt's parser read them, settles the language and checks the values
 * against the header's ranges. The first thing found wrong sets caError and leaves its details in
 * the private fields, from which ErrorText later builds its line. AddOptions describes the options
 * both for parsing and for the help text.
 */
#include "app/Options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "app/Keys.h"

namespace fadrix::app {

namespace {

// TakesValue must agree with AddOptions. Were "step" marked false, "--step 5" would send 5 to the
// paths, and the parser would take the next entry as the step.
struct TOptionName {
  const char* Name;
  bool TakesValue;
};

// Every option the program knows, Qt's help and version among them.
constexpr TOptionName KnownOptions[] = {
    {"h", false},       {"?", false},          {"help", false},      {"v", false},
    {"version", false}, {"fullscreen", false}, {"style", true},      {"interval", true},
    {"step", true},     {"delay", true},       {"no-splash", false}, {"reset-settings", false},
    {"language", true}, {"frame-log", true},   {"no-animation", false}, {"software", false},
    {"shared-memory", false},
};

// Strips one dash or two and cuts at the first "=", so "-step=5" and "--step" both find "step".
// Case counts. Null means that the program has no such option.
const TOptionName* FindOption(const QString& argument) {
  QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
  name = name.section(QLatin1Char('='), 0, 0);
  for (const TOptionName& option : KnownOptions)
    if (name == QLatin1String(option.Name)) return &option;
  return nullptr;
}

// The parser's list: options first, then "--" and the paths in their order.
// An unknown dash argument that names an existing path is a path. A last
// option without its value is named in `valueMissing`.
QStringList SortArguments(const QStringList& arguments, QString* valueMissing) {
  // parse() skips the first entry as the program's name, so one has to stand there.
  QStringList options{QStringLiteral("DODave")}, paths;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--")) {
      paths << arguments.mid(i + 1);
      break;
    }
    // A lone "-" and an empty argument count as paths.
    if (a.size() < 2 || !a.startsWith(QLatin1Char('-'))) {
      paths << a;
      continue;
    }
    const TOptionName* known = FindOption(a);
    // A known name wins over a file of the same name: a folder called "-step" has to come after
    // "--". A dash argument that is neither goes to the parser, which reports it as unknown.
    if (!known && QFileInfo::exists(a)) {
      paths << a;
      continue;
    }
    options << a;
    if (known && known->TakesValue && !a.contains(QLatin1Char('='))) {
      // The next argument is the value whatever it looks like, so it moves along with its option:
      // "pics --step 5" becomes DODave, --step, 5, --, pics.
      if (i + 1 < arguments.size())
        options << arguments[++i];
      else
        *valueMissing = a;
    }
  }
  return options << QStringLiteral("--") << paths;
}

}  // namespace

void TCommandLine::AddOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(tr("以动画特效逐一展示文件夹中的图片。"));
  // Qt's own help option would offer Qt's options, which the program does not take.
  parser.addOption({{QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")}, tr("显示本帮助。")});
  parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, tr("显示版本。")});
  // A third text in an entry names its value and makes the parser expect one. The numbers in these
  // texts are written out, so a change to a range in the header has to be made here too.
  parser.addOptions({
      {QStringLiteral("fullscreen"), tr("以全屏开始。")},
      {QStringLiteral("style"), tr("特效:编号 1 到 176(固定)、random(随机)或 in-order(顺序)。"),
       QStringLiteral("N")},
      {QStringLiteral("interval"), tr("展示间隔,0.5 到 3600 秒。"), QStringLiteral("SECONDS")},
      {QStringLiteral("step"), tr("每帧步骤 (%),1 到 25。"), QStringLiteral("N")},
      {QStringLiteral("delay"), tr("帧间隔 (ms),5 到 1000。"), QStringLiteral("MS")},
      {QStringLiteral("no-splash"), tr("不显示启动画面。")},
      {QStringLiteral("reset-settings"), tr("忘记保存的设置,以默认设置开始。")},
      {QStringLiteral("no-animation"), tr("动画图片只显示第一帧。")},
      {QStringLiteral("language"), tr("界面语言:zh(中文)或 en(英文)。"), QStringLiteral("zh|en")},
      {QStringLiteral("frame-log"), tr("为显示的每一帧在 FILE 中写一行(用于测量)。"), QStringLiteral("FILE")},
      {QStringLiteral("software"), tr("不用 OpenGL,以软件显示画面。")},
      {QStringLiteral("shared-memory"), tr("与 X 服务器共享画面的内存,不逐帧复制(在不加速的服务器上更省)。")},
  });
  parser.addPositionalArgument(QStringLiteral("folder"), tr("图片文件夹,或一张图片(先展示它)。"),
                               QStringLiteral("[FOLDER|PICTURE]"));
}

namespace {

std::optional<int> ParseInt(const QString& text, TRange range) {
  bool ok = false;
  // The range is checked on the wide value, before it is narrowed to int. "2.5", words and empty
  // text give nullopt.
  const long long v = text.trimmed().toLongLong(&ok);
  if (!ok || !range.Contains(v)) return std::nullopt;
  return int(v);
}

// Seconds with a dot, rounded to the spin box's tenths.
std::optional<int> ParseSeconds(const QString& text) {
  bool ok = false;
  // The C locale reads the dot as the decimal sign whatever the user's locale is. It also accepts
  // "inf" and "nan", hence the test for a finite number.
  const double seconds = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(seconds)) return std::nullopt;
  // Rounding comes before the range check: 1.26 s is 12.6 tenths, then 13, so 1300 ms. 0.46 s
  // becomes 500 ms and passes, 0.44 s becomes 400 ms and fails.
  const long long ms = std::llround(seconds * 1000.0 / IntervalResolutionMs) * IntervalResolutionMs;
  if (!IntervalRange.Contains(ms)) return std::nullopt;
  return int(ms);
}

}  // namespace

TLanguage SystemLanguage() {
  return QLocale::system().language() == QLocale::Chinese ? TLanguage::lgChinese : TLanguage::lgEnglish;
}

// Syntax errors come first, then help, then version, then the values, so "--help --step 99" shows
// the help. FAction stays caRun when none of these ends the work early. After an error FOptions
// may be only partly filled.
TCommandLine::TCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  AddOptions(parser);
  // "-platform" is one unknown option, not eight.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  QString valueMissing;
  // parse() only reports what it finds, where process() would print and exit.
  const bool parsed = parser.parse(SortArguments(arguments, &valueMissing));
  // The language first: the messages below are told in it.
  if (parsed && parser.isSet(QStringLiteral("language"))) {
    const QString l = parser.value(QStringLiteral("language")).trimmed().toLower();
    if (l == QLatin1String("zh"))
      FOptions.Language = TLanguage::lgChinese;
    else if (l == QLatin1String("en"))
      FOptions.Language = TLanguage::lgEnglish;
  }
  // A last option without its value does not fail in parse(), which takes the added "--" for the
  // value; valueMissing is what catches it.
  if (!parsed || !valueMissing.isEmpty()) {
    FAction = caError;
    if (parsed) {
      FBadOption = valueMissing;
      FValueMissing = true;
    } else
      FParserError = parser.errorText();
    return;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    FAction = caHelp;
    return;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    FAction = caVersion;
    return;
  }
  // ErrorText compares FBadOption with the dashed names, so the dashes belong in it.
  auto bad = [this](const char* option, const QString& value) {
    FAction = caError;
    FBadOption = QStringLiteral("--") + QLatin1String(option);
    FBadValue = value;
  };
  auto value = [&](const char* option) { return parser.value(QLatin1String(option)); };
  auto isSet = [&](const char* option) { return parser.isSet(QLatin1String(option)); };

  TOptions& o = FOptions;
  const QStringList paths = parser.positionalArguments();
  if (!paths.isEmpty()) o.Path = paths.first();
  o.FullScreen = isSet("fullscreen");
  o.NoSplash = isSet("no-splash");
  o.ResetSettings = isSet("reset-settings");
  o.NoAnimation = isSet("no-animation");
  // An option not given yields an empty string, which here means no log.
  o.FrameLog = value("frame-log");
  o.Software = isSet("software");
  o.SharedMemory = isSet("shared-memory");
  // The words are tried before the number. ParseInt's result lands in o.Style either way, but
  // soFixed is set only when there is a number in range.
  if (isSet("style")) {
    const QString s = value("style").trimmed().toLower();
    if (s == QLatin1String("random"))
      o.StyleOrder = TStyleOrder::soRandom;
    else if (s == QLatin1String("in-order"))
      o.StyleOrder = TStyleOrder::soInOrder;
    else if ((o.Style = ParseInt(s, StyleRange)))
      o.StyleOrder = TStyleOrder::soFixed;
    else {
      bad("style", value("style"));
      return;
    }
  }
  // The assignment inside the test stores the value. An option not given leaves its optional
  // empty.
  if (isSet("interval") && !(o.IntervalMs = ParseSeconds(value("interval")))) {
    bad("interval", value("interval"));
    return;
  }
  if (isSet("step") && !(o.Step = ParseInt(value("step"), StepRange))) {
    bad("step", value("step"));
    return;
  }
  if (isSet("delay") && !(o.Delay = ParseInt(value("delay"), DelayRange))) {
    bad("delay", value("delay"));
    return;
  }
  // The value was read above; an empty Language here means it was neither zh nor en.
  if (isSet("language") && !o.Language) bad("language", value("language"));
}

TLanguage TCommandLine::Language() const { return FOptions.Language.value_or(SystemLanguage()); }

QString TCommandLine::HelpText() const {
  // The constructor's parser is gone by now, and a new one takes its texts from the translation
  // installed at this moment.
  QCommandLineParser parser;
  AddOptions(parser);
  QString keys = KeyHelpText();
  keys.replace(QLatin1Char('\n'), QStringLiteral("\n  "));
  return parser.helpText() + QLatin1Char('\n') + tr("按键:") + QStringLiteral("\n  ") + keys + QLatin1Char('\n');
}

QString TCommandLine::VersionText() const {
  return QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

// Meant for caError: with no error recorded it would end in the text about the language.
QString TCommandLine::ErrorText() const {
  QString message = FParserError;
  if (FValueMissing) {
    // Qt's text, so that Qt's translations have it.
    message = QCoreApplication::translate("QCommandLineParser", "Missing value after '%1'.").arg(FBadOption);
  } else if (message.isEmpty()) {
    // The lower bound of the interval is written as text because 500 / 1000 is 0 in whole numbers.
    QString expected;
    if (FBadOption == QLatin1String("--style"))
      expected = tr("应为特效编号 %1 到 %2、random 或 in-order").arg(StyleRange.Min).arg(StyleRange.Max);
    else if (FBadOption == QLatin1String("--interval"))
      expected = tr("应为 %1 到 %2 之间的秒数").arg(QStringLiteral("0.5")).arg(IntervalRange.Max / 1000);
    else if (FBadOption == QLatin1String("--step"))
      expected = tr("应为 %1 到 %2 之间的整数").arg(StepRange.Min).arg(StepRange.Max);
    else if (FBadOption == QLatin1String("--delay"))
      expected = tr("应为 %1 到 %2 之间的毫秒数").arg(DelayRange.Min).arg(DelayRange.Max);
    else
      expected = tr("应为 zh 或 en");
    // One arg() call fills the three places together, so a "%1" inside the user's value is not
    // replaced in turn.
    message = tr("%1 的值“%2”无效:%3").arg(FBadOption, FBadValue, expected);
  }
  // One line, whatever the value held.
  message.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  return QStringLiteral("DODave: ") + message;
}

}  // namespace fadrix::app
