// The gallery window on Qt's offscreen platform: filter, keys, pausing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/EffectGallery.h"
#include "app/Language.h"
#include "effects/Effect.h"

namespace fadrix::app {
namespace {

// A filter of digits is compared with the start of the style number: "5" finds 5 and 52 but not
// 25, and "52" does not find 152. Other filters are split into words that must all be found, in
// any order and any case: "bars" finds 60 but "bars top" does not, while 73 has both words. Names
// are matched as they are spelt, so 146 answers to "apear" only, and spaces around a word do not
// count.
TEST(StyleMatches, ByNumberPrefixOrByEveryWord) {
  struct Case {
    int style;
    const char* filter;
    bool match;
  } const cases[] = {
      {52, "", true},           {52, "52", true},         {5, "5", true},
      {52, "5", true},          {25, "5", false},         {152, "52", false},
      {60, "bars", true},       {73, "BARS top", true},   {73, "top bars", true},
      {60, "bars top", false},  {146, "apear", true},     {146, "appear", false},
      {119, "  fade ", true},   {1, "expand zz", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StyleMatches(c.style, QString::fromUtf8(c.filter)), c.match) << c.style << " '" << c.filter << "'";
}

class EffectGalleryTest : public ::testing::Test {
 protected:
  // The size is set before the window is shown because later tests depend on the layout it gives:
  // several columns, and a last row that is out of view. A failed ASSERT here keeps the test body
  // from running.
  void SetUp() override {
    Gallery.resize(900, 600);
    Gallery.OnPick = [this](int s) { Picks.push_back(s); };
    Gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Gallery));
  }
  TEffectGallery Gallery{nullptr, gpNormal};  // a loaded machine must not hold it still
  // Picks in the order they came. Tests compare the count as well as the values, so a key that
  // must not pick shows up as an extra entry.
  std::vector<int> Picks;
};

TEST_F(EffectGalleryTest, FilterNarrowsTheGridAndKeepsTheOrder) {
  EXPECT_EQ(Gallery.ShownStyles().size(), std::size_t(EffectCount));
  QTest::keyClicks(Gallery.Filter(), QStringLiteral("push up"));
  // The vectors are compared whole, so this checks the ascending order as well as the matches.
  EXPECT_EQ(Gallery.ShownStyles(), (std::vector<int>{134, 136}));  // "Push and sqeeze up" too
  Gallery.Filter()->setText(QStringLiteral("17"));
  EXPECT_EQ(Gallery.ShownStyles(), (std::vector<int>{17, 170, 171, 172, 173, 174, 175, 176}));
  // A style that is filtered out has no cell, and its rectangle is null.
  EXPECT_TRUE(Gallery.CellRect(1).isNull());
  Gallery.Filter()->setText(QStringLiteral("no such effect"));
  EXPECT_TRUE(Gallery.ShownStyles().empty());
  QTest::keyClick(Gallery.Filter(), Qt::Key_Return);  // nothing to pick
  EXPECT_TRUE(Picks.empty());
  EXPECT_TRUE(Gallery.isVisible());
  Gallery.Filter()->clear();
  EXPECT_EQ(Gallery.ShownStyles().size(), std::size_t(EffectCount));
}

TEST_F(EffectGalleryTest, KeysMoveThroughTheGridPickAndClose) {
  QWidget* grid = Gallery.Grid();
  const QRect first = Gallery.CellRect(1), second = Gallery.CellRect(2);
  ASSERT_EQ(first.top(), second.top());
  // The column count is measured, not assumed: cells are walked until one has a different top from
  // the first. With four columns, cell 5 ends the loop and Down from 2 must land on 6.
  int columns = 1;
  while (Gallery.CellRect(columns + 1).top() == first.top()) ++columns;
  ASSERT_GT(columns, 1) << "a 900-pixel window holds several columns";

  EXPECT_EQ(Gallery.CursorStyle(), 1);
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(Gallery.CursorStyle(), 2);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(Gallery.CursorStyle(), 2 + columns);
  QTest::keyClick(grid, Qt::Key_Up);
  // The first Up undoes the Down. The second has no row above it and must end on style 1, not
  // remain on 2.
  QTest::keyClick(grid, Qt::Key_Up);  // stays in the first row
  EXPECT_EQ(Gallery.CursorStyle(), 1);
  QTest::keyClick(grid, Qt::Key_End);
  EXPECT_EQ(Gallery.CursorStyle(), EffectCount);
  // Space picks and leaves the window open, whereas Return in the filter box below picks and
  // closes.
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(Picks, (std::vector<int>{EffectCount}));
  EXPECT_TRUE(Gallery.isVisible());
  EXPECT_EQ(Gallery.CurrentStyle(), EffectCount);

  // From the filter box: Enter picks and closes.
  Gallery.Filter()->setText(QStringLiteral("blind"));
  ASSERT_EQ(Gallery.ShownStyles().front(), 137);
  QTest::keyClick(Gallery.Filter(), Qt::Key_Home);  // moves in the text, not in the grid
  // The cursor stood on the last style before the filter was typed, so the filter itself must have
  // brought it to the first match.
  EXPECT_EQ(Gallery.CursorStyle(), 137);
  QTest::keyClick(Gallery.Filter(), Qt::Key_Return);
  EXPECT_EQ(Picks.back(), 137);
  EXPECT_FALSE(Gallery.isVisible());

  Gallery.show();
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(Gallery.isVisible());
  // The two picks are those of Space and Return; Escape closes without adding one.
  EXPECT_EQ(Picks.size(), 2u);
}

TEST_F(EffectGalleryTest, ClickPicksDoubleClickPicksAndCloses) {
  QWidget* grid = Gallery.Grid();
  QTest::mouseClick(grid, Qt::LeftButton, {}, Gallery.CellRect(3).center());
  EXPECT_EQ(Picks, (std::vector<int>{3}));
  EXPECT_EQ(Gallery.CursorStyle(), 3);
  EXPECT_TRUE(Gallery.isVisible());
  QTest::mouseDClick(grid, Qt::LeftButton, {}, Gallery.CellRect(4).center());
  // Only the last pick is compared, so a double click may report its style more than once.
  EXPECT_EQ(Picks.back(), 4);
  EXPECT_FALSE(Gallery.isVisible());
}

TEST_F(EffectGalleryTest, FramesComeOnlyWhileShown) {
  TGalleryWorker& w = Gallery.Worker();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.FramesComposed() >= 3; }, 10000));
  EXPECT_TRUE(w.Running());
  Gallery.hide();
  // Checked with no wait: the worker must already count as stopped when hide() returns.
  EXPECT_FALSE(w.Running());
  // Gives a frame that was under way at the hide time to finish, so that the count read next is
  // final.
  QTest::qWait(60);
  const std::int64_t hidden = w.FramesComposed();
  QTest::qWait(200);
  EXPECT_EQ(w.FramesComposed(), hidden);

  Gallery.show();
  EXPECT_TRUE(w.Running());
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.FramesComposed() >= hidden + 2; }, 10000));
  Gallery.showMinimized();
  // Unlike hide(), minimizing is given time, since the change of window state may arrive through
  // the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 2000));
  Gallery.showNormal();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.Running(); }, 2000));
}

// Only the cells in view are composed; the grid's image of a style in view
// is the worker's.
TEST_F(EffectGalleryTest, ComposesTheCellsInView) {
  TGalleryWorker& w = Gallery.Worker();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.FramesComposed() >= 3; }, 10000));
  const TGalleryWorker::TFrame f = w.LatestFrame();
  // Images is indexed by style number, so the last valid index is EffectCount itself.
  EXPECT_FALSE(f.Images[1].isNull());
  EXPECT_TRUE(f.Images[EffectCount].isNull()) << "the last row is out of view";
  EXPECT_EQ(f.Images[1].width(), Gallery.CellRect(1).width()) << "one thumbnail pixel a screen pixel";
}

// Every visible text of the gallery, Chinese by default, English with the
// English translation.
QStringList GalleryTexts(const TEffectGallery& g) {
  // The expected lists below rely on this order: title, placeholder, then the labels as
  // findChildren returns them.
  QStringList texts{g.windowTitle(), g.Filter()->placeholderText()};
  for (const QLabel* l : g.findChildren<QLabel*>()) texts << l->text();
  return texts;
}

TEST(EffectGalleryLanguage, TextsComeInChineseAndEnglish) {
  {
    TEffectGallery g;
    EXPECT_EQ(GalleryTexts(g), (QStringList{QStringLiteral("全部特效"), QStringLiteral("按名称或编号筛选"),
                                            QStringLiteral("176 / 176 个特效"),
                                            QStringLiteral("单击选用特效，双击选用并关闭")}));
  }
  // The language is switched between two galleries, and the second is built after the switch, so
  // its texts are looked up in English from the start.
  InstallLanguage(TLanguage::lgEnglish);
  {
    TEffectGallery g;
    EXPECT_EQ(GalleryTexts(g),
              (QStringList{QStringLiteral("All effects"), QStringLiteral("Filter by name or number"),
                           QStringLiteral("176 / 176 effects"),
                           QStringLiteral("Click to use an effect, double-click to use it and close")}));
  }
  // The language outlives this test, so it is put back for whatever runs next in the process. The
  // EXPECTs above do not return early, so a wrong text still gets here.
  InstallLanguage(TLanguage::lgChinese);
}

}  // namespace
}  // namespace fadrix::app
