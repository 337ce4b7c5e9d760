// The command line in Qt's way: every option with good and bad values, paths
// that look like options, and the texts a terminal gets.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/Language.h"
#include "app/Options.h"

namespace fadrix::app {
namespace {

// Feeds argument lists to TCommandLine and checks what comes back: an action, a filled TOptions,
// or the error and help texts. Tables drive the tests of good values, bad values and the splash,
// and a trace of the joined arguments tells which row failed. The installed language is shared by
// the whole process, so a test that needs English installs it first and ends with Chinese
// installed again.
TEST(Options, GoodValuesAreRead) {
  QTemporaryDir dir;
  const QString dashed = dir.filePath(QStringLiteral("-reverse"));
  ASSERT_TRUE(QDir().mkpath(dashed));
  struct Case {
    QStringList Arguments;
    TOptions Expected;
  };
  // Starts from a default TOptions and applies one change, so a row states just the fields that
  // differ. The comparison below then also shows that an option leaves the other fields alone.
  auto with = [](auto&& change) {
    TOptions o;
    change(o);
    return o;
  };
  // Intervals are given in seconds and kept in milliseconds, rounded to tenths: 0.5 becomes 500,
  // and 2.25 becomes 2.3 s, so 2300. Style, interval, step and delay are tried at both ends of
  // their ranges, such as styles 1 and 176. Of two paths the first is kept.
  const Case cases[] = {
      {{}, {}},
      {{"/photos"}, with([](TOptions& o) { o.Path = "/photos"; })},
      {{"/a", "/b"}, with([](TOptions& o) { o.Path = "/a"; })},
      {{"--fullscreen", "--no-splash", "--reset-settings"},
       with([](TOptions& o) { o.FullScreen = o.NoSplash = o.ResetSettings = true; })},
      {{"--no-animation"}, with([](TOptions& o) { o.NoAnimation = true; })},
      {{"--style", "52"}, with([](TOptions& o) {
         // A number sets two fields, the style and the fixed order. The words "Random" and
         // "in-order" set the order alone and leave Style at its default.
         o.Style = 52;
         o.StyleOrder = TStyleOrder::soFixed;
       })},
      {{"--style=1"}, with([](TOptions& o) {
         o.Style = 1;
         o.StyleOrder = TStyleOrder::soFixed;
       })},
      {{"--style", "176"}, with([](TOptions& o) {
         o.Style = 176;
         o.StyleOrder = TStyleOrder::soFixed;
       })},
      {{"--style", "Random"}, with([](TOptions& o) { o.StyleOrder = TStyleOrder::soRandom; })},
      {{"--style", "in-order"}, with([](TOptions& o) { o.StyleOrder = TStyleOrder::soInOrder; })},
      {{"--interval", "0.5"}, with([](TOptions& o) { o.IntervalMs = 500; })},
      {{"--interval", "3600"}, with([](TOptions& o) { o.IntervalMs = 3600000; })},
      {{"--interval", "2.25"}, with([](TOptions& o) { o.IntervalMs = 2300; })},  // the spin box's tenths
      {{"--interval", "60"}, with([](TOptions& o) { o.IntervalMs = 60000; })},
      {{"--step", "1"}, with([](TOptions& o) { o.Step = 1; })},
      {{"--step", "25"}, with([](TOptions& o) { o.Step = 25; })},
      {{"--delay", "5"}, with([](TOptions& o) { o.Delay = 5; })},
      {{"--delay", "1000"}, with([](TOptions& o) { o.Delay = 1000; })},
      {{"--language", "zh"}, with([](TOptions& o) { o.Language = TLanguage::lgChinese; })},
      {{"--language", "EN"}, with([](TOptions& o) { o.Language = TLanguage::lgEnglish; })},
      {{"--frame-log", "log.txt", "/photos"}, with([](TOptions& o) {
         // The option takes "log.txt" as its value, so "/photos" is still the first free argument
         // and becomes the path.
         o.FrameLog = "log.txt";
         o.Path = "/photos";
       })},
      {{"--software"}, with([](TOptions& o) { o.Software = true; })},
      {{"--shared-memory"}, with([](TOptions& o) { o.SharedMemory = true; })},
      // A path that starts with a dash, named as it stands or after "--".
      {{dashed}, with([&](TOptions& o) { o.Path = dashed; })},
      {{"--step", "4", dashed}, with([&](TOptions& o) {
         o.Step = 4;
         o.Path = dashed;
       })},
      {{"--", "--fullscreen"}, with([](TOptions& o) { o.Path = "--fullscreen"; })},
      {{"--"}, {}},
      {{"-"}, with([](TOptions& o) { o.Path = "-"; })},
      {{"/x", "--fullscreen"}, with([](TOptions& o) {
         // A path does not end the options: "--fullscreen" after it still counts. After "--" the
         // same word is a path, as an earlier row shows.
         o.Path = "/x";
         o.FullScreen = true;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const TCommandLine line(c.Arguments);
    // The fields mean something only if the line was accepted. A failure here ends the whole test,
    // so the rows after it are not tried.
    ASSERT_EQ(line.Action(), TCommandLine::caRun);
    const TOptions& o = line.Options();
    const TOptions& e = c.Expected;
    // Compared field by field, so that a failure names the field. A field added to TOptions goes
    // unchecked until it has a line here.
    EXPECT_EQ(o.Path, e.Path);
    EXPECT_EQ(o.FullScreen, e.FullScreen);
    EXPECT_EQ(o.Style, e.Style);
    EXPECT_EQ(o.StyleOrder, e.StyleOrder);
    EXPECT_EQ(o.IntervalMs, e.IntervalMs);
    EXPECT_EQ(o.Step, e.Step);
    EXPECT_EQ(o.Delay, e.Delay);
    EXPECT_EQ(o.NoSplash, e.NoSplash);
    EXPECT_EQ(o.ResetSettings, e.ResetSettings);
    EXPECT_EQ(o.NoAnimation, e.NoAnimation);
    EXPECT_EQ(o.Language, e.Language);
    EXPECT_EQ(o.FrameLog, e.FrameLog);
    EXPECT_EQ(o.Software, e.Software);
    EXPECT_EQ(o.SharedMemory, e.SharedMemory);
  }
}

// Numbers are tried just outside their ranges, such as steps 0 and 26 or intervals 0.4 and 3600.1.
// Others fail by their form: a decimal comma, "nan", a number too large for its type. Each must
// give caError and one line of text, with no value quietly moved into range.
TEST(Options, BadValuesAreOneLineNamingTheOption) {
  struct Case {
    QStringList Arguments;
    // Looked for as a part of the text. Unknown options stand here without dashes, so the row
    // holds whether or not the message writes them.
    const char* Named;  // in the message
  } const cases[] = {
      {{"--style", "0"}, "--style"},
      {{"--style", "177"}, "--style"},
      {{"--style", "fast"}, "--style"},
      {{"--style", ""}, "--style"},
      {{"--interval", "0.4"}, "--interval"},
      {{"--interval", "3600.1"}, "--interval"},
      {{"--interval", "1,5"}, "--interval"},
      {{"--interval", "nan"}, "--interval"},
      {{"--interval", "inf"}, "--interval"},
      {{"--interval", "1e400"}, "--interval"},
      {{"--step", "0"}, "--step"},
      {{"--step", "26"}, "--step"},
      {{"--step", "2.5"}, "--step"},
      {{"--step", "99999999999999999999"}, "--step"},
      {{"--delay", "4"}, "--delay"},
      {{"--delay", "1001"}, "--delay"},
      {{"--delay", "-5"}, "--delay"},
      {{"--language", "fr"}, "--language"},
      {{"--language", "zh\nen"}, "--language"},
      {{"--step"}, "--step"},  // no value
      {{"--frame-log"}, "--frame-log"},
      {{"/photos", "--interval"}, "--interval"},
      {{"--help-all"}, "help-all"},  // Qt's options are not the program's
      {{"--bogus"}, "bogus"},
      {{"-platform", "offscreen"}, "platform"},  // a Qt option is no option of ours
  };
  InstallLanguage(TLanguage::lgEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const TCommandLine line(c.Arguments);
    ASSERT_EQ(line.Action(), TCommandLine::caError);
    const QString text = line.ErrorText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("DODave: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(c.Named))) << text.toStdString();
    // The row with "zh\nen" has a line break in its value, so the value must not reach the message
    // as it stands.
    EXPECT_FALSE(text.contains(u'\n')) << text.toStdString();
  }
  InstallLanguage(TLanguage::lgChinese);
}

// One refused line is asked for its text under two languages. The text must therefore be made when
// it is asked for; a string finished in the constructor would stay in one language and fail the
// second comparison.
TEST(Options, ErrorAndHelpFollowTheLanguage) {
  const TCommandLine bad({QStringLiteral("--step"), QStringLiteral("30")});
  InstallLanguage(TLanguage::lgEnglish);
  EXPECT_EQ(bad.ErrorText(),
            QStringLiteral(
                "DODave: invalid value \u201c30\u201d for --step: expected a whole number from 1 to 25"));
  // The help does not depend on "--help" being given: a line without arguments can produce it too.
  const QString englishHelp = TCommandLine({}).HelpText();
  InstallLanguage(TLanguage::lgChinese);
  EXPECT_EQ(bad.ErrorText(), QStringLiteral("DODave: --step 的值“30”无效:应为 1 到 25 之间的整数"));
  const QString chineseHelp = TCommandLine({}).HelpText();
  for (const char* option : {"--fullscreen", "--style", "--interval", "--step", "--delay", "--no-splash",
                             "--reset-settings", "--no-animation", "--language", "--help", "--version"}) {
    // Option names are typed by the user, so they must stand untranslated in both helps.
    EXPECT_TRUE(englishHelp.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(chineseHelp.contains(QLatin1String(option))) << option;
  }
  EXPECT_TRUE(englishHelp.contains(QStringLiteral("Start in full screen."))) << englishHelp.toStdString();
  EXPECT_TRUE(chineseHelp.contains(QStringLiteral("以全屏开始。"))) << chineseHelp.toStdString();
  // The keys close the help, one a line.
  EXPECT_TRUE(englishHelp.contains(QStringLiteral("Keys:\n  Space: pause / resume\n"))) << englishHelp.toStdString();
  // The line breaks at both ends show that the key has a line to itself.
  EXPECT_TRUE(englishHelp.contains(QStringLiteral("\n  Esc: leave full screen\n")));
  EXPECT_TRUE(chineseHelp.contains(QStringLiteral("按键:\n  空格: 暂停/继续\n"))) << chineseHelp.toStdString();
}

TEST(Options, MessagesAreInTheLanguageAskedForWhereverItStands) {
  InstallLanguage(TLanguage::lgEnglish);  // as the user's system would give
  // A delay of 3 is below the least of 5, so the line is refused before "--language" is reached
  // from the left. Language() must still give Chinese.
  const TCommandLine line(
      {QStringLiteral("--delay"), QStringLiteral("3"), QStringLiteral("--language"), QStringLiteral("zh")});
  ASSERT_EQ(line.Action(), TCommandLine::caError);
  EXPECT_EQ(line.Language(), TLanguage::lgChinese);
  InstallLanguage(TLanguage::lgChinese);
}

TEST(Options, HelpAndVersionComeBeforeEverythingElse) {
  EXPECT_EQ(TCommandLine({QStringLiteral("--help")}).Action(), TCommandLine::caHelp);
  // Step 99 would be an error by itself, since 25 is the most; the help asked for beside it wins.
  EXPECT_EQ(TCommandLine({QStringLiteral("-h"), QStringLiteral("--step"), QStringLiteral("99")}).Action(),
            TCommandLine::caHelp);
  EXPECT_EQ(TCommandLine({QStringLiteral("--version")}).Action(), TCommandLine::caVersion);
}

TEST(Options, SplashPlaysWithoutAPathUnlessTurnedOff) {
  // A path or "--no-splash" stops the splash. An option's value is not a path: "log.txt" belongs
  // to "--frame-log", so that row still plays it.
  struct Case {
    QStringList Arguments;
    bool Plays;
  } const cases[] = {
      {{}, true},
      {{"--language", "en"}, true},
      {{"--fullscreen", "--style", "random"}, true},
      {{"--frame-log", "log.txt"}, true},
      {{"--no-splash"}, false},
      {{"/photos"}, false},
      {{"--step", "5", "/photos"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    EXPECT_EQ(TCommandLine(c.Arguments).Options().PlaysSplash(), c.Plays);
  }
}

}  // namespace
}  // namespace fadrix::app
