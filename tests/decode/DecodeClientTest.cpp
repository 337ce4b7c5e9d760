/*
 * Drives a TDecodeClient against the real helper program and compares what comes back with the
 * same picture decoded inside the test process. A test builds its options with TestOptions, sends
 * pictures by path, by bytes or by descriptor, or sends a special test request, then checks the
 * status, the reason and the pixels. HelperPid ties the steps together: it is 0 while no helper
 * runs, and a changed value shows that a helper was replaced. A helper is started within a
 * request, so its pid means something only after the first one. The later tests set one limit at a
 * time and check which limit ended the work.
 */
#include "decode/DecodeClient.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>

#include "qt/PictureFile.h"
#include "decode/DecodedImage.h"
#include "decode/PictureDecoder.h"
#include "support/QtFiles.h"
#include "support/HelperProcesses.h"
#include "support/ScratchDir.h"

namespace fadrix::decode {
namespace {

// Tests that need other limits change this copy before they construct the client from it.
TDecodeOptions TestOptions() {
  TDecodeOptions o;
  o.HelperPath = QStringLiteral(FADRIX_DECODE_HELPER);
  o.RecentSeconds = 0;  // fixtures are written moments before they are read
  return o;
}

using test::ReadAll;
using test::WriteAll;

// The helper's pixels against the in-process loader's: colours through the
// bitmap, alpha wherever the loader kept it.
void ExpectSameAsLoader(const TDecodedPixels& got, const QString& path) {
  const auto want = qt::LoadPicture(path);
  // The loops below index all three pictures by the size of `got`, so a mismatch has to stop here.
  // ASSERT leaves this function only; the calling test goes on with its next picture.
  ASSERT_EQ(got.Width(), want->Width());
  ASSERT_EQ(got.Height(), want->Height());
  EXPECT_EQ(got.HasAlpha(), want->HasAlpha());
  const QImage expected = DecodePicture(ReadAll(path), QFileInfo(path).suffix().toLower());
  for (int y = 0; y < got.Height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(got.ScanLine(y));
    const auto* bmp = reinterpret_cast<const quint32*>(want->Bitmap().ScanLine(y));
    const auto* img = reinterpret_cast<const quint32*>(expected.constScanLine(y));
    for (int x = 0; x < got.Width(); ++x) {
      // The bitmap is compared for opaque pixels alone and without its top byte: 0xFF336699 from
      // the helper matches any bitmap word ending in 336699. Translucent pixels are left to the
      // comparison with the decoded image below.
      if ((row[x] >> 24) == 0xFF && (row[x] & 0xFFFFFF) != (bmp[x] & 0xFFFFFF)) {
        FAIL() << "first differing pixel at " << x << "," << y << ": " << std::hex << row[x] << " vs " << bmp[x];
      }
      // Here the whole word counts, alpha included. FAIL returns at the first difference, so a
      // wrong picture gives one message instead of one for each pixel.
      if (row[x] != img[x]) FAIL() << "first differing pixel at " << x << "," << y;
    }
  }
}

TEST(DecodeHelper, EveryKindDecodesAsTheLoaderDoes) {
  QTemporaryDir dir;
  QStringList paths;
  for (const char* name : {"Sunrise.jpg", "Night tower.jpeg", "Tiles.bmp", "Flower.ico", "Waves.png", "House.wmf",
                           "Kite.emf"})
    paths << QStringLiteral(FADRIX_PHOTOS_DIR "/") + QLatin1String(name);
  // Columns 0 to 29 are opaque and the rest have alpha 100 to 136, so one picture covers both
  // kinds of pixel. The colours stay within a byte: x * 4 reaches 240 and y * 6 reaches 216.
  QImage img(61, 37, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgba(x * 4, y * 6, 90, x < 30 ? 255 : 100 + y));
  for (const char* ext : {"webp", "tif", "tiff", "png"}) {
    const QString path = dir.filePath(QStringLiteral("alpha.") + QLatin1String(ext));
    // Qt's writer is asked for "tiff" in both cases, while the file keeps its own suffix, so .tif
    // and .tiff are each tried as a name.
    ASSERT_TRUE(img.save(path, QByteArray(ext) == "tif" ? "tiff" : ext));
    paths << path;
  }
  // The length is passed because the data holds zero bytes; taken as a C string it would end after
  // the seventh byte.
  WriteAll(dir.filePath(QStringLiteral("p.gif")),
           QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                      35));
  WriteAll(dir.filePath(QStringLiteral("p.svg")),
           "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='25'>"
           "<circle cx='20' cy='12' r='10' fill='#0a0'/><text x='2' y='22'>Hi</text></svg>");
  paths << dir.filePath(QStringLiteral("p.gif")) << dir.filePath(QStringLiteral("p.svg"));

  TDecodeClient client(TestOptions());
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const TDecodeResult r = client.DecodeFile(QFile::encodeName(path));
    // ASSERT rather than EXPECT, as the next line dereferences Pixels.
    ASSERT_EQ(r.Status, TDecodeStatus::dsDecoded) << r.Reason.toStdString();
    ExpectSameAsLoader(*r.Pixels, path);
  }
  // One helper served them all.
  EXPECT_GT(client.HelperPid(), 0);
}

TEST(DecodeHelper, BytesAndDescriptorsDecodeLikeFiles) {
  const QString path = QStringLiteral(FADRIX_PHOTOS_DIR "/Waves.png");
  TDecodeClient client(TestOptions());
  // The kind is given in capitals here and in small letters below; both have to work.
  const TDecodeResult fromData = client.DecodeData(ReadAll(path), QStringLiteral("PNG"));
  ASSERT_EQ(fromData.Status, TDecodeStatus::dsDecoded) << fromData.Reason.toStdString();
  ExpectSameAsLoader(*fromData.Pixels, path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The descriptor still belongs to `f`, which closes it when destroyed, so `f` has to live until
  // the call returns.
  const TDecodeResult fromFd = client.DecodeDescriptor(f.handle(), QStringLiteral("png"));
  ASSERT_EQ(fromFd.Status, TDecodeStatus::dsDecoded) << fromFd.Reason.toStdString();
  ExpectSameAsLoader(*fromFd.Pixels, path);
  // As an image the pixels stay where the helper put them, and outlive the result.
  QImage image;
  {
    TDecodeResult r = client.DecodeData(ReadAll(path), QStringLiteral("png"));
    ASSERT_EQ(r.Status, TDecodeStatus::dsDecoded) << r.Reason.toStdString();
    image = ImageOf(r.Pixels);
    // Equal addresses prove that nothing was copied. constBits is needed for this, since bits()
    // may detach the image into a copy of its own.
    EXPECT_EQ(image.constBits(), r.Pixels->Bits());
  }
  // By now the result is gone and only the image holds the pixels, so this comparison reads them
  // after their first owner has ended.
  EXPECT_EQ(image, DecodePicture(ReadAll(path), QStringLiteral("png")));
}

TEST(DecodeHelper, ScalesDownToFitTheTargetNeverUp) {
  const QByteArray path = FADRIX_PHOTOS_DIR "/Sunrise.jpg";  // 1024 x 768
  TDecodeClient client(TestOptions());
  constexpr auto Within = qt::TFitMode::fmWithin, Cover = qt::TFitMode::fmCover;
  // Within takes the smaller of the two ratios and Cover the larger, neither above 1. For 512 x
  // 100 the ratios are 512/1024 = 0.5 and 100/768 = 0.13: Within gives 1024 * 100 / 768 = 133 by
  // 100, Cover gives 512 x 384. A default QSize, which is -1 x -1, asks for the full size.
  struct Case {
    QSize Target;
    qt::TFitMode Fit;
    QSize Expected;
  } const cases[] = {
      {{512, 384}, Within, {512, 384}},    {{512, 100}, Within, {133, 100}}, {{100, 384}, Within, {100, 75}},
      {{2000, 2000}, Within, {1024, 768}}, {{}, Within, {1024, 768}},        {{1024, 700}, Within, {933, 700}},
      {{512, 100}, Cover, {512, 384}},     {{100, 384}, Cover, {512, 384}},  {{300, 200}, Cover, {300, 225}},
      {{1024, 700}, Cover, {1024, 768}},   {{2000, 2000}, Cover, {1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Target.width()) + "x" + std::to_string(c.Target.height()) +
                 (c.Fit == Cover ? " cover" : " within"));
    const TDecodeResult r = client.DecodeFile(path, c.Target, c.Fit);
    ASSERT_EQ(r.Status, TDecodeStatus::dsDecoded) << r.Reason.toStdString();
    EXPECT_EQ(QSize(r.Pixels->Width(), r.Pixels->Height()), c.Expected);
  }
}

// A metafile that claims the largest size allowed is drawn straight at the
// size the screen needs, within it or covering it. Drawn whole it would take
// a gigabyte and longer than the deadline here, which only guards against a
// hang.
TEST(DecodeHelper, AMetafileClaimingAHugeSizeIsDrawnSmall) {
  QTemporaryDir dir;
  // execute waits for the program to end and returns a negative value if it could not start or
  // crashed, so 0 means that the fixtures were written.
  ASSERT_EQ(QProcess::execute(QStringLiteral(FADRIX_MAKE_HOSTILE), {dir.path()}), 0);
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("huge claim.wmf")));
  // The size is only a claim in a tiny file, so the file's length gives no warning of it.
  ASSERT_LT(ReadAll(QFile::decodeName(path)).size(), 200);
  TDecodeOptions o = TestOptions();
  o.DeadlineMs = 3000;
  o.MemoryLimitMb = 768;
  TDecodeClient client(o);
  // The drawing is square: the target's shorter side, 1080, bounds it from within, and the longer
  // side, 1920, is needed to cover.
  struct Case {
    qt::TFitMode Fit;
    QSize Expected;
  } const cases[] = {{qt::TFitMode::fmWithin, {1080, 1080}}, {qt::TFitMode::fmCover, {1920, 1920}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fit == qt::TFitMode::fmCover ? "cover" : "within");
    const TDecodeResult r = client.DecodeFile(path, QSize(1920, 1080), c.Fit);
    ASSERT_EQ(r.Status, TDecodeStatus::dsDecoded) << r.Reason.toStdString();
    ASSERT_EQ(QSize(r.Pixels->Width(), r.Pixels->Height()), c.Expected);
    // The outline of its largest rectangle runs along the top; inside, white.
    const auto* top = reinterpret_cast<const quint32*>(r.Pixels->ScanLine(0));
    // A quarter of the way down and across, at 270,270 or 480,480, lies inside the outline, where
    // the background must show as opaque white.
    const auto* middle = reinterpret_cast<const quint32*>(r.Pixels->ScanLine(c.Expected.height() / 4));
    EXPECT_EQ(top[c.Expected.width() / 4], 0xFF000000u);
    EXPECT_EQ(middle[c.Expected.width() / 4], 0xFFFFFFFFu);
  }
}

TEST(DecodeHelper, ACrashIsOnePicturesErrorAndTheNextGetsANewHelper) {
  TDecodeClient client(TestOptions());
  const QByteArray good = FADRIX_PHOTOS_DIR "/Tiles.bmp";
  ASSERT_EQ(client.DecodeFile(good).Status, TDecodeStatus::dsDecoded);
  // Kept for comparison, because the crash resets the client's pid to 0.
  const pid_t first = client.HelperPid();
  const TDecodeResult crash = client.SendTestRequest(TRequestKind::rkCrash);
  EXPECT_EQ(crash.Status, TDecodeStatus::dsFailed);
  EXPECT_TRUE(crash.Reason.startsWith(QStringLiteral("the decoder crashed on it"))) << crash.Reason.toStdString();
  EXPECT_EQ(client.HelperPid(), 0);
  // This has to be an ASSERT: without a helper the pid is 0, and kill with pid 0 signals the
  // test's whole process group.
  ASSERT_EQ(client.DecodeFile(good).Status, TDecodeStatus::dsDecoded);
  EXPECT_NE(client.HelperPid(), first);
  // A helper killed from outside between pictures is replaced too.
  kill(client.HelperPid(), SIGKILL);
  // Gives the killed process 50 ms to end, so that the next request meets a helper already gone.
  usleep(50 * 1000);
  EXPECT_EQ(client.DecodeFile(good).Status, TDecodeStatus::dsDecoded);
}

TEST(DecodeHelper, AHelperThatCannotStartIsOnePicturesError) {
  TDecodeOptions o = TestOptions();
  o.HelperPath = QStringLiteral("/nonexistent/fadrix-decode");
  TDecodeClient missing(o);
  const TDecodeResult r = missing.DecodeFile(FADRIX_PHOTOS_DIR "/Tiles.bmp");
  EXPECT_EQ(r.Status, TDecodeStatus::dsFailed);
  // A failed start carries the system's own message in brackets. The second client below has no
  // such message, since its program starts properly and then just exits.
  EXPECT_EQ(r.Reason, QStringLiteral("the decoder could not be started (No such file or directory)"));
  // A program that is no helper ends without a word.
  o.HelperPath = QStringLiteral("/bin/true");
  TDecodeClient wrong(o);
  EXPECT_EQ(wrong.DecodeFile(FADRIX_PHOTOS_DIR "/Tiles.bmp").Reason,
            QStringLiteral("the decoder could not be started"));
}

// Once serving, the helper reads only under /usr and a few font places, and
// any attempt at the network ends it.
TEST(DecodeHelper, TheHelperIsConfined) {
  TDecodeClient client(TestOptions());
  // The findings of a probe travel back in Reason, one word for each place tried.
  EXPECT_EQ(client.SendTestRequest(TRequestKind::rkProbeFiles).Reason,
            QStringLiteral("/tmp:refused /etc:refused /usr/share:open"));
  const TDecodeResult network = client.SendTestRequest(TRequestKind::rkProbeNetwork);
  // The wording differs from that of a crash, so a forbidden call can be told from a decoder that
  // fell over.
  EXPECT_EQ(network.Reason, QStringLiteral("the decoder tried something it may not do"));
  EXPECT_EQ(client.HelperPid(), 0);
}

TEST(DecodeHelper, TheDeadlineStopsAHangingDecoder) {
  TDecodeOptions o = TestOptions();
  o.DeadlineMs = 300;
  TDecodeClient client(o);
  QElapsedTimer t;
  t.start();
  const TDecodeResult r = client.SendTestRequest(TRequestKind::rkHang);
  // Ten times the deadline, which leaves room for starting the helper and for a slow machine, yet
  // still catches a deadline that is ignored.
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_EQ(r.Status, TDecodeStatus::dsFailed);
  EXPECT_EQ(r.Reason, QStringLiteral("decoding took longer than 0.3 s"));
  // The client must remain usable after stopping a helper, and the same 300 ms now apply to an
  // ordinary picture.
  EXPECT_EQ(client.DecodeFile(FADRIX_PHOTOS_DIR "/Tiles.bmp").Status, TDecodeStatus::dsDecoded);
}

TEST(DecodeHelper, TheProcessorLimitStopsAHangingDecoder) {
  TDecodeOptions o = TestOptions();
  // Works only because rkHang spins: a helper that slept would use no processor time and would run
  // into the deadline instead.
  o.CpuSeconds = 1;
  // The wall-clock deadline far beyond: on a loaded machine the spinning
  // helper may get little of a processor, and the deadline must not win.
  o.DeadlineMs = 120000;
  TDecodeClient client(o);
  const TDecodeResult r = client.SendTestRequest(TRequestKind::rkHang);
  EXPECT_EQ(r.Status, TDecodeStatus::dsFailed);
  EXPECT_EQ(r.Reason, QStringLiteral("decoding needed more than 1 s of processor time"));
}

TEST(DecodeHelper, AFileChangedMomentsAgoIsForLater) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("new.png"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(FADRIX_PHOTOS_DIR "/Waves.png"), path));
  TDecodeOptions o = TestOptions();
  o.RecentSeconds = 2;
  TDecodeClient client(o);
  const QByteArray bytes = QFile::encodeName(path);
  const TDecodeResult r = client.DecodeFile(bytes);
  // A status of its own, neither failed nor decoded, tells the caller that asking again may
  // succeed.
  EXPECT_EQ(r.Status, TDecodeStatus::dsTryLater);
  // utimes takes the access time and then the modification time. Ten seconds back lies well
  // outside the window of 2, which spares the test a wait.
  timeval old[2] = {{time(nullptr) - 10, 0}, {time(nullptr) - 10, 0}};
  ASSERT_EQ(utimes(bytes.constData(), old), 0);
  EXPECT_EQ(client.DecodeFile(bytes).Status, TDecodeStatus::dsDecoded);
}

TEST(DecodeHelper, TwoThreadsShareOneClient) {
  TDecodeClient client(TestOptions());
  const QByteArray paths[] = {FADRIX_PHOTOS_DIR "/Tiles.bmp", FADRIX_PHOTOS_DIR "/small sunrise.png"};
  // Both threads count into this, so it has to be atomic. The checking is left to the main thread,
  // after the joins: two paths five times each make 10.
  std::atomic<int> decoded{0};
  std::vector<std::thread> threads;
  for (const QByteArray& p : paths)
    threads.emplace_back([&, p] {
      for (int i = 0; i < 5; ++i)
        if (client.DecodeFile(p).Status == TDecodeStatus::dsDecoded) ++decoded;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(decoded.load(), 10);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Makes the test below leave out its Bomb cases.
constexpr bool SanitizerBuild = true;
#else
constexpr bool SanitizerBuild = false;
#endif

// Every hostile fixture is refused or decoded within the limits, each with a
// fresh helper whose peak memory is measured; the good ones decode.
TEST(DecodeHelper, HostileFolderIsHandledWithinBoundedTimeAndMemory) {
  // TScratchDir offers its path as bytes too, which the fixture names that are not UTF-8 require.
  test::TScratchDir dir;
  ASSERT_EQ(QProcess::execute(QStringLiteral(FADRIX_MAKE_HOSTILE), {dir.Path()}), 0);
  struct Case {
    const char* Name;
    TDecodeStatus Status;
    const char* Reason;  // the start of it; empty: any
    bool Bomb = false;   // bounded by the memory limit (which sanitizer builds go without) or the deadline
  } const cases[] = {
      {"fifo link.jpg", TDecodeStatus::dsFailed, "it is a pipe, not a file"},
      {"zero.emf", TDecodeStatus::dsFailed, "it is a device, not a file"},
      {"zero.wmf", TDecodeStatus::dsFailed, "it is a device, not a file"},
      {"huge claim.wmf", TDecodeStatus::dsDecoded, ""},  // drawn at the target's size
      {"bomb.png", TDecodeStatus::dsFailed, "", true},
      {"tiny bomb.gif", TDecodeStatus::dsFailed, "", true},
      {"rectangles.emf", TDecodeStatus::dsFailed, ""},
      {"description past end.emf", TDecodeStatus::dsFailed, "the metafile's header is damaged"},
      {"stops.svg", TDecodeStatus::dsFailed, ""},
      {"image pipe.svg", TDecodeStatus::dsFailed, "the drawing refers to another file"},
      {"half.jpg", TDecodeStatus::dsIncomplete, "the file is incomplete"},
      {"half.bmp", TDecodeStatus::dsIncomplete, "the file is incomplete"},
      {"half.gif", TDecodeStatus::dsIncomplete, "the file is incomplete"},
      {"good.jpg", TDecodeStatus::dsDecoded, ""},
      {"good.bmp", TDecodeStatus::dsDecoded, ""},
      {"good.gif", TDecodeStatus::dsDecoded, ""},
      {"caf\xe9 latin1.png", TDecodeStatus::dsDecoded, ""},
      {"bad \xff\xfe bytes.jpg", TDecodeStatus::dsDecoded, ""},
  };
  TDecodeOptions o = TestOptions();
  o.DeadlineMs = 4000;
  o.MemoryLimitMb = 2048;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Bomb && SanitizerBuild) continue;
    TDecodeClient client(o);
    QElapsedTimer t;
    t.start();
    // Joined as bytes, because a detour through QString would lose names such as "caf\xe9
    // latin1.png".
    const TDecodeResult r = client.DecodeFile(dir.RawPath() + '/' + c.Name, QSize(1920, 1080));
    const qint64 ms = t.elapsed();
    // Has to be measured before the client goes out of scope. If the request ended the helper, the
    // pid passed here is 0.
    const long long mb = test::PeakResidentMb(client.HelperPid());
    std::printf("  %-28s %6lld ms %5lld MB  %s\n", c.Name, static_cast<long long>(ms), mb,
                r.Status == TDecodeStatus::dsDecoded
                    ? qPrintable(QStringLiteral("%1 x %2").arg(r.Pixels->Width()).arg(r.Pixels->Height()))
                    : qPrintable(r.Reason));
    // Which limit is met first depends on the machine, so either outcome passes, but not
    // dsIncomplete or dsTryLater.
    if (c.Bomb) {
      EXPECT_TRUE(r.Status == TDecodeStatus::dsDecoded || r.Status == TDecodeStatus::dsFailed);
    } else {
      EXPECT_EQ(r.Status, c.Status) << r.Reason.toStdString();
    }
    if (*c.Reason) {
      EXPECT_TRUE(r.Reason.startsWith(QLatin1String(c.Reason))) << r.Reason.toStdString();
    }
    // The helper is started within this same request, so its startup allowance is added to the
    // deadline.
    EXPECT_LT(ms, o.DeadlineMs + o.StartupMs);
    EXPECT_LE(mb, o.MemoryLimitMb);
    if (r.Pixels) {
      // The bound is 14,745,600 pixels. The product is taken in qint64, as two large int sides
      // could overflow.
      EXPECT_LE(qint64(r.Pixels->Width()) * r.Pixels->Height(), qint64(1920) * 1920 * 4);
    }
  }
}

}  // namespace
}  // namespace fadrix::decode
