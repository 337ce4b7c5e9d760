// The show's cycle without any window: a recording loader stands in for the
// control, so which picture is tried, when, and what happens when one fails
// are seen directly.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/SlideShow.h"
#include "platform/Bitmap.h"
#include "platform/Random.h"
#include "support/ScratchDir.h"

namespace fadrix::app {
namespace {

const QStringList Filters = {QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.jpg")};

// A folder of empty files: the show only lists them, the loader decides.
class TFolder {
 public:
  explicit TFolder(const QStringList& names) {
    for (const QString& name : names) Add(name);
  }
  void Add(const QString& name) {
    QFile f(FDir.FilePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
  }
  QString Path() const { return FDir.Path(); }
  QString Path(const QString& name) const { return FDir.FilePath(name); }

 private:
  test::TScratchDir FDir;  // it may get names that are not UTF-8
};

// A show whose loader records every path and fails for the names in Broken;
// its events are written to Events as text.
class SlideShowTest : public ::testing::Test {
 protected:
  SlideShowTest()
      : Show(Filters, [this](const QString& path) {
          Loaded << path;
          if (Broken.contains(QFileInfo(path).fileName())) throw EFadrixError((path + ": cannot decode").toStdString());
        }) {
    Show.OnOpen = [this](const QString& shownAs) { Events << QStringLiteral("open ") + shownAs; };
    Show.OnNext = [this] { Events << QStringLiteral("next ") + Show.NextName(); };
    Show.OnSkip = [this](const QString& name, const QString& reason) {
      Events << QStringLiteral("skip %1 (%2) %3 left").arg(name, reason).arg(Show.FileNames().size());
    };
    Show.OnEmpty = [this](const QString& folder) { Events << QStringLiteral("empty ") + folder; };
  }
  void SetUp() override { SetRandSeed(20261221); }

  QSet<QString> Broken;
  QStringList Loaded, Events;
  TSlideShow Show;
};

TEST_F(SlideShowTest, ListsTheFolderSortedAndLoadsOneAhead) {
  TFolder folder({"b.png", "A.bmp", "c.JPG", "notes.txt", ".hidden.png"});
  ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("folder.png")));
  Show.OpenFolder(folder.Path());
  EXPECT_EQ(Show.FileNames(), QStringList({"A.bmp", "b.png", "c.JPG"}));
  EXPECT_EQ(Show.Folder(), folder.Path());
  EXPECT_TRUE(Show.CurrentName().isEmpty());
  ASSERT_TRUE(Show.FileNames().contains(Show.NextName()));
  EXPECT_EQ(Loaded, QStringList{folder.Path(Show.NextName())});
  EXPECT_EQ(Events, QStringList({"open " + folder.Path(), "next " + Show.NextName()}));

  const QString next = Show.NextName();
  EXPECT_TRUE(Show.Advance());
  EXPECT_EQ(Show.CurrentName(), next);
  EXPECT_EQ(Show.NextName(), next);  // until the next one is prepared
}

TEST_F(SlideShowTest, FolderRules) {
  TFolder pictures({"a.png"});
  TFolder empty({"readme.txt"});
  Show.OpenFolder(pictures.Path() + QStringLiteral("/"));
  EXPECT_EQ(Show.Folder(), pictures.Path());
  EXPECT_EQ(Events.first(), "open " + pictures.Path() + "/");

  struct Case {
    const char* Name;
    QString Folder;
    bool Raises;
    QStringList Events;
  } const cases[] = {
      {"the same folder again", pictures.Path(), false, {}},
      {"no picture in it", empty.Path(), false, {"empty " + empty.Path()}},
      {"missing", pictures.Path() + "/missing", true, {}},
      {"empty name", QString(), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Events.clear();
    Loaded.clear();
    bool raised = false;
    try {
      Show.OpenFolder(c.Folder);
    } catch (const EFadrixError& e) {
      raised = true;
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.Folder)) << e.what();
    }
    EXPECT_EQ(raised, c.Raises);
    EXPECT_EQ(Events, c.Events);
    EXPECT_TRUE(Loaded.isEmpty());
    EXPECT_EQ(Show.Folder(), pictures.Path());
    EXPECT_EQ(Show.FileNames(), QStringList{"a.png"});
    EXPECT_EQ(Show.NextName(), "a.png");
  }
}

// With two or more pictures the next is never the one shown, and every one
// comes; a single picture follows itself.
TEST_F(SlideShowTest, NextPictureNeverRepeatsTheOneShown) {
  const QStringList sizes[] = {{"only.png"}, {"a.png", "b.png"}, {"a.png", "b.png", "c.png", "d.png"}};
  for (const QStringList& names : sizes) {
    SCOPED_TRACE(names.size());
    TFolder folder(names);
    Show.OpenFolder(folder.Path());
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(Show.Advance());
      Show.PrepareNextPicture();
      if (names.size() >= 2) {
        ASSERT_NE(Show.NextName(), Show.CurrentName());
      } else {
        ASSERT_EQ(Show.NextName(), Show.CurrentName());
      }
      seen.insert(Show.NextName());
    }
    EXPECT_EQ(seen.size(), names.size());
  }
}

// A picture that fails is left out at once, the count shrinks with it, and it
// is never tried again in this run, from whichever folder it is listed.
TEST_F(SlideShowTest, FailedPicturesAreLeftOutForTheRun) {
  TFolder folder({"good.png", "bad.png", "worse.bmp"});
  TFolder other({"x.png"});
  Broken = {"bad.png", "worse.bmp"};
  Show.OpenFolder(folder.Path());
  for (int i = 0; i < 50 && Show.FileNames().size() > 1; ++i) {
    Show.Advance();
    Show.PrepareNextPicture();
  }
  EXPECT_EQ(Show.FileNames(), QStringList{"good.png"});
  EXPECT_EQ(Show.NextName(), "good.png");
  QStringList skips = Events.filter(QStringLiteral("skip "));
  ASSERT_EQ(skips.size(), 2) << Events.join('\n').toStdString();
  skips.sort();
  // The reason comes without the path; the count is the one after it.
  EXPECT_TRUE(skips[0].startsWith("skip bad.png (cannot decode) ")) << skips[0].toStdString();
  EXPECT_TRUE(skips[1].startsWith("skip worse.bmp (cannot decode) ")) << skips[1].toStdString();
  EXPECT_EQ(skips.filter(QStringLiteral(" 2 left")).size(), 1);
  EXPECT_EQ(skips.filter(QStringLiteral(" 1 left")).size(), 1);
  EXPECT_TRUE(Events.filter(QStringLiteral("empty")).isEmpty());

  Show.OpenFolder(other.Path());
  Loaded.clear();
  Show.OpenFolder(folder.Path());
  EXPECT_EQ(Show.FileNames(), QStringList{"good.png"});
  EXPECT_EQ(Loaded, QStringList{folder.Path("good.png")});
}

// When the last picture fails the timer stops, nothing is prepared and the
// folder is reported empty, after the skips and the (empty) next.
TEST_F(SlideShowTest, LastPictureLeftOutEndsTheShow) {
  TFolder good({"a.png"});
  TFolder bad({"one.png", "two.jpg"});
  Broken = {"one.png", "two.jpg"};
  Show.OpenFolder(good.Path());
  Show.Advance();
  Show.UpdateTimer(false, true);
  ASSERT_TRUE(Show.Timer().isActive());
  Events.clear();
  Show.OpenFolder(bad.Path());
  ASSERT_EQ(Events.size(), 5) << Events.join('\n').toStdString();
  EXPECT_EQ(Events[0], "open " + bad.Path());
  EXPECT_TRUE(Events[1].startsWith("skip ") && Events[1].endsWith(" 1 left"));
  EXPECT_TRUE(Events[2].startsWith("skip ") && Events[2].endsWith(" 0 left"));
  EXPECT_EQ(Events[3], "next ");
  EXPECT_EQ(Events[4], "empty " + bad.Path());
  EXPECT_FALSE(Show.Timer().isActive());
  EXPECT_TRUE(Show.NextName().isEmpty());
  EXPECT_FALSE(Show.Advance());
  EXPECT_EQ(Show.CurrentName(), "a.png");

  // Listed again, nothing is left to show: the folder is empty at once.
  Show.OpenFolder(good.Path());
  Events.clear();
  Show.OpenFolder(bad.Path());
  EXPECT_EQ(Events, QStringList{"empty " + bad.Path()});
  EXPECT_EQ(Show.Folder(), good.Path());
}

TEST_F(SlideShowTest, TimerRunsOnlyWhenIdleAutomaticAndNotEmpty) {
  struct Case {
    bool Busy, Automatic, Pictures, Runs;
  } const cases[] = {
      {false, true, true, true},   {true, true, true, false},  {false, false, true, false},
      {false, true, false, false}, {true, false, false, false},
  };
  TFolder folder({"a.png"});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "busy " << c.Busy << " automatic " << c.Automatic << " pictures "
                                    << c.Pictures);
    TSlideShow show(Filters, [](const QString&) {});
    if (c.Pictures) show.OpenFolder(folder.Path());
    for (bool wasRunning : {false, true}) {
      if (wasRunning)
        show.Timer().start();
      else
        show.Timer().stop();
      show.UpdateTimer(c.Busy, c.Automatic);
      EXPECT_EQ(show.Timer().isActive(), c.Runs);
    }
  }
  // A running timer is left running: its interval is not restarted.
  TSlideShow show(Filters, [](const QString&) {});
  show.OpenFolder(folder.Path());
  show.Timer().setInterval(60000);
  show.Timer().start();
  const int before = show.Timer().remainingTime();
  QTest::qWait(30);
  show.UpdateTimer(false, true);
  EXPECT_LT(show.Timer().remainingTime(), before);
}

// Shows the prepared picture and prepares the following one, as a tick and
// the transition's start do.
void Step(TSlideShow& show) {
  ASSERT_TRUE(show.Advance());
  show.PrepareNextPicture();
}

TEST_F(SlideShowTest, HistoryStepsBackToWhatWasShown) {
  TFolder folder({"a.png", "b.png", "c.png", "d.png", "e.png"});
  Show.OpenFolder(folder.Path());
  QStringList shown;
  for (int i = 0; i < 6; ++i) {
    Step(Show);
    shown << Show.CurrentName();
  }
  EXPECT_EQ(Show.History(), shown);

  // Back three times: each loads the one before and Advance steps onto it.
  for (int back = 1; back <= 3; ++back) {
    SCOPED_TRACE(back);
    Loaded.clear();
    ASSERT_TRUE(Show.PrepareBack());
    const QString expected = shown[shown.size() - 1 - back];
    EXPECT_EQ(Show.NextName(), expected);
    EXPECT_EQ(Loaded, QStringList{folder.Path(expected)});
    ASSERT_TRUE(Show.Advance());
    EXPECT_EQ(Show.CurrentName(), expected);
    EXPECT_EQ(Show.History(), shown.mid(0, shown.size() - back));
  }
  // Going forward again adds to the history from where it stands.
  Show.PrepareNextPicture();
  Step(Show);
  EXPECT_EQ(Show.History().size(), shown.size() - 3 + 1);
}

TEST_F(SlideShowTest, BackPastTheStartAndAfterAFolderChangeDoesNothing) {
  TFolder folder({"a.png", "b.png"});
  TFolder other({"x.png", "y.png"});
  Show.OpenFolder(folder.Path());
  EXPECT_FALSE(Show.PrepareBack());  // nothing shown yet
  Step(Show);
  const QString next = Show.NextName();
  Loaded.clear();
  EXPECT_FALSE(Show.PrepareBack());  // only the current one
  EXPECT_EQ(Show.NextName(), next);
  EXPECT_TRUE(Loaded.isEmpty());
  Step(Show);
  ASSERT_TRUE(Show.PrepareBack());
  ASSERT_TRUE(Show.Advance());
  EXPECT_FALSE(Show.PrepareBack());  // back at the start

  Step(Show);
  Step(Show);
  Show.OpenFolder(other.Path());
  EXPECT_TRUE(Show.History().isEmpty());
  EXPECT_FALSE(Show.PrepareBack());
  Step(Show);
  EXPECT_EQ(Show.History(), QStringList{Show.CurrentName()});
  EXPECT_TRUE(Show.CurrentName() == "x.png" || Show.CurrentName() == "y.png");
}

TEST_F(SlideShowTest, HistoryKeepsTheNewestEntriesAndSkipsFailures) {
  TFolder folder({"a.png", "b.png", "c.png"});
  Show.OpenFolder(folder.Path());
  for (int i = 0; i < TSlideShow::HistoryLimit + 50; ++i) Step(Show);
  EXPECT_EQ(Show.History().size(), TSlideShow::HistoryLimit);
  EXPECT_EQ(Show.History().last(), Show.CurrentName());

  // The picture before the current one now fails: it is left out, and the
  // one before it comes instead.
  const QStringList history = Show.History();
  const QString broken = history[history.size() - 2];
  Broken = {broken};
  ASSERT_TRUE(Show.PrepareBack());
  EXPECT_NE(Show.NextName(), broken);
  EXPECT_FALSE(Show.History().contains(broken));
  EXPECT_FALSE(Show.FileNames().contains(broken));
}

TEST_F(SlideShowTest, FirstAndLastOfTheSequence) {
  TFolder folder({"c.png", "a.png", "b.png"});
  Show.OpenFolder(folder.Path());
  ASSERT_TRUE(Show.PrepareAt(0));
  EXPECT_EQ(Show.NextName(), "a.png");
  ASSERT_TRUE(Show.PrepareAt(int(Show.Sequence().size()) - 1));
  EXPECT_EQ(Show.NextName(), "c.png");
  EXPECT_FALSE(Show.PrepareAt(3));
  EXPECT_EQ(Show.PositionOf("b.png"), 2);
  EXPECT_EQ(Show.PositionOf("none.png"), 0);
}

// Several rounds of every order: what each round holds and how it follows on.
TEST_F(SlideShowTest, PictureOrdersOverSeveralRounds) {
  const QStringList names = {"e.png", "B.png", "a.png", "d.png", "c.png"};
  TFolder folder(names);
  // Dates: the file times, set in an order unlike the names'.
  const QStringList byDate = {"d.png", "a.png", "e.png", "c.png", "B.png"};
  const QDateTime base(QDate(2020, 5, 1), QTime(12, 0));
  for (int i = 0; i < byDate.size(); ++i) {
    QFile f(folder.Path(byDate[i]));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(base.addDays(i), QFileDevice::FileModificationTime));
  }
  const QStringList byName = {"a.png", "B.png", "c.png", "d.png", "e.png"};
  const int rounds = 6, count = int(names.size());

  struct Case {
    const char* Name;
    TPictureOrder Order;
    QStringList Sequence;  // empty: no fixed sequence
  } const cases[] = {
      {"by name", TPictureOrder::poByName, byName},
      {"by date", TPictureOrder::poByDate, byDate},
      {"shuffled", TPictureOrder::poShuffled, {}},
      {"at random", TPictureOrder::poRandom, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TSlideShow show(Filters, [](const QString&) {});
    show.SetOrder(c.Order);
    show.OpenFolder(folder.Path());
    QStringList shown;
    for (int i = 0; i < rounds * count; ++i) {
      ASSERT_TRUE(show.Advance());
      shown << show.CurrentName();
      show.PrepareNextPicture();
    }
    for (int i = 1; i < shown.size(); ++i) ASSERT_NE(shown[i], shown[i - 1]) << i;
    if (!c.Sequence.isEmpty()) {
      for (int i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], c.Sequence[i % count]) << i;
      EXPECT_EQ(show.Sequence(), c.Sequence);
    } else if (c.Order == TPictureOrder::poShuffled) {
      QSet<QStringList> orders;
      for (int r = 0; r < rounds; ++r) {
        QStringList round = shown.mid(r * count, count);
        orders.insert(round);
        round.sort(Qt::CaseInsensitive);
        EXPECT_EQ(round, byName) << "round " << r;
      }
      EXPECT_GT(orders.size(), 1);  // a new shuffle each round
    }
  }
}

// The order can change at any time; a picture that fails is left out of the
// order's sequence as well.
TEST_F(SlideShowTest, OrderChangesAndFailuresKeepTheSequenceWhole) {
  TFolder folder({"a.png", "b.png", "c.png", "d.png"});
  Show.OpenFolder(folder.Path());
  Step(Show);
  Show.SetOrder(TPictureOrder::poByName);
  Broken = {"c.png"};
  QStringList shown;
  for (int i = 0; i < 8; ++i) {
    Step(Show);
    shown << Show.CurrentName();
  }
  EXPECT_FALSE(shown.contains("c.png"));
  EXPECT_EQ(Show.Sequence(), QStringList({"a.png", "b.png", "d.png"}));
  Show.SetOrder(TPictureOrder::poShuffled);
  Step(Show);  // the one prepared by name; the round starts after it
  QSet<QString> round;
  for (int i = 0; i < 3; ++i) {
    Step(Show);
    round.insert(Show.CurrentName());
  }
  EXPECT_EQ(round.size(), 3);
}

// Many pictures: their dates are read off the interface thread, and the
// order follows when they have come; until then it is the listing's.
TEST_F(SlideShowTest, ManyDatesAreReadInTheBackground) {
  QStringList names;
  for (int i = 0; i < 150; ++i) names << QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'));
  TFolder folder(names);
  const QDateTime base(QDate(2022, 1, 1), QTime(8, 0));
  for (int i = 0; i < names.size(); ++i) {
    QFile f(folder.Path(names[i]));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(base.addSecs(-60 * i), QFileDevice::FileModificationTime));  // newest first
  }
  QStringList reversed(names.crbegin(), names.crend());
  Show.OpenFolder(folder.Path());
  Show.SetOrder(TPictureOrder::poByDate);
  EXPECT_EQ(Show.Sequence().size(), names.size());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Show.Sequence() == reversed; }, 10000));
  // Read once: another round of the order reads nothing again.
  Show.SetOrder(TPictureOrder::poByName);
  Show.SetOrder(TPictureOrder::poByDate);
  EXPECT_EQ(Show.Sequence(), reversed);
}

// A show destroyed while its dates are read: nothing arrives afterwards.
TEST_F(SlideShowTest, DatesForAShowThatHasGoneAreDropped) {
  QStringList names;
  for (int i = 0; i < 300; ++i) names << QStringLiteral("q%1.png").arg(i);
  TFolder folder(names);
  for (int round = 0; round < 5; ++round) {
    auto show = std::make_unique<TSlideShow>(Filters, [](const QString&) {});
    show->OpenFolder(folder.Path());
    show->SetOrder(TPictureOrder::poByDate);
    show.reset();
    QTest::qWait(20);
  }
}

}  // namespace
}  // namespace fadrix::app

namespace fadrix::app {
namespace {

TEST_F(SlideShowTest, PictureAskedForComesFirstOnceAndOnlyWhenListed) {
  TFolder folder({"a.png", "b.png", "c.png", "notes.txt"});
  struct Case {
    const char* First;
    const char* Next;  // empty: any drawn one
  } const cases[] = {
      {"c.png", "c.png"},
      {"a.png", "a.png"},
      {"notes.txt", ""},  // not one of the show's pictures
      {"gone.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.First);
    TSlideShow show(Filters, [](const QString&) {});
    show.OpenFolder(folder.Path(), QLatin1String(c.First));
    if (*c.Next) {
      EXPECT_EQ(show.NextName(), QLatin1String(c.Next));
    }
    EXPECT_TRUE(show.FileNames().contains(show.NextName()));
  }

  // Broken, it is left out like any other and another one comes.
  Broken = {QStringLiteral("b.png")};
  Show.OpenFolder(folder.Path(), QStringLiteral("b.png"));
  EXPECT_EQ(Loaded.first(), folder.Path(QStringLiteral("b.png")));
  EXPECT_FALSE(Show.FileNames().contains(QStringLiteral("b.png")));
  EXPECT_FALSE(Show.NextName().isEmpty());

  // The same folder again: only the picture asked for changes, once.
  Show.OpenFolder(folder.Path(), QStringLiteral("c.png"));
  EXPECT_EQ(Show.NextName(), QStringLiteral("c.png"));
  Show.Advance();
  for (int i = 0; i < 5; ++i) {
    Show.PrepareNextPicture();
    EXPECT_EQ(Show.NextName(), QStringLiteral("a.png"));  // never the one shown
  }
}

// The same folder chosen again is read again: what changed comes in, the
// pictures shown and next stay while they are there, and a picture that
// failed returns once its file changed.
TEST_F(SlideShowTest, FolderChosenAgainIsListedAgain) {
  TFolder folder({"a.png", "b.png"});
  Broken = {"b.png"};
  Show.OpenFolder(folder.Path(), QStringLiteral("b.png"));  // fails, a.png is next
  ASSERT_EQ(Show.FileNames(), QStringList{"a.png"});
  ASSERT_EQ(Show.NextName(), "a.png");

  Events.clear();
  Loaded.clear();
  Show.OpenFolder(folder.Path());
  EXPECT_TRUE(Events.isEmpty()) << "nothing changed";
  EXPECT_TRUE(Loaded.isEmpty());

  folder.Add(QStringLiteral("c.png"));
  Show.OpenFolder(folder.Path());
  EXPECT_EQ(Show.FileNames(), QStringList({"a.png", "c.png"}));
  EXPECT_EQ(Events, QStringList{"open " + folder.Path()});
  EXPECT_EQ(Show.NextName(), "a.png");  // still there: kept, not loaded again
  EXPECT_TRUE(Loaded.isEmpty());

  // The failed file, rewritten: tried again.
  Broken.clear();
  {
    QFile f(folder.Path(QStringLiteral("b.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("now longer");
  }
  ASSERT_TRUE(QFile::remove(folder.Path(QStringLiteral("a.png"))));
  Events.clear();
  Show.OpenFolder(folder.Path());
  EXPECT_EQ(Show.FileNames(), QStringList({"b.png", "c.png"}));
  EXPECT_TRUE(Show.FileNames().contains(Show.NextName())) << "the next one went: another is drawn";
  EXPECT_EQ(Events.first(), "open " + folder.Path());
}

// Names that are not UTF-8 are listed, shown with replacement characters and
// loaded by their bytes.
TEST_F(SlideShowTest, NamesThatAreNotUtf8AreListed) {
  TFolder folder({"a.png"});
  const QByteArray raw = QFile::encodeName(folder.Path()) + "/caf\xe9.png";
  {
    FILE* f = fopen(raw.constData(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
  QByteArray asked;
  TSlideShow show(Filters, [&](const QString&, const QByteArray& rawPath, std::uint64_t ticket) {
    asked = rawPath;
    show.Loaded(ticket, {});
  });
  show.OpenFolder(folder.Path(), QStringLiteral("caf\uFFFD.png"));
  EXPECT_EQ(show.FileNames(), QStringList({"a.png", QStringLiteral("caf\uFFFD.png")}));
  EXPECT_EQ(show.NextName(), QStringLiteral("caf\uFFFD.png"));
  EXPECT_EQ(asked, raw);
}

// A loader in the background: the next picture is chosen at once, ready only
// when its outcome comes; a failure then leaves it out and draws again, a
// file still being written stays in, and late outcomes of superseded
// requests change nothing.
TEST_F(SlideShowTest, BackgroundLoaderChoosesAtOnceAndTakesOutcomesLater) {
  TFolder folder({"a.png", "b.png", "c.png"});
  std::vector<std::pair<QString, std::uint64_t>> requests;
  TSlideShow show(Filters, [&](const QString& path, const QByteArray&, std::uint64_t ticket) {
    requests.emplace_back(QFileInfo(path).fileName(), ticket);
  });
  QStringList events;
  show.OnNext = [&] { events << "next " + show.NextName(); };
  show.OnReady = [&] { events << "ready " + show.NextName(); };
  show.OnSkip = [&](const QString& name, const QString& reason) { events << "skip " + name + " " + reason; };
  show.OpenFolder(folder.Path(), QStringLiteral("b.png"));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(show.NextName(), "b.png");
  EXPECT_FALSE(show.NextReady());
  EXPECT_EQ(events, QStringList{"next b.png"});

  show.Loaded(requests[0].second, QStringLiteral("damaged"));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(show.FileNames(), QStringList({"a.png", "c.png"}));
  EXPECT_EQ(events[1], "skip b.png damaged");
  EXPECT_EQ(events[2], "next " + requests[1].first);

  show.Loaded(requests[0].second, {});  // superseded
  EXPECT_FALSE(show.NextReady());
  show.Loaded(requests[1].second, QStringLiteral("still changing"), true);
  EXPECT_EQ(show.FileNames().size(), 2) << "a file being written stays in the show";
  EXPECT_FALSE(show.NextReady());
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 3; }, 5000));
  show.Loaded(requests[2].second, {});
  EXPECT_TRUE(show.NextReady());
  EXPECT_EQ(events.last(), "ready " + show.NextName());

  show.PrepareNextPicture();  // a new request supersedes the ready one
  EXPECT_FALSE(show.NextReady());
  show.Loaded(requests[2].second, QStringLiteral("late"));
  EXPECT_EQ(show.FileNames().size(), 2);
}

}  // namespace
}  // namespace fadrix::app
