// The Qt host of the control, and the splash window that plays on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QEnterEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <fstream>

#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/GlPresenter.h"
#include "app/Picture.h"
#include "app/SplashForm.h"
#include "control/Fadrix.h"

namespace fadrix::app {
namespace {

std::unique_ptr<TPictureGraphic> Solid(int w, int h, QRgb color) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(color);
  return std::make_unique<TPictureGraphic>(img);
}

// A 90 x 70 picture whose every pixel differs from its neighbours.
std::unique_ptr<TPictureGraphic> Pattern() {
  QImage picture(90, 70, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 3, y * 3, (x ^ y) & 255));
  return std::make_unique<TPictureGraphic>(picture);
}

// Plays a timed transition to the pattern; false if it did not end in time.
bool PlayPattern(TFadrix& f, TColor background, bool center, int step) {
  f.SetColor(background);
  f.SetCenter(center);
  f.SetStep(step);
  f.SetDelay(5);
  f.SetStyle(1);
  f.Picture().SetGraphic(Pattern());
  f.Execute();
  const bool ended = QTest::qWaitFor([&] { return !f.Busy(); }, 5000);
  QTest::qWait(50);
  return ended;
}

// Frames painted on the timer thread reach the surface; the events come on
// the user-interface thread, every progress step before the completion.
TEST(QtHost, TimedTransitionPresentsFramesAndEventsInOrder) {
  TFadrixWindow window;
  window.resize(200, 150);
  window.show();
  TFadrix& f = window.Control();
  f.SetColor(clBlack);
  f.SetBgMode(bmNone);
  f.SetCenter(true);
  f.SetStep(10);
  f.SetDelay(10);
  f.SetStyle(1);
  f.Picture().SetGraphic(Solid(80, 60, qRgb(255, 0, 0)));
  QStringList events;
  bool allOnUiThread = true;
  auto onUi = [&] { allOnUiThread &= QThread::currentThread() == qApp->thread(); };
  f.OnProgress = [&](TObject&) { onUi(), events << QString::number(f.Progress()); };
  f.OnComplete = [&](TObject&) { onUi(), events << QStringLiteral("complete"); };
  f.OnStop = [&](TObject&) { onUi(), events << QStringLiteral("stop"); };
  f.Execute();
  ASSERT_TRUE(f.Threaded());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Busy(); }, 5000));
  QTest::qWait(50);
  EXPECT_TRUE(allOnUiThread);
  ASSERT_GE(events.size(), 3);
  EXPECT_EQ(events.mid(events.size() - 3), QStringList({"100", "complete", "stop"}));
  const QImage shown = window.Grab();
  EXPECT_EQ(shown.pixel(100, 75), qRgb(255, 0, 0));  // the picture, centred
  EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 0));       // the background colour
}

// A window closed in the middle of a timed transition: the frames still on
// their way reach a control that is still there.
TEST(QtHost, WindowGoesMidTransition) {
  for (int round = 0; round < 20; ++round) {
    auto window = std::make_unique<TFadrixWindow>();
    window->resize(160, 120);
    window->show();
    TFadrix& f = window->Control();
    f.SetStep(1);
    f.SetDelay(5);
    f.SetStyle(1 + round);
    f.Picture().SetGraphic(Solid(160, 120, qRgb(0, 0, 255)));
    f.Execute();
    ASSERT_TRUE(f.Threaded());
    QTest::qWait(round % 4 * 5);
    window.reset();
  }
}

// Every frame of a timed transition is either shown, with a line of its own,
// or drawn over by the next before the screen got it.
TEST(QtHost, FrameLogAccountsForEveryFrame) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("frames.log")).toStdString();
  {
    TFadrixWindow window;
    window.resize(200, 150);
    window.show();
    window.SetFrameLog(std::make_shared<TFrameLog>(path));
    TFadrix& f = window.Control();
    f.SetStep(25);
    f.SetDelay(10);
    f.Picture().SetGraphic(Solid(80, 60, qRgb(0, 0, 255)));
    f.Execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Busy(); }, 5000));
    QTest::qWait(50);
  }
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // the column names
  int lines = 0;
  while (std::getline(in, line) && !line.empty() && line[0] != '#') ++lines;
  long shown = -1, over = -1;
  ASSERT_EQ(std::sscanf(line.c_str(), "# %ld frames shown, %ld drawn over", &shown, &over), 2) << line;
  EXPECT_EQ(shown, lines);
  EXPECT_GE(shown, 1);
  EXPECT_EQ(shown + over, 4);
}

// `shown` holds `surface` at `at`, pixel for pixel.
void ExpectShows(const QImage& shown, const QImage& surface, QPoint at, const char* what) {
  ASSERT_GE(shown.width(), at.x() + surface.width()) << what;
  ASSERT_GE(shown.height(), at.y() + surface.height()) << what;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x)
      ASSERT_EQ(shown.pixel(at.x() + x, at.y() + y), surface.pixel(x, y))
          << what << ": first difference at " << x << ", " << y;
}

// A host at 13, 21 in a window of 260 x 200, shown; At: where it starts in
// device pixels, which on a scaled screen may lie between them.
struct THostInside {
  QWidget Top;
  TFadrixWindow* Window = new TFadrixWindow(&Top);
  QPoint At;
  THostInside() {
    Top.resize(260, 200);
    Window->setGeometry(13, 21, 200, 150);
    Top.show();
    const qreal ratio = Top.devicePixelRatioF();
    At = {qRound(13 * ratio), qRound(21 * ratio)};
  }
};

// What the X server shows of a top-level window, native children drawn in
// (device pixels).
QImage OnScreen(QWidget& topLevel) {
  return topLevel.screen()->grabWindow(topLevel.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window hands to the screen: its backing store, in device pixels.
QImage StoreOf(QWidget& top) {
  QPaintDevice* store = top.backingStore() ? top.backingStore()->paintDevice() : nullptr;
  if (!store || store->devType() != QInternal::Image) return {};
  return static_cast<QImage*>(store)->convertToFormat(QImage::Format_RGB32);
}

// Whether every host of these tests puts its frames from shared memory: the
// Xvfb runs in tests/CMakeLists.txt run them both ways.
bool SharedMemoryForAll() { return std::getenv("FADRIX_TEST_SHARED_MEMORY") != nullptr; }
const bool GSharedMemoryForAll = [] {
  TFadrixWindow::SetSharedMemoryAllowed(SharedMemoryForAll());
  return true;
}();

// What a top-level window shows: on X11 what the server shows of it (the host
// puts frames there without the backing store), elsewhere the backing store.
QImage Presented(QWidget& top) {
  return QGuiApplication::platformName() == QLatin1String("xcb") ? OnScreen(top) : StoreOf(top);
}

// Media as the control paints it into its display rectangle (COLORONCOLOR).
QImage MediaAsPainted(TFadrix& f) {
  const TRect d = f.DisplayRect(), p = f.PicRect();
  TBitmap painted(d.Width(), d.Height());
  std::lock_guard frame(f.FrameLock());
  SetStretchBltMode(painted.Canvas().Handle(), COLORONCOLOR);
  StretchBlt(painted.Canvas().Handle(), 0, 0, d.Width(), d.Height(), f.Media().Canvas().Handle(), 0, 0,
             p.Width(), p.Height(), SRCCOPY);
  return ImageFromBitmap(painted);
}

// `shown` (client pixels, from `at` on) holds Media where the control shows
// it and the background colour elsewhere; "" or where it first differs.
std::string DiffersFromControl(TFadrix& f, const QImage& shown, QPoint at, QRgb background) {
  const TRect d = f.DisplayRect();
  const QImage media = MediaAsPainted(f);
  for (int y = 0; y < f.ClientHeight(); ++y)
    for (int x = 0; x < f.ClientWidth(); ++x) {
      const bool inside = x >= d.Left && x < d.Right && y >= d.Top && y < d.Bottom;
      const QRgb want = inside ? media.pixel(x - d.Left, y - d.Top) : background;
      if (shown.pixel(at.x() + x, at.y() + y) != want)
        return std::to_string(x) + ", " + std::to_string(y) + (inside ? " (picture)" : " (background)");
    }
  return {};
}

// What reaches the screen is what the control painted, pixel for pixel, also
// for a host that sits inside another window: a frame shown 1:1 goes from
// Media to the screen, a stretched one through the surface; a frame of the
// timer thread and one set by hand. Run also on scaled screens (see
// tests/CMakeLists.txt), where the host may start between device pixels.
TEST(QtHost, ScreenShowsTheSurfaceExactly) {
  struct Case {
    const char* Name;
    bool Stretch;
    int ManualProgress;  // 0: a timed transition to its end
  } const cases[] = {{"centred", false, 0}, {"stretched", true, 0}, {"centred, by hand", false, 40},
                     {"stretched, by hand", true, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QWidget top;
    top.resize(260, 200);
    auto* window = new TFadrixWindow(&top);
    window->setGeometry(13, 21, 200, 150);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    TFadrix& f = window->Control();
    f.SetStretch(c.Stretch);
    if (c.ManualProgress == 0) {
      ASSERT_TRUE(PlayPattern(f, clBlack, true, 50));
    } else {
      f.SetColor(clBlack);
      f.SetCenter(true);
      f.SetManual(true);
      f.SetStyle(3);
      f.Picture().SetGraphic(Pattern());
      f.Execute();
      ASSERT_TRUE(f.Busy());
      f.SetProgress(std::uint8_t(c.ManualProgress));
      QTest::qWait(50);
    }
    const QImage screen = Presented(top);
    ASSERT_FALSE(screen.isNull());
    const qreal ratio = top.devicePixelRatioF();
    const QPoint at(qRound(13 * ratio), qRound(21 * ratio));
    ASSERT_GE(screen.width(), at.x() + f.ClientWidth());
    ASSERT_GE(screen.height(), at.y() + f.ClientHeight());
    EXPECT_EQ(DiffersFromControl(f, screen, at, qRgb(0, 0, 0)), "") << "ratio " << ratio;
    EXPECT_EQ(DiffersFromControl(f, window->Grab(), QPoint(), qRgb(0, 0, 0)), "") << "ratio " << ratio;
    f.Stop();
  }
}

// Frames that change in parts reach the screen in parts: after every frame,
// forward and back as a slider moves, the store holds the whole of it.
TEST(QtHost, FramesPresentedInPartsAddUpToTheFrame) {
  THostInside host;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.Top));
  TFadrix& f = host.Window->Control();
  f.SetColor(clBlack);
  f.SetCenter(true);
  f.SetManual(true);
  // Slides, blinds, shapes, a dissolve (too many pieces: its box), a stretch;
  // composed at the picture's size and at the screen's.
  for (const int style : {3, 40, 58, 100, 150, 170, 7, -3, -40, -58, -100, -150, -170, -7}) {
    SCOPED_TRACE("style " + std::to_string(style));
    f.SetComposeAtDisplaySize(style < 0);
    f.SetStyle(std::abs(style));
    f.Picture().SetGraphic(Pattern());
    f.Execute();
    ASSERT_TRUE(f.Busy());
    // The old screen painted before the first frame or not: either way the
    // first frame shows whole.
    if (style % 2 == 0) QCoreApplication::processEvents();
    for (const int p : {5, 30, 31, 70, 40, 99}) {
      f.SetProgress(std::uint8_t(p));
      QCoreApplication::processEvents();
      ASSERT_EQ(DiffersFromControl(f, Presented(host.Top), host.At, qRgb(0, 0, 0)), "") << "progress " << p;
    }
    f.Stop();
  }
}

// A frame that went from Media to the screen is in the surface before
// anything else paints there, and gone from the screen once the control
// clears.
TEST(QtHost, PaintingAfterAFrameFindsItInTheSurface) {
  TFadrixWindow window;
  window.resize(200, 150);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TFadrix& f = window.Control();
  ASSERT_TRUE(PlayPattern(f, clBlack, true, 50));
  window.ReleaseDC(window.GetDC());  // paints nothing
  {
    const TCanvasLock lock = window.LockSurface();
    EXPECT_EQ(DiffersFromControl(f, ImageFromBitmap(window.Surface()), QPoint(), qRgb(0, 0, 0)), "");
  }
  f.Clear();
  QTest::qWait(50);
  const QImage shown = window.Grab();
  const QImage screen = Presented(window);
  ASSERT_FALSE(screen.isNull());
  for (const QImage& image : {shown, screen})
    for (int y = 0; y < f.ClientHeight(); ++y)
      for (int x = 0; x < f.ClientWidth(); ++x)
        ASSERT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << "at " << x << ", " << y;
}


// The host moves into a window of its own and back, as it does going full
// screen: what it presents reaches the screen in either, also where it
// starts between device pixels.
void ExpectFollowsTheHostIntoAnotherWindow() {
  THostInside inside;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&inside.Top));
  TFadrixWindow* window = inside.Window;
  TFadrix& f = window->Control();
  ASSERT_TRUE(PlayPattern(f, TColor(0x804020), true, 50));
  ExpectShows(OnScreen(inside.Top), window->Grab(), inside.At, "inside");

  window->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window->setScreen(inside.Top.screen());
  window->setGeometry(0, 0, 240, 180);
  window->show();
  window->raise();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  ASSERT_TRUE(PlayPattern(f, TColor(0x204080), false, 50));
  ExpectShows(OnScreen(*window), window->Grab(), {}, "on its own");

  window->setParent(&inside.Top, Qt::Widget);
  window->setGeometry(13, 21, 200, 150);
  window->show();
  ASSERT_TRUE(PlayPattern(f, TColor(0x408020), true, 50));
  ExpectShows(OnScreen(inside.Top), window->Grab(), inside.At, "back inside");
}

// Opens windows that present through OpenGL; skips where the platform gives
// no context (the Xvfb run in tests/CMakeLists.txt has Mesa's software one).
class QtHostOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    TFadrixWindow::SetOpenGLAllowed(true);
    TFadrixWindow probe;
    if (!probe.PresentsWithOpenGL()) GTEST_SKIP() << "no OpenGL context here";
  }
  void TearDown() override {
    TFadrixWindow::SetOpenGLAllowed(false);
    TGlPresenter::SetCopyAllowed(true);
  }
};

// Through OpenGL the window's framebuffer, and what the X server shows of
// the window, hold the surface pixel for pixel: the frames upload only the
// rows they changed, so a picture off the middle shows rows put at the wrong
// height. Both ways into the window: the copy (taken here, where Mesa's
// software rasteriser draws) and the quad.
TEST_F(QtHostOpenGL, ShowsTheSurfaceExactly) {
  struct Case {
    int Width, Height;
    bool Center, Copy;
  } const cases[] = {{200, 150, false, true}, {201, 77, true, true},  {64, 300, false, true},
                     {200, 150, false, false}, {201, 77, true, false}, {64, 300, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << (c.Center ? " centred" : "")
                                    << (c.Copy ? ", copied" : ", drawn"));
    TGlPresenter::SetCopyAllowed(c.Copy);
    TFadrixWindow window;
    ASSERT_TRUE(window.PresentsWithOpenGL());
    window.resize(c.Width, c.Height);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TFadrix& f = window.Control();
    ASSERT_TRUE(PlayPattern(f, TColor(0x804020), c.Center, 20));
    const QImage surface = window.Grab().convertToFormat(QImage::Format_RGB32);
    const QImage framebuffer = window.GrabOpenGL();
    ASSERT_EQ(framebuffer.size(), surface.size());
    ExpectShows(framebuffer, surface, {}, "framebuffer");
    ExpectShows(OnScreen(window), surface, {}, "screen");
  }
}

TEST_F(QtHostOpenGL, FollowsTheHostIntoAnotherWindow) { ExpectFollowsTheHostIntoAnotherWindow(); }

// Clicks on the picture reach the control, not the window that shows it:
// real clicks through the X server (xdotool), where there is one.
TEST_F(QtHostOpenGL, LetsClicksThrough) {
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no xdotool on X11 here";
  TFadrixWindow window;
  window.setGeometry(40, 40, 120, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int clicks = 0;
  window.Control().OnDblClick = [&](TObject&) { ++clicks; };
  const QPoint at = window.mapToGlobal(QPoint(60, 50)) * window.devicePixelRatioF();
  ASSERT_EQ(QProcess::execute(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                        QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                                        QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("50"),
                                        QStringLiteral("1")}),
            0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 3000));
}

// Windows that put frames into the X server from the bitmaps' memory; skips
// where the platform cannot (offscreen, or a server without memory files).
class QtHostSharedMemory : public testing::Test {
 protected:
  void SetUp() override {
    TFadrixWindow::SetSharedMemoryAllowed(true);
    TFadrixWindow probe;
    if (!probe.PresentsFromSharedMemory()) GTEST_SKIP() << "no X server that maps memory files here";
  }
  void TearDown() override { TFadrixWindow::SetSharedMemoryAllowed(SharedMemoryForAll()); }
};

// The screen holds the control's pixels after frames put from Media (1:1) and
// from the surface (stretched), in a window of its own and inside another,
// odd sizes and a picture off the middle included.
TEST_F(QtHostSharedMemory, ScreenShowsTheControlExactly) {
  struct Case {
    int Width, Height;
    bool Center, Stretch, Inside;
  } const cases[] = {{200, 150, false, false, false}, {201, 77, true, false, false}, {64, 300, false, false, true},
                     {203, 151, true, true, false},  {200, 150, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << (c.Center ? " centred" : "")
                                    << (c.Stretch ? " stretched" : "") << (c.Inside ? " inside" : ""));
    QWidget top;
    auto* window = new TFadrixWindow(c.Inside ? &top : nullptr);
    std::unique_ptr<TFadrixWindow> own(c.Inside ? nullptr : window);
    QWidget& shown = c.Inside ? top : *window;
    QPoint at;
    if (c.Inside) {
      top.resize(c.Width + 40, c.Height + 30);
      window->setGeometry(13, 21, c.Width, c.Height);
      at = QPoint(13, 21) * top.devicePixelRatio();
    } else {
      window->resize(c.Width, c.Height);
    }
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    ASSERT_TRUE(window->PresentsFromSharedMemory());
    TFadrix& f = window->Control();
    f.SetStretch(c.Stretch);
    ASSERT_TRUE(PlayPattern(f, TColor(0x804020), c.Center, 20));
    ExpectShows(OnScreen(shown), window->Grab(), at, "screen");
  }
}

// Widgets over the picture stay on top of the frames, and an exposure shows
// the last frame, not the older pixels of Qt's backing store.
TEST_F(QtHostSharedMemory, WidgetsOverThePictureAndExposuresShowRight) {
  THostInside host;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.Top));
  TFadrix& f = host.Window->Control();
  // Drawn over what lies beneath, as the notes are: Qt does not count it
  // opaque.
  struct TNote : QWidget {
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(1, 254, 3)); }
  };
  auto* note = new TNote(host.Window);
  note->setGeometry(30, 20, 50, 40);
  note->show();
  ASSERT_TRUE(PlayPattern(f, clBlack, true, 20));
  QImage expected = host.Window->Grab();
  {
    const qreal ratio = host.Top.devicePixelRatio();
    const QRect g = note->geometry();
    QPainter painter(&expected);
    painter.fillRect(QRect(g.topLeft() * ratio, g.size() * ratio), QColor(1, 254, 3));
  }
  ExpectShows(OnScreen(host.Top), expected, host.At, "under the note");

  delete note;
  ASSERT_TRUE(PlayPattern(f, TColor(0x204080), false, 20));
  // A window over it and gone again: the server asks for the pixels anew.
  QWidget cover;
  cover.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  cover.setGeometry(host.Top.geometry());
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  cover.hide();
  QTest::qWait(100);
  ExpectShows(OnScreen(host.Top), host.Window->Grab(), host.At, "exposed");
}

TEST_F(QtHostSharedMemory, FollowsTheHostIntoAnotherWindow) { ExpectFollowsTheHostIntoAnotherWindow(); }

TEST(QtHost, MouseAndSizeReachTheControl) {
  TFadrixWindow window;
  window.resize(120, 100);
  window.show();
  TFadrix& f = window.Control();
  QStringList events;
  f.OnDblClick = [&](TObject&) { events << QStringLiteral("dblclick"); };
  f.OnMouseEnter = [&](TObject&) { events << QStringLiteral("enter"); };
  f.OnMouseLeave = [&](TObject&) { events << QStringLiteral("leave"); };
  f.OnResize = [&](TObject&) { events << QStringLiteral("resize"); };
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&window, &enter);
  QTest::mouseDClick(&window, Qt::LeftButton);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&window, &leave);
  window.resize(300, 200);
  EXPECT_EQ(events, QStringList({"enter", "dblclick", "leave", "resize"}));
  EXPECT_EQ(f.ClientWidth(), 300);
  EXPECT_EQ(f.ClientHeight(), 200);
}

// An error raised by an event handler is reported, and the window goes on.
TEST(QtHost, HandlerErrorsGoToTheReport) {
  QStringList errors;
  auto old = SetErrorReporter([&](const QString& t) { errors << t; });
  TFadrixWindow window;
  window.show();
  window.Control().OnDblClick = [](TObject&) { throw EFadrixError("handler failed"); };
  QTest::mouseDClick(&window, Qt::LeftButton);
  QTest::mouseDClick(&window, Qt::LeftButton);
  SetErrorReporter(old);
  EXPECT_EQ(errors, QStringList({"handler failed", "handler failed"}));
}

TEST(Splash, PictureIsAProgressiveJpegOf450By260) {
  const QByteArray jpeg = SplashPictureData();
  ASSERT_GT(jpeg.size(), 1000);
  EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
  const qsizetype sof = jpeg.indexOf("\xFF\xC2");  // start of a progressive frame
  ASSERT_GT(sof, 0);
  EXPECT_EQ(quint8(jpeg[sof + 9]), 3);  // colour components
  auto g = LoadPictureData(jpeg, QStringLiteral("jpg"), QStringLiteral("splash"));
  EXPECT_EQ(g->Width(), 450);
  EXPECT_EQ(g->Height(), 260);
}

TEST(Splash, NoPlayWithAnArgument) {
  QElapsedTimer t;
  t.start();
  auto splash = ShowSplash({QStringLiteral("/some/folder")});
  EXPECT_LT(t.elapsed(), 400);
  EXPECT_FALSE(splash->isVisible());
  EXPECT_FALSE(splash->Fadrix().Busy());
  EXPECT_TRUE(splash->Fadrix().Media().Empty());
  EXPECT_EQ(splash->Fadrix().Style(), 52);
}

// Forward to the picture, back to the capture: the play ends on what was
// beneath the window.
TEST(Splash, PlaysForwardAndBackToTheCapture) {
  auto splash = ShowSplash({}, 0, 0);
  TFadrix& f = splash->Fadrix();
  EXPECT_TRUE(splash->isVisible());
  EXPECT_FALSE(f.Busy());
  EXPECT_TRUE(f.Reverse());
  EXPECT_EQ(f.Progress(), 0);
  EXPECT_EQ(f.Delay(), 30);
  EXPECT_EQ(f.Step(), 6);
  EXPECT_FALSE(f.Threaded());
  EXPECT_EQ(f.BgMode(), bmCentered);
  ASSERT_NE(f.BgPicture().Graphic(), nullptr);
  EXPECT_EQ(f.BgPicture().Width(), 450);
  const TBitmap& media = f.Media();
  ASSERT_EQ(media.Width(), 450);
  // The background is the capture (or the window colour where the platform
  // gives none): the last frame shows it again.
  TBitmap expected(450, 260);
  expected.Canvas().Draw(0, 0, *f.BgPicture().Graphic());
  EXPECT_EQ(media.Pixel(10, 10), expected.Pixel(10, 10));
  EXPECT_EQ(media.Pixel(440, 250), expected.Pixel(440, 250));
}

}  // namespace
}  // namespace fadrix::app

namespace fadrix::app {
namespace {

// Gradient energy: the sum of squared steps between neighbouring pixels. A
// picture blown up from fewer pixels spreads each edge over several steps and
// scores lower than one drawn at its size.
double Sharpness(const QImage& img) {
  double sum = 0;
  for (int y = 0; y + 1 < img.height(); ++y)
    for (int x = 0; x + 1 < img.width(); ++x) {
      const int g = qGray(img.pixel(x, y));
      const int dx = qGray(img.pixel(x + 1, y)) - g, dy = qGray(img.pixel(x, y + 1)) - g;
      sum += dx * dx + dy * dy;
    }
  return sum;
}

double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  return sum / (a.width() * a.height());
}

// Run also with QT_SCALE_FACTOR 2 and 1.25 (see tests/CMakeLists.txt): on a
// scaled screen the title fills the window, drawn at its device size.
TEST(SplashScaled, PictureFillsTheWindowSharply) {
  TSplashForm splash;
  splash.HoldMs = 0;
  const qreal ratio = splash.devicePixelRatioF();
  if (const QByteArray factor = qgetenv("QT_SCALE_FACTOR"); !factor.isEmpty()) {
    ASSERT_DOUBLE_EQ(ratio, factor.toDouble());
  }
  TFadrix& f = splash.Fadrix();
  QImage shown;
  auto progress = f.OnProgress;
  f.OnProgress = [&](TObject& sender) {
    if (f.Progress() == 100 && !f.Reverse()) shown = splash.FadrixWindow().Grab();
    progress(sender);
  };
  splash.CaptureScreen();
  splash.show();
  f.SetStyle(1);
  f.Execute();
  const QSize device(qRound(450 * ratio), qRound(260 * ratio));
  ASSERT_EQ(shown.size(), device);
  QImage title;
  ASSERT_TRUE(title.loadFromData(SplashPictureData(), "JPEG"));
  title = title.convertToFormat(QImage::Format_RGB32);
  // The whole title in the whole window, not a part of it at its middle.
  const QImage back = shown.scaled(title.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_LT(MeanDifference(back, title), 6.0) << "ratio " << ratio;
  if (device != title.size()) {
    const QImage blownUp = title.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(Sharpness(shown), 1.1 * Sharpness(blownUp)) << "ratio " << ratio;
  }
}

}  // namespace
}  // namespace fadrix::app
