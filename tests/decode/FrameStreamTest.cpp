// The frames of animated pictures through the helper: the same frames and
// delays as decoding them here, bounded a loop at a time, and a helper that
// dies or stalls mid-animation ends the stream with a reason.
#include <gtest/gtest.h>

#include <QFile>
#include <signal.h>

#include <future>
#include <thread>
#include <vector>

#include "decode/DecodeClient.h"
#include "decode/DecodedImage.h"
#include "qt/ImageBridge.h"
#include "qt/PictureFile.h"
#include "support/AnimatedGif.h"
#include "support/QtFiles.h"
#include "support/ScratchDir.h"

namespace fadrix::decode {
namespace {

TDecodeOptions TestOptions() {
  TDecodeOptions o;
  o.HelperPath = QStringLiteral(FADRIX_DECODE_HELPER);
  o.RecentSeconds = 0;
  return o;
}

QByteArray Gif(const std::vector<test::TGifFrame>& frames, bool loop = true) {
  const std::string bytes = test::AnimatedGif(5, 4, frames, loop);
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

const std::vector<test::TGifFrame> ThreeFrames = {{0xFF0000, 10}, {0x00FF00, 20}, {0x0000FF, 0}};

class FrameStreamTest : public ::testing::Test {
 protected:
  // Written under `name`; the content decides the kind.
  QByteArray Write(const QString& name, const QByteArray& bytes) {
    test::WriteAll(Dir.FilePath(name), bytes);
    return QFile::encodeName(Dir.FilePath(name));
  }
  test::TScratchDir Dir;
};

TEST_F(FrameStreamTest, FramesAndDelaysAreThoseOfTheDecodingHere) {
  const QByteArray gif = Gif(ThreeFrames);
  const QByteArray path = Write(QStringLiteral("moving.png"), gif);
  std::unique_ptr<qt::TFrameSource> here = qt::OpenAnimationData(gif, QStringLiteral("png"));
  ASSERT_TRUE(here);
  TDecodeClient client(TestOptions());
  TFrameResult outcome;
  std::unique_ptr<TFrameStream> stream = client.OpenFrames(path, outcome);
  ASSERT_TRUE(stream) << outcome.Reason.toStdString();
  // Two loops and the start of a third.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    qt::TAnimationFrame want;
    ASSERT_TRUE(here->Next(want));
    const TFrameResult got = stream->Next();
    ASSERT_EQ(got.Status, TDecodeStatus::dsDecoded) << got.Reason.toStdString();
    ASSERT_TRUE(got.Pixels);
    EXPECT_EQ(got.DelayMs, want.DelayMs);
    EXPECT_EQ(got.Index, want.Index);
    EXPECT_EQ(got.Index, i % 3);
    const QImage expected = qt::PremultipliedImage(want.Image);
    const QImage image = ImageOf(got.Pixels);
    ASSERT_EQ(image.size(), expected.size());
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
  }
}

// A still picture has no stream; a file that is not there says why.
TEST_F(FrameStreamTest, StillPicturesHaveNoFrames) {
  TDecodeClient client(TestOptions());
  struct Case {
    const char* Name;
    QByteArray Bytes;
  } const stills[] = {
      {"one frame.gif", Gif({{0xFF0000, 10}})},
      {"still.png", test::ReadAll(QStringLiteral(FADRIX_PHOTOS_DIR "/Waves.png"))},
      {"garbage.gif", QByteArray(100, '\x33')},
  };
  for (const Case& c : stills) {
    SCOPED_TRACE(c.Name);
    TFrameResult outcome;
    EXPECT_FALSE(client.OpenFrames(Write(QLatin1String(c.Name), c.Bytes), outcome));
    EXPECT_EQ(outcome.Status, TDecodeStatus::dsDecoded);
    EXPECT_TRUE(outcome.Ended);
  }
  TFrameResult outcome;
  EXPECT_FALSE(client.OpenFrames(QFile::encodeName(Dir.FilePath(QStringLiteral("gone.gif"))), outcome));
  EXPECT_EQ(outcome.Status, TDecodeStatus::dsFailed);
  EXPECT_FALSE(outcome.Reason.isEmpty());
}

// The end of a picture that does not loop, and the frame limit of a loop,
// end the stream quietly; so it stays.
TEST_F(FrameStreamTest, AStreamEndsAtItsEndOrItsFrameLimit) {
  struct Case {
    const char* Name;
    bool Loop;
    int FrameLimit;
    int MostFrames;  // before the end
  } const cases[] = {
      {"no loop", false, 10000, 6},  // Qt may count the first play as a loop
      {"frame limit", true, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDecodeOptions o = TestOptions();
    o.FrameLimit = c.FrameLimit;
    TDecodeClient client(o);
    TFrameResult outcome;
    auto stream = client.OpenFrames(Write(QStringLiteral("a.gif"), Gif(ThreeFrames, c.Loop)), outcome);
    ASSERT_TRUE(stream) << outcome.Reason.toStdString();
    int frames = 0;
    TFrameResult r;
    while (frames <= 20 && (r = stream->Next()).Pixels) ++frames;
    EXPECT_LE(frames, c.MostFrames);
    EXPECT_GE(frames, std::min(c.MostFrames, 3));
    EXPECT_EQ(r.Status, TDecodeStatus::dsDecoded) << r.Reason.toStdString();
    EXPECT_TRUE(r.Ended);
    const TFrameResult again = stream->Next();
    EXPECT_TRUE(again.Ended);
    EXPECT_FALSE(again.Pixels);
  }
}

// Whatever ends the helper mid-stream ends the stream with that reason, for
// good; the next stream has a fresh helper.
TEST_F(FrameStreamTest, AHelperThatDiesOrStallsMidStreamEndsTheStream) {
  const QByteArray path = Write(QStringLiteral("moving.gif"), Gif(ThreeFrames));
  struct Case {
    const char* Name;
    std::function<void(TDecodeClient&)> Interrupt;
    const char* Reason;  // its start
  } const cases[] = {
      {"crash", [](TDecodeClient& c) { kill(c.HelperPid(), SIGABRT); }, "the decoder crashed on it"},
      {"stall", [](TDecodeClient& c) { kill(c.HelperPid(), SIGSTOP); }, "decoding took longer than 0.3 s"},
      {"another picture",
       [](TDecodeClient& c) { c.DecodeFile(FADRIX_PHOTOS_DIR "/Tiles.bmp"); },
       "another picture was asked for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDecodeOptions o = TestOptions();
    o.DeadlineMs = 300;
    TDecodeClient client(o);
    TFrameResult outcome;
    auto stream = client.OpenFrames(path, outcome);
    ASSERT_TRUE(stream) << outcome.Reason.toStdString();
    ASSERT_TRUE(stream->Next().Pixels);
    c.Interrupt(client);
    const TFrameResult broken = stream->Next();
    EXPECT_EQ(broken.Status, TDecodeStatus::dsFailed);
    EXPECT_FALSE(broken.Pixels);
    EXPECT_TRUE(broken.Reason.startsWith(QLatin1String(c.Reason))) << broken.Reason.toStdString();
    EXPECT_EQ(stream->Next().Reason, broken.Reason);
    auto fresh = client.OpenFrames(path, outcome);
    ASSERT_TRUE(fresh) << outcome.Reason.toStdString();
    EXPECT_TRUE(fresh->Next().Pixels);
  }
}

// A request under way ends at once when cancelled, whatever its deadline;
// after Close nothing more is decoded.
TEST(DecodeCancel, CancelEndsTheRequestUnderWayAndCloseEveryLaterOne) {
  TDecodeOptions o = TestOptions();
  o.DeadlineMs = 600000;
  o.CpuSeconds = 600;
  TDecodeClient client(o);
  auto hanging = std::async(std::launch::async, [&] { return client.SendTestRequest(TRequestKind::rkHang); });
  // Its helper is started within the request: once there is one, the request is under way.
  while (client.HelperPid() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  client.CancelRequest();
  ASSERT_EQ(hanging.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "hang guard";
  EXPECT_EQ(hanging.get().Status, TDecodeStatus::dsCancelled);
  EXPECT_EQ(client.HelperPid(), 0);
  // Cancelling is for the request under way only.
  client.CancelRequest();
  EXPECT_EQ(client.DecodeFile(FADRIX_PHOTOS_DIR "/Tiles.bmp").Status, TDecodeStatus::dsDecoded);
  client.Close();
  EXPECT_EQ(client.DecodeFile(FADRIX_PHOTOS_DIR "/Tiles.bmp").Status, TDecodeStatus::dsCancelled);
}

}  // namespace
}  // namespace fadrix::decode
