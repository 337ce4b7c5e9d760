// Defaults, setters, style names, picture notification and the window's
// inherited behaviour.
#include "ControlTestSupport.h"

namespace fadrix::test {
namespace {

TEST(Properties, NewControlDefaults) {
  THeadlessWindow window;
  TFadrix f(window);
  EXPECT_EQ(f.Width(), 100);
  EXPECT_EQ(f.Height(), 100);
  EXPECT_EQ(f.BgMode(), bmTiled);
  EXPECT_EQ(f.Step(), 4);
  EXPECT_EQ(f.Delay(), 40);
  EXPECT_EQ(f.Style(), 51);
  EXPECT_EQ(f.StyleName(), "Appear and Contract to middle");
  EXPECT_TRUE(f.Threaded());
  EXPECT_TRUE(f.OverDraw());
  EXPECT_EQ(f.FrameColor(), clActiveBorder);
  EXPECT_EQ(f.Color(), clWindow);
  EXPECT_FALSE(f.Busy());
  EXPECT_TRUE(f.Empty());
  EXPECT_FALSE(f.Manual());
  EXPECT_FALSE(f.Reverse());
  EXPECT_FALSE(f.ExactTiming());
  EXPECT_FALSE(f.Center() || f.Stretch() || f.Proportional());
  EXPECT_EQ(f.FrameWidth(), 0);
  EXPECT_EQ(f.Progress(), 0);
  EXPECT_TRUE(f.Media().Empty());
  EXPECT_EQ(f.DisplayRect(), TRect{});
}

TEST(Properties, StepIsKeptBetweenOneAndHundred) {
  struct Case {
    int Written, Read;
  };
  // The upper limit is uneven: 100 is kept, but anything tested above it reads back as 99. The
  // lower end turns 0 into 1.
  const Case cases[] = {{0, 1}, {1, 1}, {57, 57}, {100, 100}, {101, 99}, {65535, 99}};
  THeadlessWindow window;
  TFadrix f(window);
  for (const auto& c : cases) {
    f.SetStep(std::uint16_t(c.Written));
    EXPECT_EQ(f.Step(), c.Read) << c.Written;
  }
}

TEST(Properties, StyleOutOfRangeIsIgnored) {
  THeadlessWindow window;
  TFadrix f(window);
  f.SetStyle(176);
  EXPECT_EQ(f.Style(), 176);
  // Rejected values leave the earlier style in place instead of being moved to the nearest valid
  // one; 177 is the first number past the end.
  for (int v : {177, 255, -1}) {
    f.SetStyle(v);
    EXPECT_EQ(f.Style(), 176) << v;
  }
}

TEST(Properties, StyleNameLookup) {
  struct Case {
    const char* Written;
    int Style;  // -1: unchanged
  };
  // Letter case is ignored, but the rest must match in full, so a trailing space finds nothing.
  // Where two entries share a name, the lower number wins.
  const Case cases[] = {
      {"Custom", 0},
      {"cUsToM", 0},
      {"EXPAND FROM RIGHT", 1},
      {"Expand from bottom", 18},  // entry 33 carries the same name
      {"expand in from top", 25},  // and entry 34
      {"Slide out from top", 176},
      {"Unven shred from bottom", 76},
      {"No such effect", -1},
      {"", -1},
      {"Custom ", -1},
  };
  THeadlessWindow window;
  TFadrix f(window);
  for (const auto& c : cases) {
    // None of the names here belongs to style 100 in the table's expectations, so reading 100 back
    // shows that the lookup changed nothing.
    f.SetStyle(100);
    f.SetStyleName(c.Written);
    EXPECT_EQ(f.Style(), c.Style < 0 ? 100 : c.Style) << '"' << c.Written << '"';
  }
  f.SetStyle(0);
  EXPECT_EQ(f.StyleName(), "Custom");
  // Styles 33 and 34 can be set by number only; writing their names back would select 18 and 25,
  // so a name doesn't always restore the style it was read from.
  f.SetStyle(33);
  EXPECT_EQ(f.StyleName(), "Expand from bottom");
  f.SetStyle(34);
  EXPECT_EQ(f.StyleName(), "Expand in from top");
}

TEST(Properties, GetStyleNamesAppends) {
  THeadlessWindow window;
  TFadrix f(window);
  std::vector<std::string> names{"first"};
  // The result counts the names added, not the size of the list. Custom, style 0, is left out; the
  // one entry already present makes names[n] the name of style n here.
  EXPECT_EQ(f.GetStyleNames(names), 176);
  ASSERT_EQ(names.size(), 177u);
  EXPECT_EQ(names[0], "first");
  EXPECT_EQ(names[1], "Expand from right");
  EXPECT_EQ(names[176], "Slide out from top");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Expand from bottom"), 2);
}

TEST_F(ControlTest, PictureChangesNotifyAndLeaveTheTransitionAlone) {
  int changes = 0;
  Control->OnChange = [&](TObject&) { ++changes; };
  Control->SetManual(true);
  SetPicture(6, 4, 0x000000FF);
  // Loading may notify more than once, so later checks compare with this count and not with a
  // fixed number.
  const int afterLoad = changes;
  EXPECT_GE(afterLoad, 1);
  Control->Execute();
  EXPECT_EQ(changes, afterLoad) << "drawing the picture is not a change";

  TPicture other;
  other.Bitmap().SetSize(9, 9);
  Control->SetPicture(other);
  EXPECT_EQ(changes, afterLoad + 1);
  EXPECT_EQ(Control->Picture().Width(), 9);
  EXPECT_NE(Control->Picture().Graphic(), other.Graphic()) << "assignment copies";
  // The running transition keeps the picture it started with: Media stays 6 wide and in the old
  // colour although the property now holds a 9 by 9 picture.
  Control->SetProgress(100);
  EXPECT_EQ(Control->Media().Width(), 6);
  EXPECT_EQ(Control->Media().Pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
  Control->Stop();
}

TEST_F(ControlTest, EmptyGraphicIsEmptyButStillShown) {
  Control->SetThreaded(false);
  // Asking for the bitmap and sizing it to 0 by 0 leaves a graphic with no pixels. Empty reports
  // true, yet Execute still runs a full start and stop.
  Control->Picture().Bitmap().SetSize(0, 0);
  EXPECT_TRUE(Control->Empty());
  Control->Execute();
  EXPECT_EQ(Count("start"), 1);
  EXPECT_EQ(Count("stop"), 1);
  EXPECT_FALSE(Control->Busy());
}

class AutoSizeTest : public ControlTest {
 protected:
  AutoSizeTest() : ControlTest(100, 100, 2) {}
};

TEST_F(AutoSizeTest, SizeFollowsThePictureAndTheFrame) {
  struct Case {
    TAlign Align;
    int Width, Height;
  };
  // Without alignment both sizes follow the picture: 50 + 2 * 3 for the frame + 2 * 2 for the
  // window border = 60, and 40 in height. alTop keeps the width, alLeft keeps the height and
  // alClient keeps both at 100.
  const Case cases[] = {
      {alNone, 50 + 6 + 4, 30 + 6 + 4},
      {alTop, 100, 40},
      {alLeft, 60, 100},
      {alClient, 100, 100},
  };
  for (const auto& c : cases) {
    // Automatic sizing goes off before the bounds are reset, so that nothing left from the
    // previous case can alter the 100 by 100 start.
    Control->SetAutoSize(false);
    Control->SetBounds(100, 100);
    Control->Picture().SetGraphic(nullptr);
    Control->SetFrameWidth(0);
    Control->SetAlign(c.Align);
    Control->SetAutoSize(true);
    Control->Picture().Bitmap().SetSize(50, 30);
    // Set after the picture's size, so the control has to adjust a second time, for the frame.
    Control->SetFrameWidth(3);
    EXPECT_EQ(Control->Width(), c.Width) << c.Align;
    EXPECT_EQ(Control->Height(), c.Height) << c.Align;
  }
}

TEST_F(ControlTest, MouseAndClicksReachTheControl) {
  std::vector<std::string> got;
  Control->OnMouseEnter = [&](TObject&) { got.push_back("enter"); };
  Control->OnMouseLeave = [&](TObject&) { got.push_back("leave"); };
  Control->OnDblClick = [&](TObject&) { got.push_back("dblclick"); };
  Window.MouseEnter();
  Window.DoubleClick();
  Window.MouseLeave();
  EXPECT_EQ(got, (std::vector<std::string>{"enter", "dblclick", "leave"}));
}

TEST_F(ControlTest, ResizeRecomputesTheLayout) {
  Control->SetManual(true);
  Control->SetCenter(true);
  SetPicture(10, 10, 0);
  Control->Execute();
  EXPECT_EQ(Control->DisplayRect(), Rect(45, 45, 55, 55));
  Control->SetBounds(60, 40);
  // The open transition is placed again without another Execute: (60 - 10) / 2 = 25 and (40 - 10)
  // / 2 = 15.
  EXPECT_EQ(Control->DisplayRect(), Rect(25, 15, 35, 25));
  Control->Stop();
}

}  // namespace
}  // namespace fadrix::test
